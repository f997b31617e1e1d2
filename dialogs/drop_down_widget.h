// Drop-down lists with many rows (the levels, the colours): the list opens a
// few rows high with a scroll bar, as the user's style would otherwise open
// it as high as the screen.
#pragma once
#include "dialogs/zevdlg_api.h"

class QComboBox;

namespace zev {

inline constexpr int kDropDownRows = 20;

// The combo box's list opens at most rows rows high.
ZEVDLG_API void LimitDropDownRows(QComboBox* combo, int rows = kDropDownRows);

}  // namespace zev
