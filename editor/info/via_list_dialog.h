// The VIA data list (161) over Qt: the data-list window with the mode radio
// buttons, the level combo box and "CSV出力"; marked groups in red.
#pragma once
#include <memory>

#include "editor/info/data_list_dialog.h"

inline constexpr int kViaListDialogId = 161;
inline constexpr int kViaListBox = 1109;
inline constexpr int kViaLevelCombo = 1113;

int ViaDataInfoDlg_Open(plat::Hwnd owner);
std::unique_ptr<DataListDialog> ViaListDlg_Create(plat::Hwnd owner);
