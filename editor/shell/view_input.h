// The drawing view's mouse: cross-hair, rubber band and the point, click,
// finish and back answers it gives the waiting request.
//
// Qt-free: the view widget turns its events into these calls and does what
// they ask of the window through ViewInputOps. UI thread only.
#pragma once
#include <cstdint>

#include <vector>

#include "core/base/view/view_state.h"
#include "editor/shell/rubber_band.h"

struct DinRequest;

class ViewInputOps {
 public:
  virtual ~ViewInputOps() = default;
  // (x, y) in client pixels lies in the client area and under no floating
  // window (window map, command panel, lists, bulletin board).
  virtual bool PointOverView(int x, int y) = 0;
  // Clips the pointer to the client area and captures the mouse, or releases both.
  virtual void HoldPointer(bool hold) = 0;
  // The XOR cross-hair at (x, y) across the client area (drawing it twice removes it).
  virtual void XorCrossHair(int x, int y) = 0;
  // Rubber-band strokes (design units) in XOR.
  virtual void XorRubber(const std::vector<RubberStroke>& strokes) = 0;
  virtual void StartPopupTimer(int ms) = 0;
  // The view's pop-up menu at client point (x, y).
  virtual void ShowPopupMenu(int x, int y) = 0;
  // The cursor position (relative to the current origin) for the attribute bar.
  virtual void ShowCursorXY(int32_t x, int32_t y) = 0;
};
void VIEW_SetInputOps(ViewInputOps* ops);

// Draws or removes the cross-hair (only while the view holds the pointer);
// the shown flag afterwards.
int VIEW_ShowCrossHair(ViewWndState* st, int show);
// Draws or removes the top request's rubber band; the shown flag afterwards.
int VIEW_ShowRubberBand(ViewWndState* st, int show);
// Takes cross-hair and rubber band off and releases a held pointer; the
// previous held flag.
int VIEW_ReleaseInput();

void VIEW_OnMouseMove(int x, int y);
void VIEW_OnLButtonDown(int x, int y);
void VIEW_OnLButtonUp(int x, int y);
void VIEW_OnRButtonDown(int x, int y);
void VIEW_OnRButtonUp(int x, int y, bool shift);
// A key typed over the main window: Y and N answer a waiting "[Y|N]"
// question as left and right click, any other character is a character
// answer. Kept behind the running command like the clicks.
void VIEW_OnChar(int code);
// Hands the input kept while the command worked to its waiting request, in
// order, as long as the request takes it.
void VIEW_HandKeptInput();
// The pop-up timer fired: a long right press.
void VIEW_OnPopupTimer();
// The pop-up delay in ms from the design (250 when it gives 0).
int VIEW_PopupDelayMs();
