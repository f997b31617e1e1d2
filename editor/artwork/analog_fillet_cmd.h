// The analog fillet: two bundles of figure lines, each given by a stroke
// across it, joined pair by pair (line i of the first with line i of the
// second) at their crossings, so that a bus of lines turns a corner at once.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/artwork/line_join.h"

struct SelectObj;

// Results of the check of the joins.
enum : int {
  kFilletAll = 1,
  kFilletNoneCross = -1,
  kFilletSomeMiss = -2,
  kFilletTooShort = -3,
  kFilletViaOrPin = -4,
  kFilletOutOfArea = -5,
  kFilletLevels = -6,
};

// The joins of the two bundles (one per pair, as many as the smaller
// bundle), checked before any end moves: *result 1 when every pair can be
// joined, else the first failure (an empty array then).
std::vector<PdlJoinData> AnlFilletMakeJoins(DDMContext* ctx, const SelectObj* b1, const SelectObj* b2, int* result);
