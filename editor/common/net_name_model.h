// The net-name list of the net tools and the selection dialog's working
// model (dialog 105): its filters (a letter, digits, symbols, all sorted, all
// in list order), the sort of 65-byte names, and the filter and row the
// dialog remembers from one use to the next (shared by all its users).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kNetName65Bytes = 65;
using NetName65 = std::array<char, kNetName65Bytes>;
static_assert(sizeof(NetName65) == kNetName65Bytes);

// The list a net display builds and the dialog shows: every name, and the
// filtered copy the dialog fills. Names are Shift-JIS, zero-terminated.
struct NetNameList {
  char selected[kNetName65Bytes + 1] = {};  // filled on OK
  std::vector<NetName65> names;
  std::vector<NetName65> shown;
};

// The counts of the list are 16-bit: names past them are not taken.
inline constexpr size_t kNetNameListMax = 32767;
// Appends a name (cut to 64 bytes) to both arrays; false when the list is full.
bool NetNameList_Add(NetNameList* list, const char* name);
// True when a name equal byte for byte is among the names.
bool NetNameList_Has(const NetNameList& list, const char* name);

struct DDMContext;
// Fills the list with the names of the logical nets in the order of the
// root's list of nets.
void NetNameList_Logical(DDMContext* ctx, NetNameList* list);

// The net-name order: a name of decimal digits and blanks only comes before
// any other; otherwise byte order.
int NetNameCompare(const char* a, const char* b);
// Sorts 'count' 65-byte names in place, ascending in that order.
void NameListSort65(int32_t count, char* names);

// Dialog 105's controls.
enum : int {
  kNetNameDlgId = 105,
  kNetNameDlgOk = 1,
  kNetNameDlgCancel = 2,
  kNetNameFilterA = 1015,  // A 1015 ... Z 1040
  kNetNameFilterZ = 1040,
  kNetNameFilterDigits = 1041,
  kNetNameFilterSymbols = 1042,
  kNetNameFilterAllSorted = 1043,
  kNetNameFilterAllInOrder = 1044,
  kNetNameDlgList = 1758,
};

// The dialog's state while open: the rows of the list box (the shown names)
// and the selected row (-1 none).
class NetNameDlgModel {
 public:
  // Opening: the remembered filter applied (none: the shown names as they
  // are) and the remembered row selected, clamped to the rows.
  explicit NetNameDlgModel(NetNameList* list);
  // A filter button: remembered, the shown names refilled (sorted when the
  // filter sorts); no row selected.
  void Filter(int id);
  void Select(int row) { selected_ = row; }
  int Selected() const { return selected_; }
  const std::vector<NetName65>& Rows() const { return list_->shown; }
  // OK (or a double click): the row remembered; false with no row (the
  // dialog shows its message and stays), else the name is copied into the
  // list's selected name.
  bool Ok();
  // Cancel: the row remembered.
  void Cancel();

 private:
  NetNameList* list_;
  int selected_ = -1;
};

// The remembered filter (0 none) and row; Reset puts both back to 0 (tests).
int NetNameDlg_LastFilter();
int NetNameDlg_LastIndex();
void NetNameDlg_Reset();
