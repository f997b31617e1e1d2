// The renumbering's order of parts on the board: the grid of cells over the
// board box for a sweep direction, the cell of a part's pin box, the
// comparison and comb sort of the sweep, and the letter prefixes of assigns.
// Plain data, no design access.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/db/parts/part_records.h"

// Sweep directions 1..8: rows (1-4) or columns (5-8) first, starting at the
// top left (1, 5), top right (2, 7), bottom left (3, 6) or bottom right (4, 8).
inline constexpr int kCclDirections = 8;
inline constexpr int kCclPrefixMax = 100;
inline constexpr int kCclPrefixBytes = 32;

struct CclBox {
  int32_t minX, minY, maxX, maxY;
};

// The cells over the board box. Coordinates in 64 bits: a cell may be as
// large as the int32 range, so the grid's edges can leave it.
struct CclGrid {
  int64_t left, bottom, right, top;
  int64_t cellW, cellH;
  int64_t columns, rows;
};

struct CclItem {
  CclBox pins;
  int64_t column, row;
  char assign[kSymAssignBytes];
  DataPH* page;
};

struct CclPrefixEntry {
  char prefix[kCclPrefixBytes];
  int32_t counter;
  int32_t selected;
};

// The grid of cells w x h (both at least 1) over the board box, anchored at
// the corner the direction starts from.
CclGrid CclGridMake(const CclBox& board, int64_t w, int64_t h, int direction);
// The column and row of a pin box (0 outside the grid on the start side).
void CclCellOf(const CclGrid& grid, const CclBox& pins, int direction, int64_t* column, int64_t* row);
// True when a must come after b in the sweep of the direction.
bool CclAfter(const CclItem& a, const CclItem& b, int direction);
// Comb sort of the items by CclAfter (gap divided by 1.3 each pass, 9 and 10
// become 11) until a pass with gap 1 exchanges nothing.
void CclCombSort(CclItem* items, size_t count, int direction);

// The prefix of an assign as the prefix table collects it: up to the first
// blank or digit.
std::string CclPrefixOf(const char* assign);
// The index of the selected table entry equal to the assign's prefix (the
// assign read as 16 characters padded with blanks, cut at the first digit or
// blank); -1 when none or the assign is empty.
int CclPrefixIndex(const char* assign, const CclPrefixEntry* table, int count);
