// The silk records one silk-cut pass walks: the shown figure-line pages of
// data type 5 in walk order and, unless the literal walk is asked for, a grid
// of the records' boxes (each grown by the record's width), so that an
// obstacle is given only the records its reach may meet. A record outside
// that reach would be left unchanged anyway, so the result is that of walking
// every record for every obstacle, in the same order.
//
// Records are kept as {page serial, index}: every piece is an insertion,
// which may append pages. The pieces an obstacle makes are cut by later
// obstacles, not by the same one. Pieces are taken in as they are stored;
// the pages are read again only when a piece opened a new page.
#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "editor/planes/silk_cut_geometry.h"

struct DDMContext;

namespace silk_cut {

inline bool Meets(const MinMaxRect& a, const MinMaxRect& b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}
inline MinMaxRect Grow(MinMaxRect r, int32_t g) { return {r.minx - g, r.miny - g, r.maxx + g, r.maxy + g}; }
// Whether every record is walked for every obstacle (SilkCut_SetLiteralWalk).
bool LiteralWalk();

class SilkSet {
 public:
  // The silk of the design in the mode.
  SilkSet(DDMContext* ctx, int mode);
  ~SilkSet();
  SilkSet(const SilkSet&) = delete;
  SilkSet& operator=(const SilkSet&) = delete;
  bool Empty() const { return pages_.empty(); }
  // The design the silk was gathered from.
  DDMContext* Ctx() const { return ctx_; }

  // A live line or arc, in mode 1 only with the mark 2.
  bool Qualifies(const QNFigRec& r) const;

  // The width of the first record of the mode in walk order that does not
  // lie on 'skipLevel' (0: none skipped), -1 when none.
  int32_t FirstWidth(int16_t skipLevel = 0);

  // fn(target) for every record of the mode that the area may reach, in walk
  // order, as the records stood on entry. fn answers whether it cut.
  template <typename Fn>
  int32_t ForArea(const MinMaxRect& reach, Fn fn) {
    int32_t cut = 0;
    auto visit = [&](int16_t serial, int32_t index) {
      DataPH* page = dam_GetDataInPage(kKindFigLines, serial);
      if (!page || index >= dam_Get_cnt_of_DataPH(page)) return;
      const QNFigRec& r = static_cast<const QNFigRec*>(DAM_GetPageData(page))[index];
      if (!Qualifies(r)) return;
      SilkCutTarget t = SilkCut_Target(page, index);
      if (fn(t)) ++cut;
    };
    if (newPages_) Sync();
    std::vector<std::pair<int16_t, int32_t>> order;
    if (LiteralWalk()) {
      for (const Page& p : pages_)
        for (int32_t i = 0; i < p.count; ++i) order.push_back({p.serial, i});
    } else {
      order = Reached(reach);
    }
    for (const auto& [serial, index] : order) visit(serial, index);
    return cut;
  }

 private:
  struct Page {
    int16_t serial;
    int32_t count;  // records taken in so far
    int ordinal;    // position among the figure-line pages
  };
  struct Entry {
    int16_t serial;
    int32_t index;
    uint32_t born;
    MinMaxRect box;
  };

  // The records taken in so far whose box meets the reach, in walk order.
  std::vector<std::pair<int16_t, int32_t>> Reached(const MinMaxRect& reach);
  template <typename Fn>
  void ForCells(const MinMaxRect& r, Fn fn);
  // Takes in the pages and records added since the last call.
  void Sync();
  // A piece stored: taken in at once on a known page; a new page waits for
  // the next Sync, which places it among the others.
  static void OnPiece(void* self, DataPH* page, int32_t index);
  void Add(int16_t serial, int32_t index, const QNFigRec& r);

  DDMContext* ctx_;
  int mode_;
  bool newPages_ = false;
  uint32_t born_ = 0;
  std::vector<Page> pages_;
  std::unordered_map<int16_t, int> slotOf_;
  std::vector<Entry> entries_;
  std::vector<int> ordinalOf_ = std::vector<int>(65536, -1);  // by page serial
  std::vector<uint32_t> wide_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> grid_;
};

}  // namespace silk_cut
