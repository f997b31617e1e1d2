// The corner cuts of figure outlines: the chamfer (a straight cut of the
// class chamfer length) and the fillet (an arc of the class fillet radius),
// on one picked corner or on every corner among the elements in a box. The
// cut elements carry the corner-cut mark (kFigCornerCut) and are not cut
// again.
#pragma once
#include <cstdint>

#include "editor/figure/fig_pick_list.h"

struct DDMContext;
class EditBatch;

// The box run, for an edit whose batch holds the list's entries (let go:
// the batch reports each changed entry once, with its final record, when it
// commits): every corner where exactly two entries of the list meet (no pin
// or VIA there) is cut, a chamfer only between two lines, neither carrying
// the corner-cut mark, two lines only when they are not parallel. Both
// elements are rewritten in place to the cut (a chamfer moves their tapers
// along first, and leaves the corner alone when a taper cannot follow) and
// the cut line or arc is stored; a run that cut asks the batch to close with
// the members' redraw request and to repaint the whole view. A corner where
// more entries meet is left alone, and once the run is over the view says
// so under the caption of the cut. type: 1 chamfer, 2 fillet. The number of
// corners cut.
int32_t PdlListCornerRun(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, const PdlCatchList* list, int type);

// The view's message that corners were left alone for branching, under the
// caption of the cut (type 1 chamfer, 2 fillet); single: one element was
// asked about.
void FigBranchingMessage(plat::Hwnd view, int type, bool single);
