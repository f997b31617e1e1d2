// The real-time check's missing-clearance notice without its window:
// template 105, a warning icon beside the text the check gives, and "OK".
#pragma once
#include "dialogs/dialog_template.h"

namespace zev {

inline constexpr int kRtNoticeOkId = 1;
inline constexpr int kRtNoticeIconId = 100;
inline constexpr int kRtNoticeTextId = 101;

extern const DlgTemplate kRtNoticeTemplate;

}  // namespace zev
