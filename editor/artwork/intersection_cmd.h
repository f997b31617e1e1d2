// Intersection creation: figure lines and arcs split at the points where
// they cross other figure elements. The split pieces are held in the figure
// placement work list until the next pick, the end of the command or a mode
// change registers them; a back step takes them back.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "editor/figure/by_flag_walk.h"
#include "platform/msgbox.h"

struct DDMContext;
struct PdlCatchList;
struct QNFigRec;

// The arc length of a counterclockwise piece from 'from' to 'to'.
int32_t CrossArcLength(FmtXY centre, int32_t radius, FmtXY from, FmtXY to);
// True when the points are closer than 3 units.
bool CrossPointClose(FmtXY p, FmtXY q);

// The split points of an element in order along it, cleaned (duplicates,
// its own ends and points within 3 units of a neighbour taken out): empty
// when a piece would be shorter than lineLenMin.
std::vector<FmtXY> CrossSplitPoints(const QNFigRec& rec, std::vector<FmtXY> points, int32_t lineLenMin);

// Splits every element of the list into the work list: 1 done, 0 the work
// list overflowed (the message shown; the caller takes everything back).
int CrossSplitList(DDMContext* ctx, plat::Hwnd view, const PdlCatchList* list);

// The crossing lists of every element of a list (what PdlCrossPointsAll and
// PdlCrossPointsAll2 give for each, as sets) from one walk of the design:
// the walk takes every record the line search finds in the box of all the
// elements together (its box test is monotone: a record meeting an
// element's box meets the larger one), a grid over that box hands each
// element the few records near it, and the search's own box test and the
// crossing test decide as the search would.
class CrossFinder {
 public:
  using CrossTest = int (*)(const QNFigRec*, const QNFigRec*, FmtXY[2], uint32_t[2]);
  CrossFinder(DDMContext* ctx, const PdlCatchList* list);
  // The records in the element's box that cross it by the test; null when
  // none.
  PdlCatchList* Crossing(const QNFigRec* rec, CrossTest cross) const;

 private:
  struct Hit {
    const QNFigRec* rec;
    by_flag::Found at;
  };
  struct Cells {
    int64_t x0, y0, x1, y1;
  };
  static int64_t Key(int64_t x, int64_t y) { return x * 1000003 + y; }
  static int32_t WidestHalfWidth();
  // The grid cells of the record's box grown by 'grow', clamped to the grid.
  Cells CellsOf(const QNFigRec& r, int64_t grow) const;

  std::vector<Hit> found_;
  std::vector<size_t> wide_;
  std::unordered_map<int64_t, std::vector<size_t>> grid_;
  FmtXY origin_{}, tol_{1, 1};
  int64_t cell_ = 1, reach_ = 0;
};
