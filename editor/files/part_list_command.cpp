// The placed-part list.
#include "editor/files/part_list_command.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/files/list_clipboard.h"
#include "editor/files/plain_list_dialog.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

constexpr int kPartListDialog = 312;

// Copies at most n - 1 bytes of a field of 'room' bytes, trailing blanks cut.
void CopyCut(char* out, size_t n, const char* field, size_t room) {
  size_t len = strnlen(field, room);
  len = std::min(len, n - 1);
  while (len > 0 && field[len - 1] == ' ') --len;
  std::memcpy(out, field, len);
  out[len] = '\0';
}

PartListRow RowOf(DataPH* page, int32_t rowNo) {
  const SymbolRec& s = *PdpRecords<SymbolRec>(page);
  PartListRow r{};
  r.rowNo = rowNo;
  std::memcpy(r.assignName, s.assignName, std::min(sizeof r.assignName, sizeof s.assignName));
  r.assignName[sizeof r.assignName - 1] = '\0';
  CopyCut(r.partName, sizeof r.partName, s.partName, sizeof s.partName);
  if (DataPH* shape = PDP_GetSymUseShapeData(page)) {
    const ShapeRec& sh = *PdpRecords<ShapeRec>(shape);
    CopyCut(r.shapeName, sizeof r.shapeName, sh.name, sizeof sh.name);
  }
  r.x = s.x, r.y = s.y;
  r.placement = int32_t(s.placement);
  r.status = int32_t(s.head);
  r.elementNo = s.elementNo;
  r.side = s.side;
  return r;
}

}  // namespace

int PartListGather(DDMContext*, std::vector<PartListRow>* rows) {
  rows->clear();
  for (DataPH* p = dam_NextPage(nullptr, kKindParts, 0, 0); p; p = dam_NextPage(p, kKindParts, 0, 0)) {
    if (PdpRecords<SymbolRec>(p)->head & 0x80000000u) continue;
    rows->push_back(RowOf(p, int32_t(rows->size())));
    if (rows->size() > size_t(kPartListLimit)) return 0;
  }
  return 1;
}

int CMD_SymbolListSelect() {
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  std::vector<PartListRow> rows;
  const int all = PartListGather(ctx, &rows);
  if (ctx) DDM_Close(ctx);
  if (!all) {
    plat::MessageBox(nullptr, EDT_LoadString(EDS_LIST_PARTS_TOO_MANY), EDT_LoadString(EDS_LIST_PARTS_TOO_MANY_CAPTION),
                     plat::MB_OK);
    return 0;
  }
  std::vector<std::string> shown;
  shown.reserve(rows.size());
  for (const PartListRow& r : rows)
    shown.push_back(plat::FromSjis(std::string(r.assignName) + "  " + r.partName + "  " + r.shapeName));
  int chosen = -1;
  if (PlainListDlg_Run(nullptr, kPartListDialog, EDT_LoadString(EDS_LIST_PARTS_TITLE), shown, &chosen) &&
      chosen >= 0 && size_t(chosen) < rows.size())
    ListClipboard_Put(rows[size_t(chosen)].assignName);
  return 0;
}
