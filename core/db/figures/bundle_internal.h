// Shared steps of the bundle operations: level tables, walks over the figure
// lines and vias, the point catches and storing a straight line.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/db/figures/bundle_ops.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/store/page_lists.h"
#include "core/tables/via_level_apertures.h"

namespace bundle {

// By level: a level takes part when its entry is neither 0 nor -1.
using LevelTable = std::array<int32_t, kAptNoTblEntries>;
LevelTable Only(int16_t level);
LevelTable OfVia(DDMContext* ctx, int32_t viaNo);
bool Takes(const LevelTable& t, int32_t level);
bool Share(const LevelTable& a, const LevelTable& b);
bool Locked(DDMContext* ctx, int16_t level);
bool Shown(DDMContext* ctx, int16_t level);

// Catch filters: marked records only, unmarked only, any.
enum Filter { kMarked = 1, kUnmarked = 2, kAny = 3 };
bool Passes(uint32_t status, uint32_t mark, int filter);

inline FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
inline FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
inline bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// Where a record lies: its kind's page serial and index.
struct Place {
  int kind;
  int16_t serial;
  int32_t index;
};
QNFigRec* At(const Place& at);

// fn(level, record, place) for every record of the kind, in the order of the
// level pages of the root's level list and of each level page's data pages,
// until fn answers false; the page is looked up again before each record, so
// fn may store new lines (pages appended meanwhile are not visited).
template <typename Fn>
void ForEachAt(DDMContext* ctx, int kind, Fn fn) {
  struct PageAt {
    int16_t level, serial;
    int32_t count;
  };
  const uint32_t code = kind == kKindFigVias ? kPageCodeFigViaPage : kPageCodeFigLinePage;
  std::vector<PageAt> pages;
  if (!ctx) return;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
    if (dAM_GetPageCode(h) == code)
      pages.push_back({static_cast<int16_t>(dam_Get_key_of_DataPH(h, 1)), dam_GetPageNo(h), dam_Get_cnt_of_DataPH(h)});
  });
  for (const PageAt& at : pages)
    for (int32_t i = 0; i < at.count; ++i) {
      DataPH* p = dam_GetDataInPage(kind, at.serial);
      if (!p || i >= dam_Get_cnt_of_DataPH(p)) break;
      auto& r = static_cast<QNFigRec*>(DAM_GetPageData(p))[i];
      if (!fn(at.level, r, Place{kind, at.serial, i})) return;
    }
}
template <typename Fn>
void ForEach(DDMContext* ctx, int kind, Fn fn) {
  ForEachAt(ctx, kind, [&](int16_t level, QNFigRec& r, const Place&) { return fn(level, r); });
}

// The records of one kind by the points where they end (lines) or stand
// (vias), each point's records in walk order: a walk that stores nothing may
// look at a point's records instead of every record, and meets them in the
// same order. The records' bits are read at the time of the look-up.
class PointIndex {
 public:
  PointIndex(DDMContext* ctx, int kind);
  // fn(level, record, place) for the records at p, in walk order.
  template <typename Fn>
  void ForEachAt(FmtXY p, Fn fn) const {
    const auto found = at_.find(Key(p));
    if (found == at_.end()) return;
    for (const auto& [level, place] : found->second)
      if (QNFigRec* r = At(place); r && !fn(level, *r, place)) return;
  }

 private:
  static uint64_t Key(FmtXY p) { return (uint64_t{static_cast<uint32_t>(p.x)} << 32) | static_cast<uint32_t>(p.y); }
  std::unordered_map<uint64_t, std::vector<std::pair<int16_t, Place>>> at_;
};

// The vias at the point (undeleted, passing the filter) sharing a level with
// the table: the number of shared levels summed; *first the first such via.
// With an index of the vias, only those at the point are looked at.
int32_t CatchVia(DDMContext* ctx, uint32_t mark, int filter, FmtXY p, const LevelTable& t, QNFigRec** first,
                 Place* at = nullptr, const PointIndex* vias = nullptr);
// The unvisited, undeleted lines on unlocked levels of the table with an end
// at the point: their number; *first the first, *end 1 start, 2 end, 3 both.
// With an index of the lines, only those ending at the point are looked at.
int32_t CatchLine(DDMContext* ctx, uint32_t mark, int filter, FmtXY p, const LevelTable& t, QNFigRec** first,
                  int* end, Place* at = nullptr, const PointIndex* lines = nullptr);
// A straight line of the line-table number from a to b on the level carrying
// 'bits', with a new element number and unreported; false when it cannot be
// stored.
bool StoreLine(int16_t level, int32_t lineNo, FmtXY a, FmtXY b, uint32_t bits);

}  // namespace bundle
