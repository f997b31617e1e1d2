// Texts of unknown length (paths, printer names) in labels sized by a
// template: one line, cut in the middle to the label's room, the whole text
// as the tool tip.
#pragma once
#include <QString>

#include "dialogs/zevdlg_api.h"

class QLabel;

namespace zev {

// Wrapped, a text that just fills the width could break onto a second line
// the label has no height for; cut in the middle, a path keeps its drive and
// its file name.
ZEVDLG_API void SetElidedText(QLabel* label, const QString& text);

}  // namespace zev
