// The part-in windows: dialog "部品イン" (list file, CHI folder, aligned
// placement switch) and the log window "部品インエラー表示". Modal, on the UI
// thread; controls carry their ids as object names.
#pragma once
#include <string>

#include "platform/msgbox.h"

// The menu command: runs the part-in dialog. 1.
int CMD_PartIn(plat::Hwnd owner);
// Shows the log file's lines until "閉じる".
void PartInErrDlg_Show(plat::Hwnd owner, const std::string& logPath);
