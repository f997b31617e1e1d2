// The connection list's lines, without the window.
//
// NOTES ON THE DESIGN
// (1) The list keeps what its text store could hold: 500 texts of up to 99
//     bytes, a longer text cut on a character boundary.
// (2) A pin whose part is gone (the pad list outlived an edit) is passed over
//     rather than listed under an empty name.
#include "editor/figure/connect_list_model.h"

#include <algorithm>
#include <cstring>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/pin_settings.h"
#include "editor/common/part_lookup.h"
#include "platform/sjis.h"

namespace {

std::string WithoutSpaces(const char* field, size_t bytes) {
  std::string s(field, strnlen(field, bytes));
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

}  // namespace

std::vector<std::string> ConnectListLines(const NetCheckPadEntry* entries, int32_t count) {
  static const std::string kNoName = plat::ToSjis("(なし)");
  std::vector<std::string> lines;
  for (int32_t i = 0; entries && i < count && lines.size() < kConnectListMaxTexts; ++i) {
    const NetCheckPadEntry& e = entries[i];
    if (!e.pinPage || !e.record) continue;
    DataPH* part = PdpSymGetBySymNo(dam_Get_key_of_DataPH(e.pinPage, 4));
    if (!part) continue;
    const SymbolRec* sym = PdpSymRecord(part);
    const char* pin = e.record->u.via.name;
    const size_t pinLen = strnlen(pin, sizeof e.record->u.via.name);
    std::string text = WithoutSpaces(sym->assignName, sizeof sym->assignName) + "-" +
                       (pinLen ? std::string(pin, pinLen) : kNoName);
    text.resize(SjisFitLength(text.data(), text.size(), kConnectListTextBytes));
    if (std::find(lines.begin(), lines.end(), text) == lines.end()) lines.push_back(text);
  }
  return lines;
}
