// A small board for the program tests, built through the design's own calls:
// an outline of figure lines on level 1 and a diagonal on level 2, a figure
// via, a placed part of ten pads, a plane with an island on level 1 and a
// text. Coordinates are design units (1/100000 mm).
#pragma once
#include <cstdint>

struct DDMContext;

namespace tolva::program {

inline constexpr int32_t kMm = 100000;
// The outline: (0, 0) to (60 mm, 40 mm).
inline constexpr int32_t kBoardW = 60 * kMm, kBoardH = 40 * kMm;
// The level-2 diagonal runs from (5 mm, 5 mm) to (25 mm, 15 mm).
inline constexpr int32_t kDiagX1 = 5 * kMm, kDiagY1 = 5 * kMm, kDiagX2 = 25 * kMm, kDiagY2 = 15 * kMm;
// The part's first pad is at (30 mm, 30 mm); pads 1 mm apart towards +x.
inline constexpr int32_t kPartX = 30 * kMm, kPartY = 30 * kMm;
// The figure via.
inline constexpr int32_t kViaX = 50 * kMm, kViaY = 10 * kMm;

// Fills an initialised design with the board; false when a table is missing.
bool BuildBoard(DDMContext* ctx);

}  // namespace tolva::program
