// Drawing of the editor's work data: display lists of moves, lines, arcs,
// rectangles and circles, single stroke-font texts, and markers drawn by the
// view.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"

// Step kinds of a display list.
inline constexpr uint16_t kDspMove = 273;
inline constexpr uint16_t kDspLine = 274;
inline constexpr uint16_t kDspArcBack = 305;  // from the next step's point back to the current one
inline constexpr uint16_t kDspArc = 306;      // from the current point to the next step's point
inline constexpr uint16_t kDspRectangle = 449;
inline constexpr uint16_t kDspCircle = 450;

struct DispListStep {
  uint16_t kind;
  uint32_t editorWord;
  int32_t a, b, c, d;
};

struct DispList {
  int32_t editorWord1, editorWord2;
  int32_t squareEnds;  // nonzero: square ends with bevelled joins
  int32_t penWidth;    // design units
  uint32_t colour;     // a palette-index colour when the context has a palette
  int32_t stepCount;
  DispListStep steps[1];  // stepCount of them
};

// One text of the editor's work data.
struct DspDat {
  int32_t textLineRow;
  uint32_t colour;
  int32_t x, y;          // origin
  int32_t strokeWidth;
  int32_t height;        // character height
  uint32_t direction;    // mirror bits and angle, as a placement word
  FmtXY corner[4];       // the text's box
  int32_t count;
  const uint16_t* codes;
};

struct DDMContext;

// Draws one display list; the window is not used. 1.
QNT_API int DSP_FigureData(plat::Hwnd window, DisplaySC* sc, const DispList* list);
// Draws one text with the stroke font and its text-line row's gap, width
// scale, display mode and end shape; a text under 5 pixels high is drawn as
// its box. 1.
QNT_API int DSP_TextData(DDMContext* ctx, plat::Hwnd window, DisplaySC* sc, const DspDat* text);
// Asks the view to draw (on 1) or erase (0) a marker: message 1124 with
// 0xF0010 | on through the view port. The view's answer, 0 without a view.
QNT_API intptr_t DSP_Marking(plat::Hwnd view, const void* marker, int on);
