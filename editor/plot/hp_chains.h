// Plotted chains and arcs: points collected in the run's buffer and written
// as a thin stroke, as a stroke with the pen width (HPGL/2) or as the closed
// outline of the wide stroke (HPGL); arcs the same three ways.
#pragma once
#include <cstdint>

#include "editor/plot/hp_commands.h"

// The head of a figure arc record as the arc writer reads it.
struct HpArc {
  uint32_t status;
  int16_t kind;  // 1313: from the second point to the first
  int32_t tableNo;
  int32_t radius;
  int32_t cx, cy;
  int32_t x1, y1, x2, y2;
};

// All return 1, or 0 when a write failed (the buffer then keeps its points).
int HpPolyAdd(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y, int more);
int HpPolyThin(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set);
int HpPolyWide(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set);
int HpPolyWidePW(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set);
void HpPolyReverse(HpRunState& run);
void HpPolyRoundBegin(HpRunState& run);
void HpPolyRoundEnd(HpRunState& run);
void HpPolySquareBegin(HpRunState& run);
void HpPolySquareEnd(HpRunState& run);
// The pen width text of the current base size ("PW0.5", "PW1"; "PW0" thin).
std::string HpPenWidthText(HpRunState& run);
int HpArcElem(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, const HpArc& arc);
int HpArcOutline(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t cx, int32_t cy,
                 int32_t sx, int32_t sy, int32_t ex, int32_t ey);
int HpArcWidePW(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t cx, int32_t cy,
                int32_t sx, int32_t sy);
