// The two dialogs of the assign text check: the texts mirrored against the
// side (dialog 309) and the side of a level without a type (dialog 310).
#pragma once
#include <string>
#include <vector>

#include "platform/msgbox.h"

inline constexpr int kTxChkMismatchList = 1747, kTxChkSideA = 1754, kTxChkSideB = 1755;

void TextCheckMismatchDlg_Run(plat::Hwnd owner, const std::vector<std::string>& lines);
// 1 with *side (0 or 1) on OK, 0 when closed otherwise.
int TextCheckSideDlg_Run(plat::Hwnd owner, int* side);
