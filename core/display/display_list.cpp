// Display lists of the editor's work data, and markers.
//
// A list may end with an arc step that lacks the point step closing it
// (the builders never do this, but a list is read as given): such an arc is
// not drawn, since its end is unknown.
#include "core/display/display_list.h"

#include "core/base/font/font_internal.h"
#include "core/base/view/view_port.h"
#include "core/display/line_draw.h"
#include "core/tables/text_line_table.h"

// The current point is kept twice: the device context holds it in device pixels, and px, py hold
// it in design units because an arc step needs it as one of its ends. Rectangles and circles leave
// px, py as they were, and unknown kinds are passed over.
int DSP_FigureData(plat::Hwnd, DisplaySC* sc, const DispList* list) {
  if (!sc || !list) return 1;
  unsigned style = list->squareEnds ? (plat::PS_ENDCAP_SQUARE | plat::PS_JOIN_BEVEL)
                                    : (plat::PS_ENDCAP_ROUND | plat::PS_JOIN_ROUND);
  if (!sc->colourFlag) style |= plat::PS_DASH;
  plat::Dc* dc = sc->dc;
  const plat::LogBrush desc{plat::BS_SOLID, list->colour, 0};
  const plat::GdiObject brush = plat::CreateBrushIndirect(desc);
  const plat::GdiObject pen = DSP_ExtCreatePen(sc, style, list->penWidth, desc, 0, nullptr);
  const plat::GdiObject oldBrush = dc->SelectObject(brush);
  const plat::GdiObject oldPen = dc->SelectObject(pen);
  int32_t px = 0, py = 0;
  for (int i = 0; i < list->stepCount; ++i) {
    const DispListStep& s = list->steps[i];
    switch (s.kind) {
      case kDspMove:
        DSP_MoveToEx(sc, s.b, s.c, nullptr);
        px = s.b, py = s.c;
        break;
      case kDspLine:
        DSP_LineTo(sc, s.b, s.c);
        px = s.b, py = s.c;
        break;
      case kDspArcBack:
      case kDspArc: {
        if (i + 1 >= list->stepCount) break;
        // The next step is used up here as the arc's other end: only its b and c are read,
        // whatever its kind.
        const DispListStep& n = list->steps[++i];
        // The box comes from centre (b, c) and radius a: centre (100, 50) with radius 20 gives
        // left 80, top 70, right 120, bottom 30. The two kinds differ only in which end is passed
        // as the start.
        if (s.kind == kDspArcBack)
          DSP_Arc(sc, s.b - s.a, s.c + s.a, s.b + s.a, s.c - s.a, n.b, n.c, px, py);
        else
          DSP_Arc(sc, s.b - s.a, s.c + s.a, s.b + s.a, s.c - s.a, px, py, n.b, n.c);
        // DSP_Arc leaves the position at the end it was given, which for kDspArcBack is the old
        // current point, so a following line would start at the wrong end without this move.
        DSP_MoveToEx(sc, n.b, n.c, nullptr);
        px = n.b, py = n.c;
        break;
      }
      case kDspRectangle:
        DSP_Rectangle(sc, s.a, s.b, s.c, s.d);
        break;
      case kDspCircle:
        DSP_Ellipse(sc, s.b - s.a, s.c + s.a, s.b + s.a, s.c - s.a);
        break;
      default:
        break;
    }
  }
  // The old objects go back in first, since a pen or brush must not be deleted while it is
  // selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  plat::DeleteObject(pen);
  plat::DeleteObject(brush);
  return 1;
}

int DSP_TextData(DDMContext* ctx, plat::Hwnd, DisplaySC* sc, const DspDat* text) {
  if (!sc || !text) return 1;
  const int32_t row = text->textLineRow;
  const int gap = TTL_GetFontGap(ctx, row);
  const double scale = TTL_GetWidthScale(ctx, row);
  const plat::LogBrush desc{plat::BS_SOLID, text->colour, 0};
  plat::Dc* dc = sc->dc;
  // The height is compared after rounding to pixels: at zoom 1, height 40 gives 4 with 10 units a
  // pixel (box) and 5 with 8 (strokes).
  if (DSP_LWtoDWz(sc, text->height, text->height).y < 5) {
    const plat::GdiObject pen = DSP_ExtCreatePen(sc, 0, 0, desc, 0, nullptr);
    const plat::GdiObject old = dc->SelectObject(pen);
    const FmtXY* c = text->corner;
    dc->BeginPath();
    DSP_MoveToEx(sc, c[0].x, c[0].y, nullptr);
    // The order 0, 1, 3, 2, 0 goes round the outline and closes it.
    for (int i : {1, 3, 2, 0}) DSP_LineTo(sc, c[i].x, c[i].y);
    dc->EndPath();
    dc->StrokePath();
    dc->SelectObject(old);
    plat::DeleteObject(pen);
    return 1;
  }
  void* tt = DDM_Open_TextLineTable(ctx);
  const int endShape = tt ? TTL_GetTantenKeijyou(ctx, tt, row) : 0;
  const int mode = TTL_GetDispMode(ctx, row);
  // Width 0 makes DSP_ExtCreatePen fall back to its one-pixel pen.
  const int32_t penWidth = mode == 1 || mode == 2 ? 0 : text->strokeWidth;
  const int thin = mode == 1 ? 1 : 0;
  const plat::GdiObject pen = DSP_ExtCreatePen(sc, 0, penWidth, desc, 0, nullptr);
  const plat::GdiObject old = dc->SelectObject(pen);
  dc->BeginPath();
  FmtXY prev{text->x, text->y};
  FntWalkStrokes(text->codes, text->count, text->height, scale, text->direction, gap, FmtXY{text->x, text->y},
                 [&](bool move, FmtXY p) {
                   if (move)
                     DSP_MoveToEx(sc, p.x, p.y, nullptr);
                   else if (mode == 3)
                     DSP_LineTo(sc, p.x, p.y);
                   else
                     DDM_DrawOneLine(ctx, sc, thin, kDrawLine, mode, endShape, text->strokeWidth, prev.x, prev.y,
                                     p.x, p.y, 0, 0, 0);
                   // Updated on moves too, because DDM_DrawOneLine is handed both ends of the
                   // stroke.
                   prev = p;
                 });
  dc->EndPath();
  dc->StrokePath();
  dc->SelectObject(old);
  plat::DeleteObject(pen);
  return 1;
}

// The flag is merged into the low bits, so a value other than 0 or 1 would alter the message word.
intptr_t DSP_Marking(plat::Hwnd view, const void* marker, int on) {
  return VPT_SendPaint(view, 0xF0010u | static_cast<uint32_t>(on), marker);
}
