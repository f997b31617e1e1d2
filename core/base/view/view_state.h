// The state record of a drawing view: its visible area, zoom history and
// mouse state. The view allocates, fills and owns it; the core reads it
// through the view port (core/base/view/view_port.h).
//
// In-memory only, but other modules read its fields by name and the window
// map is handed the client size and display area as one run of six int32
// (clientWidth .. y2), so the order is fixed.
#pragma once
#include <cstddef>
#include <cstdint>

// One remembered area: x1 left, y1 top (the larger y), x2 right, y2 bottom,
// design units (1/100000 mm).
struct ViewArea {
  int32_t x1, y1, x2, y2;
};

struct ViewWndState {
  int32_t visibleWidth;    // client width in pixels x units per pixel
  int32_t visibleHeight;   // client height in pixels x units per pixel
  int32_t clientWidth;     // pixels
  int32_t clientHeight;    // pixels
  int32_t x1;              // display area: left
  int32_t y1;              //   top (the larger y)
  int32_t x2;              //   right
  int32_t y2;              //   bottom (the smaller y)
  // Bit 0: the last history step went forward; bit 1: it went back; bits 2-31
  // a signed slot index (-1 before slot 0).
  int32_t historyCursor;
  ViewArea history[8];     // slot 0 the newest
  // The area shown when history navigation began (all zero at rest).
  ViewArea navStart;
  int32_t unitsPerPixel;   // design units per screen pixel, horizontal
  int32_t unitsPerPixelY;  // always equal to unitsPerPixel (square pixels)
  int16_t viewMode;        // 1 mirrors x, 2 mirrors y, 0 neither
  int32_t pointerHeld;     // pointer clipped to the client area, mouse captured
  int32_t crossHairShown;  // the XOR cross-hair is on the screen
  int32_t bothButtons;     // the other button went down while one was held
  int32_t crossHairX;      // client pixels
  int32_t crossHairY;
  int32_t rubberBandShown; // the request's XOR rubber band is on the screen
  int32_t leftDown;
  int32_t rightDown;
  int32_t pressPixelX;     // last left press, client pixels
  int32_t pressPixelY;
  int32_t pressPointX;     // last left press, design units
  int32_t pressPointY;
  int32_t pressOutside;    // the last left press lay outside the work area
  int32_t painting;        // set while the view repaints; mouse moves ignored
  int32_t barDataKind;     // kept here by the button bar
  int32_t barViaKind;      // kept here by the button bar
};

static_assert(offsetof(ViewWndState, clientWidth) == 8);
static_assert(offsetof(ViewWndState, x1) == 16 && offsetof(ViewWndState, y2) == 28);
static_assert(offsetof(ViewWndState, history) == 36);
static_assert(offsetof(ViewWndState, navStart) == 164);
static_assert(offsetof(ViewWndState, unitsPerPixel) == 180);
static_assert(offsetof(ViewWndState, viewMode) == 188);
static_assert(offsetof(ViewWndState, barViaKind) == 252);
static_assert(sizeof(ViewWndState) == 256);
