// The text searches and the selection engine's text markers.
//
// A search walks the text pages from the design's shared search position to
// the end and then once more from the first page; it stops at its series'
// start mark. Positions are {page number, index}: text pages are never
// re-sized (a full page gets a new one), but a position may outlive a page,
// and an unknown page number starts again at the first page. A search with
// a design box takes the records that may meet it from the picks' index of
// the text pages (core/select/kind_pick_index.h); empty texts not yet
// marked deleted are in its every answer, so the walk marks them as before.
#include "editor/parts/text_search.h"

#include <algorithm>
#include <span>

#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/display/transform_context.h"
#include "core/select/kind_pick_index.h"
#include "core/tables/level_table.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_search.h"
#include "editor/parts/part_search.h"
#include "editor/parts/text_kind_marks.h"

namespace {

enum class Kind { Editable, Any, Level };

struct Mark {
  DAMPageNo page = 0;
  int32_t index = 0;
};
Mark g_start[3];
EnvSearchCursor g_spareCursor;  // without an environment table

EnvSearchCursor& Cursor() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  EnvSearchCursor* c = env ? ENV_GetPdtSearchPointer(env) : nullptr;
  return c ? *c : g_spareCursor;
}

DataPH* PageByNo(DAMPageNo no) {
  if (!no) return nullptr;
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0))
    if (p->pageNo == no) return p;
  return nullptr;
}

bool LevelPasses(Kind kind, DataPH* levels, int16_t pageLevel, int16_t filter) {
  if (pageLevel == 0 || (filter && pageLevel != filter)) return false;
  if (kind == Kind::Level || !levels) return true;
  if (TLV_Get_DispSts(levels, pageLevel) & kLevDispHidden) return false;
  return kind != Kind::Editable || !TLV_CheckLevelLock(levels, pageLevel);
}

// Design units a few pixels make, for the quick rejection before the pixel test.
int64_t Slack(const DisplaySC* sc) {
  if (!sc) return 1;
  const FmtXY a = DSP_LPtoDPz(sc, 0, 0), b = DSP_LPtoDPz(sc, 1000000, 1000000);
  const int64_t px = std::max<int64_t>(std::min(std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y)), 1);
  return 4 * 1000000 / px + 4;
}

struct Probe {
  PartProbe pixels;
  bool bounded = false;  // reject by the design box below
  int64_t minx = 0, miny = 0, maxx = 0, maxy = 0;
};

Probe MakeProbe(const DisplaySC* sc, int32_t n, const FmtXY* pts) {
  Probe p{PdpSymProbe(sc, n, pts)};
  if (p.pixels.n <= 0) return p;
  const int64_t slack = Slack(sc);
  p.bounded = true;
  p.minx = p.maxx = pts[0].x, p.miny = p.maxy = pts[0].y;
  for (int32_t i = 1; i < n; ++i) {
    p.minx = std::min<int64_t>(p.minx, pts[i].x), p.maxx = std::max<int64_t>(p.maxx, pts[i].x);
    p.miny = std::min<int64_t>(p.miny, pts[i].y), p.maxy = std::max<int64_t>(p.maxy, pts[i].y);
  }
  p.minx -= slack, p.miny -= slack, p.maxx += slack, p.maxy += slack;
  return p;
}

bool Hits(const Probe& probe, const TextRec& t) {
  if (probe.bounded) {
    int64_t minx = t.corner[0].x, maxx = minx, miny = t.corner[0].y, maxy = miny;
    for (const TextCorner& c : t.corner) {
      minx = std::min<int64_t>(minx, c.x), maxx = std::max<int64_t>(maxx, c.x);
      miny = std::min<int64_t>(miny, c.y), maxy = std::max<int64_t>(maxy, c.y);
    }
    if (maxx < probe.minx || minx > probe.maxx || maxy < probe.miny || miny > probe.maxy) return false;
  }
  // The outline walked round: the origin, the far base, the far top, the top of the origin edge.
  const int32_t quad[8] = {t.corner[1].x, t.corner[1].y, t.corner[3].x, t.corner[3].y,
                           t.corner[2].x, t.corner[2].y, t.corner[0].x, t.corner[0].y};
  return PdpSymProbeHits(probe.pixels, quad);
}

// The box of a text's corners for the picks' index; none for an empty
// text not yet marked deleted, which every walk must come to.
bool IndexBox(const DataPH* page, int32_t i, int64_t box[4]) {
  const TextRec& t = static_cast<const TextRec*>(DAM_GetPageData(page))[i];
  if (t.count <= 0 && !(t.status & kTextDeleted)) return false;
  box[0] = box[2] = t.corner[0].x, box[1] = box[3] = t.corner[0].y;
  for (const TextCorner& c : t.corner) {
    box[0] = std::min<int64_t>(box[0], c.x), box[2] = std::max<int64_t>(box[2], c.x);
    box[1] = std::min<int64_t>(box[1], c.y), box[3] = std::max<int64_t>(box[3], c.y);
  }
  return true;
}

