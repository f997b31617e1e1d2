// The design information dialog (template 157, "ＰＣＢ情報") over its record.
#pragma once
#include "platform/msgbox.h"

struct DDMContext;

// Makes the dialog for the design (shown, not run); limited: another
// designer is joined. The caller runs or deletes it.
plat::Hwnd PcbInfoDlg_Create(plat::Hwnd owner, DDMContext* ctx, bool limited);
// Runs it modally: 1 after OK (the record written back), 0 after Cancel.
int PcbInfoDlg_Run(plat::Hwnd owner, DDMContext* ctx, bool limited);
