// VIA marks and thermals of the plot output: a plotted VIA or pin is drawn at
// its centre by the mark of its base size (93 pen-drawn symbols made of a few
// pieces each), or without a mark by its pad (circle, oval or rectangle,
// filled in HPGL/2), or as a thermal of four arcs or four strokes; a pad
// below 5 units is a small diagonal cross. The half sizes r = hpHalfX and
// s = hpHalfY are those HpSizeSelect set for the element's base size.
#pragma once
#include <cstdint>

#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_commands.h"

// The pieces the marks are made of; each appends its commands to hpCmd.
enum class HpMarkPiece : uint8_t {
  kCircle, kCircleHalf, kPlus, kCross, kTick, kSquare, kSquareHalf, kTriangle, kTriangleUp, kTriangleDown,
  kTriangleHalf, kDiamond, kBars, kHexagon, kSlash, kBackslash, kVLine, kHLine,
};
constexpr int kHpMarkCount = 93;
struct HpMarkRow {
  uint8_t count;
  HpMarkPiece pieces[4];
};
// The pieces of mark m (1..93), in drawing order.
const HpMarkRow& HpMarkPieces(int m);
// Appends piece k at (x, y).
void HpMarkPieceAdd(HpRunState& run, HpMarkPiece k, int32_t x, int32_t y);

void HpMarkCircle(HpRunState& run, int32_t x, int32_t y);
void HpMarkCircleHalf(HpRunState& run, int32_t x, int32_t y);
void HpMarkCircleFill(HpRunState& run, int32_t x, int32_t y);
void HpMarkOval(HpRunState& run, int32_t x, int32_t y);
void HpMarkOvalFill(HpRunState& run, int32_t x, int32_t y);
void HpMarkRect(HpRunState& run, int32_t x, int32_t y);
void HpMarkRectFill(HpRunState& run, int32_t x, int32_t y);
void HpMarkPlus(HpRunState& run, int32_t x, int32_t y);
void HpMarkCross(HpRunState& run, int32_t x, int32_t y);
void HpMarkTick(HpRunState& run, int32_t x, int32_t y);
void HpMarkSquare(HpRunState& run, int32_t x, int32_t y);
void HpMarkSquareHalf(HpRunState& run, int32_t x, int32_t y);
void HpMarkTriangle(HpRunState& run, int32_t x, int32_t y);
void HpMarkTriangleUp(HpRunState& run, int32_t x, int32_t y);
void HpMarkTriangleDown(HpRunState& run, int32_t x, int32_t y);
void HpMarkTriangleHalf(HpRunState& run, int32_t x, int32_t y);
void HpMarkDiamond(HpRunState& run, int32_t x, int32_t y);
void HpMarkBars(HpRunState& run, int32_t x, int32_t y);
void HpMarkHexagon(HpRunState& run, int32_t x, int32_t y);
void HpMarkSlash(HpRunState& run, int32_t x, int32_t y);
void HpMarkBackslash(HpRunState& run, int32_t x, int32_t y);
void HpMarkVLine(HpRunState& run, int32_t x, int32_t y);
void HpMarkHLine(HpRunState& run, int32_t x, int32_t y);

// Draws the VIA of base size sizeNo at (x, y) and writes it: 1, or 0 when a
// write failed. A mark above 93 draws nothing and gives 1.
int HpViaDrawMark(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotParam* param, int32_t x, int32_t y,
                  int32_t sizeNo);
// The 0.8 mm diagonal cross of a pad below 5 units.
int HpViaDrawTiny(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y);

// Thermals (each writes itself; the half sizes are the same afterwards).
// spoke: 90 (spokes on the axes) or 45 (on the diagonals).
int HpThermalRound(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y,
                   int32_t innerX, int spoke);
int HpThermalArc(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, HpPoint start, HpPoint end,
                 HpPoint centre);
int HpThermalSquare(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y,
                    int32_t innerX);
int HpThermalSquare45(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, int32_t x, int32_t y,
                      int32_t innerX);
