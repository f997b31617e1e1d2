// The design folder dialog (260) over Qt; its rules are folder_model.
#pragma once
#include "editor/files/folder_model.h"

// Makes the dialog shown and not run (tests).
plat::Hwnd FolderDlg_Create(plat::Hwnd owner, FolderDlgParam* param);
// Runs it modally: 1 when a folder was chosen (written into the block), 0.
int FolderDlg_Run(plat::Hwnd owner, FolderDlgParam* param);
