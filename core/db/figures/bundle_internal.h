// Shared steps of the bundle operations: level tables, walks over the figure
// lines and vias, the point catches and storing a straight line.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/db/figures/bundle_ops.h"
#include "core/db/figures/figure_record.h"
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

inline bool IsLine(int16_t kind) { return kind == kFigKindLine || kind == kFigKindArcCw || kind == kFigKindArcCcw; }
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

// fn(level, record, place) for every record of the kind, oldest page first,
// until fn answers false; the page is looked up again before each record, so
// fn may store new lines (appended pages are not visited).
template <typename Fn>
void ForEachAt(int kind, Fn fn) {
  std::vector<std::pair<int16_t, int32_t>> pages;
  for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0))
    pages.push_back({dam_GetPageNo(p), dam_Get_cnt_of_DataPH(p)});
  for (const auto& [serial, count] : pages)
    for (int32_t i = 0; i < count; ++i) {
      DataPH* p = dam_GetDataInPage(kind, serial);
      if (!p || i >= dam_Get_cnt_of_DataPH(p)) break;
      auto& r = static_cast<QNFigRec*>(DAM_GetPageData(p))[i];
      if (!fn(static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)), r, Place{kind, serial, i})) return;
    }
}
template <typename Fn>
void ForEach(int kind, Fn fn) {
  ForEachAt(kind, [&](int16_t level, QNFigRec& r, const Place&) { return fn(level, r); });
}

// The vias at the point (undeleted, passing the filter) sharing a level with
// the table: the number of shared levels summed; *first the first such via.
int32_t CatchVia(DDMContext* ctx, uint32_t mark, int filter, FmtXY p, const LevelTable& t, QNFigRec** first,
                 Place* at = nullptr);
// The unvisited, undeleted lines on unlocked levels of the table with an end
// at the point: their number; *first the first, *end 1 start, 2 end, 3 both.
int32_t CatchLine(DDMContext* ctx, uint32_t mark, int filter, FmtXY p, const LevelTable& t, QNFigRec** first,
                  int* end, Place* at = nullptr);
// A straight line of the line-table number from a to b on the level carrying
// 'bits', with a new element number and unreported; false when it cannot be
// stored.
bool StoreLine(int16_t level, int32_t lineNo, FmtXY a, FmtXY b, uint32_t bits);

}  // namespace bundle
