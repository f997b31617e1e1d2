// The start hint's template and texts.
#include "dialogs/tools/hint_pcb_model.h"

#include <iterator>

#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

// Holds the hint's fixed layout and shapes the text its controls show. The template takes its
// control count from this table, so a row can be added without touching a number. HintPcbText
// turns a row into its text by kind, and a row with text id 0 stays empty.
constexpr DlgControl kHintControls[] = {
    {DlgKind::DefPushButton, kHintCloseId, kStrHintClose, 158, 208, 50, 22},
    {DlgKind::GroupBox, -1, kStrHintGoOnGroup, 6, 14, 210, 48},
    {DlgKind::Static, 1681, kStrHintGoOn, 12, 30, 200, 28},
    {DlgKind::GroupBox, -1, kStrHintNewGroup, 6, 76, 204, 48},
    {DlgKind::Static, 2, kStrHintNew, 14, 88, 186, 28},
    {DlgKind::GroupBox, -1, kStrHintFileGroup, 8, 142, 204, 48},
    {DlgKind::Static, 1682, kStrHintFile, 14, 152, 186, 28},
    {DlgKind::Static, -1, 0, 25, 70, 86, 8, true},
    {DlgKind::Static, -1, 0, 29, 136, 86, 8, true},
};

}  // namespace

const DlgTemplate kHintPcbTemplate{308, kDlgFontPGothic, 9, 231, 243, kStrHintCaption, kHintControls,
                                   static_cast<int>(std::size(kHintControls))};

std::string HintPcbText(const DlgControl& control) {
  if (!control.textId) return {};
  const std::string text = ZevLoadString(control.textId);
  if (control.kind == DlgKind::GroupBox) return "\u3000" + text;
  if (control.kind != DlgKind::Static) return text;
  // "a\nb" becomes "\n a\n b". On the last line end is npos, so the length passed to substr is
  // larger than what is left and the whole tail is taken.
  std::string out;
  size_t from = 0;
  for (;;) {
    size_t end = text.find('\n', from);
    out += "\n " + text.substr(from, end - from);
    if (end == std::string::npos) return out;
    from = end + 1;
  }
}

}  // namespace zev
