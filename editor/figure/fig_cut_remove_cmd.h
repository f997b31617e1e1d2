// Removal of corner cuts: a chamfer line or a fillet arc (marked
// kFigCornerCut) is deleted and its two neighbours are extended to where
// they cross, giving the corner back. One picked element or every such
// element in a box.
#pragma once
#include "core/editops/edit_batch.h"
#include "platform/msgbox.h"

struct DDMContext;

// Removes every chamfer line the batch holds, reporting each change as it
// is made, and commits the batch (one repaint, the members asked to redraw). An element without exactly two
// neighbours at different ends stays (losing its highlight; with more than
// one neighbour it counts as branching, which the view reports once). With
// the neighbours' crossing inside the work area and their tapers valid at
// it, the element is deleted and both neighbours end at the crossing; a
// failed taper check stops the run there, the elements left losing their
// highlight. Without a crossing, or with one outside the work area, the
// element stays as an ordinary line. 1 when every element was removed.
int PdlChamferRemoveList(DDMContext* ctx, plat::Hwnd view, EditBatch& batch);
// Removes every fillet arc the batch holds, as the chamfers above: its neighbours (lines or arcs) end
// at their crossing, the one nearer the second neighbour's meeting end when
// there are two. An arc whose neighbours do not cross, or cross outside the
// work area, stays, losing its highlight. 1 when every element was removed.
int PdlFilletRemoveList(DDMContext* ctx, plat::Hwnd view, EditBatch& batch);
