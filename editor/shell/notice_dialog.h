// The notice and help dialogs over Qt (their table is notice_model).
#pragma once
#include "platform/msgbox.h"

// Makes dialog id shown and not run (tests); null for an unknown id.
plat::Hwnd NoticeDlg_Create(plat::Hwnd owner, int id);
// Runs dialog id modally: 1 by its first button, 0 by the second or Escape;
// -1 for an unknown id.
int NoticeDlg_Run(plat::Hwnd owner, int id);
