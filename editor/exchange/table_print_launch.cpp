// The text check and text list launchers: each runs its dialog modally; what
// happens inside belongs to the dialogs.
#include "editor/exchange/table_print_launch.h"

#include "editor/parts/text_check_dialog.h"
#include "editor/parts/text_list_dialog.h"

int CMD_TextCheckLog(plat::Hwnd owner) {
  TextCheckDlg_Run(owner);
  return 1;
}

int CMD_TextListOut(plat::Hwnd owner) {
  TextListDlg_Run(owner);
  return 1;
}
