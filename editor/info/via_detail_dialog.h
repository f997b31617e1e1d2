// The VIA detail dialog (191): the pads of one via, shown only.
#pragma once
#include <cstdint>
#include <memory>

#include "editor/info/data_list_dialog.h"

inline constexpr int kViaDetailList = 1301;

// Filled but not run (tests, layout check).
std::unique_ptr<DataListDialog> ViaDetailDlg_Create(plat::Hwnd owner, int32_t viaNo);
// Modal; the shared element dialog position is not touched.
int ViaDetailDlg_Run(plat::Hwnd owner, int32_t viaNo);
