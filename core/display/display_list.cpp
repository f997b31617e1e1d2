// Display lists of the editor's work data, and markers.
//
// A list may end with an arc step that lacks the point step closing it
// (the builders never do this, but a list is read as given): such an arc is
// not drawn, since its end is unknown.
#include "core/display/display_list.h"

#include "core/base/view/view_port.h"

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
        const DispListStep& n = list->steps[++i];
        if (s.kind == kDspArcBack)
          DSP_Arc(sc, s.b - s.a, s.c + s.a, s.b + s.a, s.c - s.a, n.b, n.c, px, py);
        else
          DSP_Arc(sc, s.b - s.a, s.c + s.a, s.b + s.a, s.c - s.a, px, py, n.b, n.c);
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
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  plat::DeleteObject(pen);
  plat::DeleteObject(brush);
  return 1;
}

intptr_t DSP_Marking(plat::Hwnd view, const void* marker, int on) {
  return VPT_SendPaint(view, 0xF0010u | static_cast<uint32_t>(on), marker);
}
