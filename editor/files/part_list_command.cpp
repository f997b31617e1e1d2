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

}  // namespace

int PartListGather(DDMContext*, std::vector<PartListRow>* rows) {
  rows->clear();
  for (DataPH* p = dam_NextPage(nullptr, kKindParts, 0, 0); p; p = dam_NextPage(p, kKindParts, 0, 0)) {
    if (PdpRecords<SymbolRec>(p)->head & 0x80000000u) continue;
    rows->push_back(PartList_RowOf(p, int32_t(rows->size())));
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
