// What the sample board holds, shared by its writer and the test that reads
// the written file back: places in design units (1/100000 mm), levels, rows
// of the via table, nets, parts, traces, vias, the plane and the texts.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "tools/board_template/board_tables.h"

namespace sample_board {

inline constexpr const char* kFileName = "sample.tpw";

inline constexpr int32_t kUnitsPerMm = 100000;
inline constexpr int32_t kBoardW = 60 * kUnitsPerMm, kBoardH = 40 * kUnitsPerMm;
inline constexpr int32_t kPitch = 254000;  // 2.54 mm between the pins of a part

// The levels and table rows of a new design (tools/board_template).
using board_tables::kBoardAreaLevel;
using board_tables::kBottomLevel;
using board_tables::kOutlineLevel;
using board_tables::kRatsLevel;
using board_tables::kRouteOutlineLevel;
using board_tables::kSilkLevel;
using board_tables::kTopLevel;
inline constexpr int16_t kPlaneLevel = kBottomLevel;
using board_tables::kPinRow;  // via table rows of the pads and the vias
using board_tables::kViaRow;
// Line table rows: thin (outlines, silk, rats) and traces; the text-line row.
using board_tables::kThinRow;
using board_tables::kTraceRow;
inline constexpr int32_t kTextRow = kThinRow;
inline constexpr int32_t kThinWidth = board_tables::kLineWidths[kThinRow - 1];
inline constexpr int32_t kTraceWidth = board_tables::kLineWidths[kTraceRow - 1];

inline constexpr int32_t kGroundNet = 1;
struct Net {
  int32_t number;
  const char* name;
};
inline constexpr Net kNets[] = {{1, "GND"}, {2, "VCC"}, {3, "SIG1"}, {4, "SIG2"}, {5, "SIG3"}};
inline const char* NetName(int32_t number) {
  for (const Net& n : kNets)
    if (n.number == number) return n.name;
  return "";
}

// A part: its pins in a row along x from its origin, kPitch apart.
struct Part {
  const char* name;
  int32_t x, y;
  int pins;
  int32_t nets[6];  // of pins 1..pins, -1 none
};
// Parts stand on the 2.54 mm input grid, so a click on a pad picks its part
// with grid snapping on.
inline constexpr Part kParts[] = {
    {"U1", 3 * kPitch, 13 * kPitch, 6, {3, 4, 5, 2, 1, 1}},
    {"R1", 16 * kPitch, 13 * kPitch, 2, {3, 2}},
    {"J1", 3 * kPitch, 3 * kPitch, 4, {2, 1, 5, 4}},
    {"C1", 8 * kPitch, 8 * kPitch, 2, {-1, -1}},  // on no net yet: it can be deleted
};
inline constexpr FmtXY PinPosition(const Part& p, int k) { return FmtXY{p.x + k * kPitch, p.y}; }

struct Trace {
  int32_t net;
  int16_t level;
  int count;
  FmtXY points[4];
};
// SIG1 on the top level from U1.1 to R1.1; SIG2 from U1.2 down on the top
// level, through a via, on along the bottom level to J1.4.
inline constexpr Trace kTraces[] = {
    {3, kTopLevel, 4, {{762000, 3302000}, {762000, 3600000}, {4064000, 3600000}, {4064000, 3302000}}},
    {4, kTopLevel, 2, {{1016000, 3302000}, {1016000, 2800000}}},
    {4, kBottomLevel, 4, {{1016000, 2800000}, {1016000, 2000000}, {1524000, 1492000}, {1524000, 762000}}},
};

struct Via {
  int32_t net;
  int32_t x, y;
};
inline constexpr Via kVias[] = {{4, 1016000, 2800000}, {1, 3500000, 1000000}};

struct PlaneBox {
  int32_t x0, y0, x1, y1;
};
// The board's edge and the edge routing keeps inside, 1 mm in.
inline constexpr PlaneBox kBoard{0, 0, kBoardW, kBoardH};
inline constexpr PlaneBox kRouteArea{kUnitsPerMm, kUnitsPerMm, kBoardW - kUnitsPerMm, kBoardH - kUnitsPerMm};
// The ground plane on the bottom level and the island cut out of it.
inline constexpr PlaneBox kPlaneOutline{30 * kUnitsPerMm, 4 * kUnitsPerMm, 56 * kUnitsPerMm, 20 * kUnitsPerMm};
inline constexpr PlaneBox kPlaneIsland{40 * kUnitsPerMm, 9 * kUnitsPerMm, 48 * kUnitsPerMm, 15 * kUnitsPerMm};

struct Text {
  int16_t level;
  int32_t x, y, height;
  const char* utf8;
};
inline constexpr Text kTexts[] = {
    {kSilkLevel, 30 * kUnitsPerMm, 36 * kUnitsPerMm, 2 * kUnitsPerMm, "TOLVA SAMPLE"},
    {kSilkLevel, 30 * kUnitsPerMm, 24 * kUnitsPerMm, 2 * kUnitsPerMm, "サンプル"},
};

}  // namespace sample_board
