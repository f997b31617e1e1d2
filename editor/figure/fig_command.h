// What the figure commands share on their frame (editor/common/step_command.h):
// the points of a request, the catch under the cursor, the option panels,
// the edge lead-in switch and the work list's commit and erase.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/common/step_command.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_table.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// A figure command within one call of its handler (the commands' frame).
using FigCmd = StepCmd;

// The points of a request's first item.
FmtXY FigSnapPoint(const DinRequest* req, int item = 1);
FmtXY FigCursorPoint(const DinRequest* req, int item = 1);
// The figure line or arc of the active level under the request's cursor,
// its point item taken off the request; a beep and null when there is none.
// *at is the cursor point, *page the element's page.
QNFigRec* FigCatchAtCursor(const FigCmd& c, DinRequest* req, FmtXY* at, DataPH** page);

// Finish and back first switch off a coordinate-input mode that was on;
// true when one was (the key does nothing more).
inline bool FigModesWereOn() { return StepModesWereOn(); }

// Shows an option panel on the UI thread, lending it the command's design
// for the show so that it shows the design's values; hides it.
void FigPanelShow(DDMContext* ctx, int n);
inline void FigPanelHide() { StepPanelHide(); }

// The design's edge lead-in switch while a figure command picks (3) or asks
// for a point (0).
void FigEdgeLeadin(DDMContext* ctx, int32_t v);

// Asks the other members to redraw.
void FigRedrawNotice();

// Registers the placement work list; a list of which an element could not be
// inserted beeps (what was inserted stays).
void FigWorkCommit(const FigCmd& c);
// Takes the work list's drawing off the view. The view is then drawn again
// whole: the erase paints the background over the elements, and with them
// over whatever was committed or stood at the same place.
void FigWorkErase();
// Rolls every element of the work list back (none was stored in the design:
// nothing to report) and draws the view again whole, as FigWorkErase.
void FigWorkRollbackAll();
// The view drawn again whole, after an edit that painted an element away
// and with it the pixels of its neighbours.
void FigRepaintView();
