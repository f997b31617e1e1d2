// The folder change command's dialog, replaceable for tests of the command
// and of the router that hands it over.
#pragma once
#include "platform/msgbox.h"

struct FolderDlgParam;

using FolderChangeDialogFn = int (*)(plat::Hwnd owner, FolderDlgParam* param);
// Null puts the real dialog 260 back.
void FOLDERCHG_SetDialog(FolderChangeDialogFn dialog);
