// The frame every figure command runs in: one call of a handler with its
// design context, the requests it pushed, the start bracket (begin, button
// bar data kind, pointer back into the view), the finish and back keys that
// only switch a coordinate-input mode off, beeps and the end of the command.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_table.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

struct FigCmd {
  const FuncTblRec* row;
  int& depth;  // requests the command has open, kept between its calls
  DDMContext* ctx;
  plat::Hwnd view;

  // A request of the type with the step, its value word (1: angle lock), a
  // rubber list (taken over), rubber and base points at 'at' and an item
  // record for value requests (taken over). False when it could not be
  // pushed (rubber and items freed).
  bool Push(int type, int prompt, int step, int value = 0, RubberList* rubber = nullptr, const FmtXY* at = nullptr,
            void* items = nullptr);
  // Closes the top request; the prompt below shows.
  void CloseTop();
  // Closes every request of the command.
  void CloseAll();
  // Closes every request, hides the option panel when the command showed
  // one and ends the command. 0, the handler's result.
  int End(bool panel);
  void Beep(unsigned kind) const;
  // The rubber list of the request replaced (the old one freed).
  static void SetRubber(DinRequest* req, RubberList* list);
  // Rubber and base points of the request.
  static void SetRubberPoint(DinRequest* req, FmtXY at);
};

// The points of a request's first item.
FmtXY FigSnapPoint(const DinRequest* req, int item = 1);
FmtXY FigCursorPoint(const DinRequest* req, int item = 1);
// The figure line or arc of the active level under the request's cursor,
// its point item taken off the request; a beep and null when there is none.
// *at is the cursor point, *page the element's page.
QNFigRec* FigCatchAtCursor(const FigCmd& c, DinRequest* req, FmtXY* at, DataPH** page);

// Finish and back first switch off a coordinate-input mode that was on;
// true when one was (the key does nothing more).
bool FigModesWereOn();

// Shows an option panel on the UI thread, lending it the command's design
// for the show so that it shows the design's values; hides it.
void FigPanelShow(DDMContext* ctx, int n);
void FigPanelHide();

// The environment's edge lead-in switch while a figure command picks (3) or
// asks for a point (0).
void FigEdgeLeadin(int32_t v);

// Asks the other members to redraw.
void FigRedrawNotice();

// One call of a figure command's handler. Start (flag 0): the command
// begins (when the function stack is full nothing else happens), the button
// bar shows the data kind (1, figures; the plane commands give 3), start
// runs, and the pointer goes back into the view unless start already ended
// the command. An answer runs with its request busy.
inline constexpr int kFigDataKind = BAR_DATA_LINES;
int FigCommandCall(const FuncTblRec* row, int flag, DinRequest* req, int& depth,
                   const std::function<int(FigCmd&)>& start, const std::function<int(FigCmd&, DinRequest*)>& answer,
                   int dataKind = kFigDataKind);
// The same for a command whose state lives in its run (func_run_state.h):
// the requests it has open are counted there too.
int FigCommandCall(const FuncTblRec* row, int flag, DinRequest* req, const std::function<int(FigCmd&)>& start,
                   const std::function<int(FigCmd&, DinRequest*)>& answer, int dataKind = kFigDataKind);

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
