// The real-time check notice's template.
#include "dialogs/tools/rt_notice_model.h"

#include <iterator>

#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

// Describes the notice as a table of controls and a template wrapped around it; the control count
// is taken from the array, so a row added here needs no second edit.
constexpr DlgControl kRtNoticeControls[] = {
    {DlgKind::Static, kRtNoticeIconId, 0, 8, 8, 20, 20},
    {DlgKind::Static, kRtNoticeTextId, 0, 36, 12, 120, 12},
    {DlgKind::DefPushButton, kRtNoticeOkId, kStrRtNoticeOk, 58, 34, 50, 14},
};

}  // namespace

const DlgTemplate kRtNoticeTemplate{105, kDlgFontPGothic, 9, 166, 56, 0, kRtNoticeControls,
                                    static_cast<int>(std::size(kRtNoticeControls))};

}  // namespace zev
