// The corner commands' own picks and rubber, and what the corner, chamfer
// and fillet commands share: their panel values, the enabling of panel
// controls from the command thread, and the dispatch of a command to the
// sub-handler of its panel's mode.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_panel_records.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// The first line under the point (any level, unlocked shown levels,
// selected and highlighted ones passed over) with an end within 2.54 mm of
// it; *end is the nearer end, the end point when both are as near. 1 found,
// else 0.
int PdlCatchLineEnd(DDMContext* ctx, FmtXY point, DataPH** page, QNFigRec** line, FmtXY* end);

// The corner add's rubber: the picked line's start, through the cursor, to
// its end; with wide set drawn half the line's width plus the margin (mm) on
// either side. The old list is freed. The line is left as it is (the
// command holds it through its edit batch).
RubberList* PdlMakeCAddRubber(DDMContext* ctx, RubberList* old, int wide, double margin, const QNFigRec* line);

// The figure panels' shared values as they are now.
FigPanelValues FigCornerPanelValues();
// Enables or disables a control of option panel n.
void FigPanelEnable(int n, int control, bool on);

// The chamfer (1) and fillet (2) commands' base: the type's option panel
// shown and hidden, the mode its radios choose (1 single, 2 box) and the
// pick of the mode pushed at step 1; the steps are the command's.
StepCommand FigCutCommand(int type);