TextRec* Search(Kind kind, const DisplaySC* sc, int newSeries, int16_t filter, int32_t n, const FmtXY* pts,
                DataPH** outPage) {
  Mark& start = g_start[int(kind)];
  if (newSeries) start = Mark{};
  EnvSearchCursor& cursor = Cursor();
  DataPH* from = PageByNo(cursor.page);
  int32_t index = from ? cursor.index + 1 : 0;
  if (!from) from = dam_NextPage(nullptr, kKindTexts, 0, 0);
  const Probe probe = MakeProbe(sc, n, pts);
  DataPH* levels = TLV_Get_TlvClass();
  const bool clearsEmpty = kind != Kind::Any;
  KindPickHits hits;
  const int64_t q[4] = {probe.minx, probe.miny, probe.maxx, probe.maxy};
  const bool indexed = probe.bounded && KindPickRecords(kKindTexts, IndexBox, q, &hits);
  for (int walk = 0; walk < 2; ++walk) {
    for (DataPH* p = walk ? dam_NextPage(nullptr, kKindTexts, 0, 0) : from; p;
         p = dam_NextPage(p, kKindTexts, 0, 0), index = 0) {
      const int16_t pageLevel = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
      if (!LevelPasses(kind, levels, pageLevel, filter)) continue;
      auto* recs = static_cast<TextRec*>(DAM_GetPageData(p));
      const int32_t count = dam_Get_cnt_of_DataPH(p);
      std::span<const int32_t> near;
      const bool byIndex = indexed && hits.Of(p, &near);
      const int32_t stop = start.page && start.page == p->pageNo ? start.index : -1;
      for (int32_t i = index; i < count; ++i) {
        if (byIndex && (i = KindPickHits::Next(near, i, stop, count)) >= count) break;
        if (stop == i) return nullptr;
        TextRec& t = recs[i];
        if (clearsEmpty && t.count <= 0 && !(t.status & kTextDeleted)) {
          t.status |= kTextDeleted;
          TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeTextPage, 0, pageLevel, t.elementNo, 0, 0, 0, 0,
                          nullptr);
        }
        if (t.status & (kTextDeleted | kTextInUse | kTextHeld)) continue;
        if (!Hits(probe, t)) continue;
        if (outPage) *outPage = p;
        if (newSeries) start = Mark{p->pageNo, i};
        cursor = EnvSearchCursor{p->pageNo, i};
        return &t;
      }
    }
    index = 0;
  }
  return nullptr;
}

bool Admitted(DDMContext* ctx, int16_t level, const TextRec& t, int locks) {
  return !(t.status & (kTextDeleted | kMarkSelected | kMarkHighlighted)) && PdlLevelOpen(ctx, level, locks);
}

}  // namespace

TextRec* PdtSearchEditable(const DisplaySC* sc, int newSeries, int16_t level, int32_t n, const FmtXY* pts,
                           DataPH** outPage) {
  return Search(Kind::Editable, sc, newSeries, level, n, pts, outPage);
}
TextRec* PdtSearch(const DisplaySC* sc, int newSeries, int16_t level, int32_t n, const FmtXY* pts, DataPH** outPage) {
  return Search(Kind::Any, sc, newSeries, level, n, pts, outPage);
}
TextRec* PdtSearchLevel(const DisplaySC* sc, int newSeries, int16_t level, int32_t n, const FmtXY* pts,
                        DataPH** outPage) {
  return Search(Kind::Level, sc, newSeries, level, n, pts, outPage);
}

void PdtSearchResetMarks() {
  for (Mark& m : g_start) m = Mark{};
  g_spareCursor = EnvSearchCursor{};
}

void PdtFrame(const TextRec& t, FmtXY out[5]) {
  // The corners are stored (0, h), (0, 0), (w, h), (w, 0): walk them round.
  const int order[5] = {0, 1, 3, 2, 0};
  for (int i = 0; i < 5; ++i) out[i] = {t.corner[order[i]].x, t.corner[order[i]].y};
}

by_flag::Found PdtPickMark(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark, int locks) {
  const by_flag::Found f = by_flag::FindFirst<TextMarkKind>([&](int16_t level, const TextRec& t) {
    FmtXY frame[5];
    PdtFrame(t, frame);
    return Admitted(ctx, level, t, locks) && PolygonHitPoints(x, y, frame, 5);
  });
  if (TextRec* t = by_flag::RecordAt<TextMarkKind>(f)) t->status |= mark;
  return f;
}

int32_t PdtBoxMarkSel(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks) {
  return by_flag::MarkWhere<TextMarkKind>(mark, [&](int16_t level, const TextRec& t) {
    if (!Admitted(ctx, level, t, locks)) return false;
    for (const TextCorner& c : t.corner)
      if (c.x < box.minx || c.x > box.maxx || c.y < box.miny || c.y > box.maxy) return false;
    return true;
  });
}
