// What the figure pass walks for a fill: the data pages of the level pages of
// the fill's level and of level 0, in the pass's order, each with whether
// anything on it can reach the fill. Kept in the index of the signal data and
// parts (void_net_index.h), for the same runs of voids: nothing but fills
// changes between them. The boxes of a page are measured when its number
// first shows in a level page (numbers are never given to another page);
// pages written by the voids are taken in as their level pages list them, and
// a fill a void turns in place is measured again (VoidFigureIndexRemeasure).
// A level page whose entries are not those seen before makes the level's
// table again. The plain path of the booleans never uses it.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

struct VoidFigureTable;
struct LevelPage;

// The distances the pass cuts each class at; negative: the class is not cut.
struct VoidFigureReach {
  int32_t line;
  int32_t fill;
  int32_t via;
  int32_t hole;
};

// The walk of one fill.
struct VoidFigureWalk {
  int32_t levelPages = 0;     // entries of the root's list of level pages
  std::vector<int32_t> first;  // per level page and one past the last: its first slot
  std::vector<DAMPageNo> pages;  // per slot, the entry (0 when empty)
  std::vector<char> reaches;     // per slot: something on the page can reach the fill
  std::vector<int32_t> near;     // the slots that reach, in order
};

// Fills *out for a fill of the level and area; false when no index is
// installed for ctx on this thread.
bool VoidFigureIndexWalk(DDMContext* ctx, int16_t level, MinMaxRect area, const VoidFigureReach& reach,
                         VoidFigureWalk* out);

// The page was changed in place (a fill turned by its void): its boxes are
// measured again at the next walk.
void VoidFigureIndexRemeasure(DDMContext* ctx, DAMPageNo page);

// The root's list of level pages, as the figure pass and the index read it:
// its length, its j-th entry, the level page of a number (null when the
// number names none) and the entries a level page really holds (never past
// its page).
int32_t VoidLevelPageCount(DDMContext* ctx);
DAMPageNo VoidLevelPageNo(DDMContext* ctx, int32_t j);
LevelPage* VoidLevelPageOf(DDMContext* ctx, DAMPageNo no);
int32_t VoidLevelEntryCount(const LevelPage* lp);

// Used by the index that keeps the tables.
void VoidFigureTableFree(VoidFigureTable* t);
