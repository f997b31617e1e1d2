// The tables a new two-layer design starts with, shared by the writer of the
// default template and the writer of the sample board: named levels with
// their uses, layers and colours, line, plane-line and text-line rows on
// sized apertures with D-codes, the pad and resist apertures of the pin and
// via rows, their drill holes, and the clearance rule of the copper levels.
// The test of the shipped files reads the plan from here too.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

namespace board_tables {

// Level data types (the low four bits of a level code).
enum : uint32_t {
  kUseFigure = 1, kUseRouting = 2, kUseResist = 3, kUseSilk = 5, kUseOutline = 7, kUseRats = 14,
};

// Palette entries of a new design's system table.
enum : int16_t {
  kWhite = 2, kDarkCyan = 3, kCyan = 4, kRed = 5, kYellow = 7, kMagenta = 8, kOrange = 9, kYellowGreen = 10, kBlue = 11,
  kLightGreen = 12, kSalmon = 13, kPink = 14, kGrey = 15,
};

inline constexpr int16_t kRatsLayer = 128;  // the layer of a rats level
inline constexpr int32_t kCopperLayers = 2;

struct LevelPlan {
  int16_t number;
  const char* name;
  int16_t layer;     // 0 none
  uint32_t use;      // data type
  int16_t colour;
  bool checked;      // taken by the design rule check
  int32_t viaLayer;  // via-layer row carrying the level's pads, 0 none
  int32_t rule = 1;  // routing rule: its clearances, width, grids and direction
  bool hidden = false;
};
inline constexpr int16_t kTopLevel = 1, kBottomLevel = 2, kResistTopLevel = 3, kResistBottomLevel = 4,
                         kSilkBottomLevel = 5, kRouteOutlineLevel = 6, kErrorLevel = 7, kRatsLevel = 8,
                         kOutlineLevel = 9, kSilkLevel = 10, kBoardAreaLevel = 11;
inline constexpr LevelPlan kLevels[] = {
    {kTopLevel, "TOP", 1, kUseRouting, kRed, true, 1, 1},
    {kBottomLevel, "BOTTOM", 2, kUseRouting, kBlue, true, 2, 2},
    {kResistTopLevel, "RESIST TOP", 1, kUseResist, kPink, false, 3},
    {kResistBottomLevel, "RESIST BOTTOM", 2, kUseResist, kSalmon, false, 4},
    {kSilkBottomLevel, "SILK BOTTOM", 2, kUseSilk, kGrey, false, 0},
    {kRouteOutlineLevel, "ROUTE OUTLINE", 0, kUseOutline, kYellowGreen, false, 0},
    {kErrorLevel, "DRC ERROR", 0, kUseFigure, kMagenta, false, 0},
    {kRatsLevel, "RATS", kRatsLayer, kUseRats, kLightGreen, false, 5},
    {kOutlineLevel, "OUTLINE", 0, kUseOutline, kYellow, false, 0},
    {kSilkLevel, "SILK", 1, kUseSilk, kWhite, false, 0},
    // The board's shape as one fill, which the IDF output takes for the
    // board outline; hidden, so that it does not cover the board.
    {kBoardAreaLevel, "BOARD AREA", 0, kUseOutline, kOrange, false, 0, 1, true},
};
// Levels the plan does not name are free drawing levels.
inline constexpr uint32_t kSpareUse = kUseFigure;
// Plane outlines and hatching stand apart from the traces of their level.
inline constexpr int16_t kPlaneColour = kDarkCyan;

// Line widths (1/100000 mm) of line, plane-line and text-line rows 1..8, each
// on the round line aperture of its own number.
inline constexpr int32_t kLineWidths[] = {15000, 30000, 10000, 20000, 25000, 40000, 50000, 100000};
inline constexpr int32_t kThinRow = 1, kTraceRow = 2;

// Flash apertures: the pads of pins and vias and their resist openings.
struct Flash {
  int32_t number;
  int32_t size;
};
inline constexpr Flash kPinPad{9, 160000}, kViaPad{10, 90000}, kPinResist{11, 180000}, kViaResist{12, 110000};
// Drill holes of pins and vias.
inline constexpr int32_t kPinHole = 1, kViaHole = 2;
inline constexpr int32_t kPinHoleSize = 80000, kViaHoleSize = 40000;
// Via table rows of the pads of parts and of the vias.
inline constexpr int32_t kPinRow = 5, kViaRow = 6;
// Routing rules 1 (horizontal, the top) and 2 (vertical, the bottom): 0.2 mm
// between items of different nets, 0.3 mm traces on a 0.05 mm grid.
inline constexpr int32_t kClearance = 20000, kRouteGrid = 5000;

// Writes the plan into the tables of a freshly initialised design; false when
// a table is missing or too small.
bool SetUpTables(DDMContext* ctx);

}  // namespace board_tables
