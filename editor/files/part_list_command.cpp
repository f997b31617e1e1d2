// The placed-part list command: the rows of every placed part for the
// placed-parts list dialog, whose picked name goes to the clipboard.
#include "editor/files/part_list_command.h"

#include <string>

#include "editor/files/list_clipboard.h"
#include "editor/parts/placed_parts_list_dialog.h"

int CMD_SymbolListSelect() {
  std::vector<PartListRow> rows;
  PartList_GatherAll(&rows);
  std::string picked;
  if (PlacedPartsDlg_Run(nullptr, &rows, &picked) && !picked.empty()) ListClipboard_Put(picked.c_str());
  return 0;
}
