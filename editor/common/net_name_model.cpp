// The net-name list and the selection dialog's model.
//
// NOTES ON THE DESIGN
// (1) Names equal in the net-name order are equal byte for byte (the order
//     falls back to the byte order), so any sort gives the order of the
//     pairwise exchange sort the dialog has always shown; std::sort keeps
//     long lists fast.
// (2) The filters test the first byte: a letter or a digit is ASCII; any
//     other byte, a Shift-JIS lead byte or a half-width kana among them, is
//     a symbol.
#include "editor/common/net_name_model.h"

#include <algorithm>
#include <cstring>

#include "core/nets/net_name_list.h"

namespace {

int g_lastFilter = 0;
int g_lastIndex = 0;

bool DigitsAndBlanks(const char* s) {
  for (; *s; ++s)
    if (!(*s == ' ' || (*s >= '0' && *s <= '9'))) return false;
  return true;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Matches(int id, unsigned char first) {
  if (id >= kNetNameFilterA && id <= kNetNameFilterZ) return first == id - 950 || first == id - 918;
  if (id == kNetNameFilterDigits) return IsDigit(first);
  if (id == kNetNameFilterSymbols) return !IsDigit(first) && !IsLetter(first);
  return true;
}

}  // namespace

bool NetNameList_Add(NetNameList* list, const char* name) {
  if (list->names.size() >= kNetNameListMax) return false;
  NetName65 e{};
  std::memcpy(e.data(), name, strnlen(name, kNetName65Bytes - 1));
  list->names.push_back(e);
  list->shown.push_back(e);
  return true;
}

bool NetNameList_Has(const NetNameList& list, const char* name) {
  for (const NetName65& e : list.names)
    if (std::strncmp(e.data(), name, kNetName65Bytes - 1) == 0) return true;
  return false;
}

void NetNameList_Logical(DDMContext* ctx, NetNameList* list) {
  std::vector<std::string> names;
  DDM_NetNamesInRootOrder(ctx, &names);
  for (const std::string& n : names)
    if (!NetNameList_Add(list, n.c_str())) break;
}

int NetNameCompare(const char* a, const char* b) {
  const bool da = DigitsAndBlanks(a), db = DigitsAndBlanks(b);
  if (da != db) return da ? -1 : 1;
  return std::strcmp(a, b);
}

void NameListSort65(int32_t count, char* names) {
  if (count < 2) return;
  auto* first = reinterpret_cast<NetName65*>(names);
  std::sort(first, first + count,
            [](const NetName65& x, const NetName65& y) { return NetNameCompare(x.data(), y.data()) < 0; });
}

NetNameDlgModel::NetNameDlgModel(NetNameList* list) : list_(list) {
  if (g_lastFilter) Filter(g_lastFilter);
  const int rows = static_cast<int>(list_->shown.size());
  selected_ = rows > 0 ? std::clamp(g_lastIndex, 0, rows - 1) : -1;
}

void NetNameDlgModel::Filter(int id) {
  g_lastFilter = id;
  list_->shown.clear();
  for (const NetName65& e : list_->names)
    if (Matches(id, static_cast<unsigned char>(e[0]))) list_->shown.push_back(e);
  if (id != kNetNameFilterAllInOrder && !list_->shown.empty())
    NameListSort65(static_cast<int32_t>(list_->shown.size()), list_->shown.front().data());
  selected_ = -1;
}

bool NetNameDlgModel::Ok() {
  g_lastIndex = selected_;
  if (selected_ < 0 || selected_ >= static_cast<int>(list_->shown.size())) return false;
  std::memcpy(list_->selected, list_->shown[size_t(selected_)].data(), kNetName65Bytes);
  list_->selected[kNetName65Bytes] = '\0';
  return true;
}

void NetNameDlgModel::Cancel() { g_lastIndex = selected_; }

int NetNameDlg_LastFilter() { return g_lastFilter; }
int NetNameDlg_LastIndex() { return g_lastIndex; }
void NetNameDlg_Reset() { g_lastFilter = g_lastIndex = 0; }
