// The rows both void panels share, after the rows of their own: the five
// clearances, the clearance sets, the non-target net, the two limits and the
// explanation button.
#pragma once
#include <vector>

#include "editor/shell/panel_template.h"

inline constexpr int kVoidPanelWidth = 56;

std::vector<PanelRow> VoidPanelRows(std::vector<PanelRow> own);
