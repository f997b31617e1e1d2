// The display context: where and how design data is drawn. It ties a device
// context to the view's mapping (centre, zoom, units per pixel, mirror mode)
// and offers the design-to-device transforms and drawing calls in design
// units that every element routine uses.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/view/view_state.h"
#include "core/qnt_api.h"
#include "platform/dc.h"
#include "platform/msgbox.h"

// One drawing context (allocated zeroed from the heap). Printing builds its
// contexts in the same record.
struct DisplaySC {
  plat::Dc* dc;              // where everything is drawn
  int32_t callerOwned;       // 1: dc was handed in and is left alone on release
  int32_t colourFlag;        // 1 screen colours; 0 monochrome output (printing)
  int32_t paletteFlag;       // 1 the design palette is in use
  int16_t viewMode;          // 0 normal, 1 mirrored in x, 2 in y; others: no transform
  int32_t x1, y1, x2, y2;    // display area (left, top = larger y, right, bottom)
  int32_t centreX, centreY;  // design point at the middle of the client area
  int32_t unitsX, unitsY;    // design units per device pixel
  double zoom;
  plat::Hwnd window;         // the view whose port gave dc (null otherwise)
  // zoom / units per pixel on each axis, kept by the transforms with the
  // zoom and units they were taken from (zeroed: taken on first use).
  mutable double scaleZoom;
  mutable int32_t scaleUnitsX, scaleUnitsY;
  mutable double scaleX, scaleY;
  // The last point transformed and where it went (ends shared by one
  // segment and the next are asked twice), valid for the mapping noted.
  mutable int32_t lastValid, lastX, lastY, lastCentreX, lastCentreY;
  mutable int16_t lastViewMode;
  mutable FmtXY lastPoint;
};

// A rectangle {x1, y1, x2, y2}: left, top, right, bottom.
struct DspRect {
  int32_t x1, y1, x2, y2;
};

// ---- Context life ------------------------------------------------------------

// A new context for the view window. Without dc, the view port's device
// context is taken (null when the surface is busy: the view invalidates
// itself). The view state defaults to the port's. Null when units per pixel
// or the zoom are not positive, the client area is under 2 pixels on a side,
// or there is no state, no device context or no memory.
QNT_API DisplaySC* DSP_GetDisplaySC(plat::Hwnd window, plat::Dc* dc, const ViewWndState* view);
// Maps w x h pixels with logical (0, 0) in the middle and y upwards, one
// logical unit a pixel.
QNT_API void DSP_MapCentred(plat::Dc* dc, int w, int h);
// What a view's context starts from (w x h pixels): mapped centred, the
// design's palette, the white pen, the merge operation and a transparent
// background.
QNT_API void DSP_PrepareDc(plat::Dc* dc, int w, int h);
// Selects and realises the design's palette (nothing without one).
QNT_API void DSP_SelectDesignPalette(plat::Dc* dc);
// Releases the port's device context unless the caller owns it and frees the
// record: 1, or 0 when the free fails.
QNT_API int DSP_ReleaseSC(plat::Hwnd window, DisplaySC* sc);

// ---- Transforms (rounding halves away from zero) --------------------------------

QNT_API FmtXY DSP_LPtoDPz(const DisplaySC* sc, int32_t x, int32_t y);
QNT_API FmtXY DSP_DPtoLPz(const DisplaySC* sc, int32_t x, int32_t y);
QNT_API DspRect DSP_LRtoDRz(const DisplaySC* sc, DspRect r);
QNT_API DspRect DSP_DRtoLRz(const DisplaySC* sc, DspRect r);
QNT_API FmtXY DSP_LWtoDWz(const DisplaySC* sc, int32_t w, int32_t h);
QNT_API FmtXY DSP_LDtoDDz(const DisplaySC* sc, int32_t dx, int32_t dy);
QNT_API FmtXY DSP_DWtoLWz(const DisplaySC* sc, int32_t w, int32_t h);
QNT_API FmtXY DSP_DDtoLDz(const DisplaySC* sc, int32_t dx, int32_t dy);
QNT_API FmtXY DSP_LDzoom(const DisplaySC* sc, int32_t a, int32_t b);
// (((a + 5) / 10) * 254, ((b + 5) / 10) * 254), truncating divisions.
QNT_API FmtXY DSP_ToInchW(int32_t a, int32_t b);
// 1 when left <= x <= right and bottom <= y <= top (top >= bottom).
QNT_API int DSP_PtInRect(DspRect r, int32_t x, int32_t y);

// ---- Drawing in design units ---------------------------------------------------

QNT_API int DSP_MoveToEx(DisplaySC* sc, int32_t x, int32_t y, FmtXY* previous);
QNT_API int DSP_LineTo(DisplaySC* sc, int32_t x, int32_t y);
QNT_API plat::ColorRef DSP_SetPixel(DisplaySC* sc, int32_t x, int32_t y, plat::ColorRef colour);
QNT_API int DSP_Polygon(DisplaySC* sc, const FmtXY* points, int count);
QNT_API int DSP_Rectangle(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
QNT_API int DSP_Ellipse(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Arc of the circle inscribed in the box from start to end: a full circle
// when they are equal, a straight line when the circle is under 4 pixels
// across or the ends share a pixel and the arc sweeps under half a turn.
QNT_API int DSP_Arc(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy,
                    int32_t ex, int32_t ey);
// The same as a path-continuing ArcTo.
QNT_API int DSP_ArcTo(DisplaySC* sc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx, int32_t sy,
                      int32_t ex, int32_t ey);
QNT_API int DSP_AngleArc(DisplaySC* sc, int32_t x, int32_t y, int32_t r, float start, float sweep);
// Pens whose width is given in design units.
QNT_API plat::GdiObject DSP_CreatePen(DisplaySC* sc, unsigned style, int32_t width, plat::ColorRef colour);
// Under 2 device pixels a cosmetic one-pixel pen, else a geometric one.
QNT_API plat::GdiObject DSP_ExtCreatePen(DisplaySC* sc, unsigned style, int32_t width, const plat::LogBrush& brush,
                                         int count, const uint32_t* styles);
