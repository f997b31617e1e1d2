// The start hint without its window: template 308 and the texts its controls
// show. The opening dialog shows it from its hint button.
#pragma once
#include <string>

#include "dialogs/dialog_template.h"

namespace zev {

inline constexpr int kHintCloseId = 1;

extern const DlgTemplate kHintPcbTemplate;

// The text a control of the hint shows: a group box's caption follows one
// ideographic space; each line of a static follows one blank, after a first
// empty line.
std::string HintPcbText(const DlgControl& control);

}  // namespace zev
