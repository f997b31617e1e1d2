// NOTES ON THE DESIGN
// (1) A mirror turns an arc's sense. The copy keeps the arc's kind and takes
//     the mirrored end as its start, so whatever is tied to "the first" or
//     "the second" end (the arc-taper marks of the record, the end of each
//     figure taper) changes sides with it.
// (2) A group lives in the work words; an element with the selection mark
//     and a work word of 0 is one the selectors have just marked, so every
//     way of selecting marks first and then stamps the group on those.
#include "editor/artwork/mirror_copy.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/editops/fig_taper_upkeep.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/parts/text_edit_flags.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_search.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_marked.h"

namespace {

// Angles are in thousandths of a degree, so a full turn of 360000 still fits the signed 24-bit
// angle field of a text's flags.
constexpr int32_t kFull = 360000, kHalf = 180000, kQuarter = 90000;
constexpr uint32_t kTextMirrored = 1u;
constexpr uint32_t kShown = kMarkSelected | kMarkHighlighted;

bool Inside(FmtXY p) { return WorkAreaCheckXY(p.x, p.y) != 0; }

CopyPointMap Map(const MirAxis& axis) {
  return [axis](FmtXY p) { return MirrorPoint(p.x, p.y, axis); };
}

// Exchanges two bits of a status word.
uint32_t SwapBits(uint32_t s, uint32_t a, uint32_t b) {
  // Both bits are read before either is cleared, so a word with both set keeps both, one with
  // neither stays so, and all other bits pass through.
  const bool hasA = s & a, hasB = s & b;
  return (s & ~(a | b)) | (hasA ? b : 0) | (hasB ? a : 0);
}

// A plane's work word: its outline head's.
int32_t& PlaneWork(DataPH* p) { return static_cast<PzbRec*>(DAM_GetPageData(p))[0].head.work; }

// The group on every element just marked (mark set, work word 0); their number.
int32_t Stamp(uint32_t mark, int32_t group, int viaOn, int lineOn, int textOn, int planeOn) {
  // Walks whole kinds, not just the last hits, so the work word test is what keeps earlier groups
  // apart. The group must not be 0, or its elements would still look unstamped to the next call.
  int32_t n = 0;
  auto stamp = [&](uint32_t status, int32_t& work) {
    if (!(status & mark) || work != 0) return;
    work = group;
    ++n;
  };
  if (viaOn)
    by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) { return stamp(r.status, r.work), true; });
  if (lineOn)
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) { return stamp(r.status, r.work), true; });
  if (textOn)
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) { return stamp(t.status, t.work), true; });
  // A plane's mark is in its page status but its group is in the page's first record, hence the
  // separate walk.
  if (planeOn)
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      stamp(dam_Get_status_of_DataPH(p), PlaneWork(p));
  return n;
}

// The four corners of a box given by two, as the box searches take them.
struct Box {
  FmtXY corners[4];
  Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { OppositeAnglePnt2BoxPnt(x1, y1, x2, y2, corners); }
};

// Every record a box walk finds (next(1) starts it, next(0) goes on, null
// ends it) that is in no group yet marked into the group; their number.
template <typename Next, typename InGroup>
int32_t MarkGroup(Next next, InGroup inGroup, uint32_t mark, int32_t group) {
  // With a group above 0, a record the walk meets twice is counted once: the first visit fills its
  // work word, and the second finds it in a group.
  int32_t n = 0;
  for (auto* r = next(1); r; r = next(0)) {
    if (inGroup(*r)) continue;
    r->status |= mark;
    r->work = group;
    ++n;
  }
  return n;
}

}  // namespace

MirAxis MirAxisFromLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Two equal points also end here and give a vertical axis.
  if (x1 == x2) return {x1, y1, true};
  if (y1 == y2) return {x1, y1, false};
  // The second point only picks the direction; a slanted line is never kept as one. From (0,0) to
  // (10,30), 10 < 30 gives the vertical axis x = 0. The differences are widened first, since two
  // far apart 32-bit values can overflow.
  return {x1, y1, std::llabs(int64_t{x1} - x2) < std::llabs(int64_t{y1} - y2)};
}

FmtXY MirrorPoint(int32_t x, int32_t y, const MirAxis& a) {
  // In 64 bits: a point mirrored far past the work area must read as outside,
  // not wrap round into it.
  auto mirror = [](int32_t at, int32_t v) {
    // With the axis at 100, 30 goes to 170. With the axis at 2000000000, -1000000000 would give
    // 5000000000 and is held at INT32_MAX.
    const int64_t m = 2 * int64_t{at} - v;
    return static_cast<int32_t>(m > INT32_MAX ? INT32_MAX : m < INT32_MIN ? INT32_MIN : m);
  };
  return a.vertical ? FmtXY{mirror(a.x, x), y} : FmtXY{x, mirror(a.y, y)};
}

int MirCopyVia(DDMContext* ctx, const QNFigRec& via, const MirAxis& axis) {
  return CopyViaMapped(ctx, via, Map(axis));
}

int MirCopyLine(DDMContext* ctx, int16_t level, const QNFigRec& line, const MirAxis& axis) {
  // Taken by value, so the taper step below still reads the source as it was, whatever storing the
  // copy does to the record behind the reference.
  const QNFigRec src = line;
  QNFigRec arcTurned = src;
  // A counter-clockwise arc from (10,0) to (0,10) about the origin, mirrored in x = 0, runs
  // counter-clockwise from (0,10) to (-10,0). Its start is the old end, so the two taper marks
  // trade places. A straight line keeps its end order and its marks.
  if (src.kind != kFigKindLine) arcTurned.status = SwapBits(src.status, kFigArcTaperAtStart, kFigArcTaperAtEnd);
  QNFigRec* stored = CopyLineMapped(level, arcTurned, Map(axis), true);
  if (!stored) return 0;
  // The unswapped source goes in, as the tapers' own end marks are swapped there. A 0 from here
  // comes after the line itself was stored, so the caller has a copy to undo.
  return MirCopyTapers(ctx, src, stored, level, axis);
}

int MirCopyTapers(DDMContext* ctx, const QNFigRec& source, QNFigRec* copy, int16_t level, const MirAxis& axis) {
  if (!copy) return 0;
  // Cleared before any return, so that even on a failure the copy does not name the source's taper
  // page.
  copy->taperPage = DAMPageNo{};
  if (source.taperPage == DAMPageNo{}) return 1;
  int32_t n = 0;
  void* page = drcLineTaperData(ctx, source, &n);
  if (!page) return 0;
  // The count comes from the page and must not run past the local array.
  n = std::min(n, kFigTaperSlots);
  FigTaperRec tapers[kFigTaperSlots];
  // The mirroring works on local copies, so the source's own tapers stay unchanged.
  for (int32_t i = 0; i < n; ++i) tapers[i] = *FigTaperPageRecord(page, i);
  auto mirror = [&](int32_t& x, int32_t& y) {
    const FmtXY p = MirrorPoint(x, y, axis);
    x = p.x, y = p.y;
  };
  for (int32_t i = 0; i < n; ++i) {
    FigTaperRec& t = tapers[i];
    t.level = level;
    t.status &= ~(kFigTaperSelected | kFigTaperHighlighted);
    mirror(t.ax, t.ay);
    mirror(t.bx, t.by);
    mirror(t.padX, t.padY);
    // Points a and b keep their order here, unlike the ends of an arc element, so the mirrored
    // curve has to change its sense instead. Only curved forms have their centre mirrored.
    if (t.lineForm != kFigTaperStraight) {
      t.lineForm = t.lineForm == kFigTaperArcCw ? kFigTaperArcCcw : kFigTaperArcCw;
      mirror(t.cx, t.cy);
    }
    if (copy->kind != kFigKindLine) t.status = SwapBits(t.status, kFigTaperAtFirst, kFigTaperAtSecond);
  }
  return DDM_Edit_FigTaperStoreOnCopy(ctx, EditSink_Members(), copy, tapers, n);
}

int MirCopyText(int16_t level, const TextRec& text, const MirAxis& axis) {
  TextRec c = text;
  const FmtXY o = MirrorPoint(text.x, text.y, axis);
  int32_t angle = static_cast<int32_t>(text.flags) >> 8;  // signed, upper 24 bits
  // Across a vertical axis an angle a becomes 360 - a degrees: 30000 gives 330000. Across a
  // horizontal one it becomes 180 - a: 30000 gives 150000, and 300000 gives -120000, which the
  // signed field can hold. The angles left out map onto themselves.
  if (axis.vertical) {
    if (angle != 0 && angle != kHalf) angle = kFull - angle;
  } else if (angle != kQuarter && angle != kQuarter * 3) {
    angle = kHalf - angle;
  }
  // Reached by negative angles: -120000 across a vertical axis gives 480000, brought back to
  // 120000.
  if (angle >= kFull) angle -= kFull;
  // The mirrored bit is toggled, not set, so a mirrored text copied again reads normally. The
  // other low flag bits are kept.
  c.flags = (static_cast<uint32_t>(angle) << 8) | ((text.flags & 0xFFu) ^ kTextMirrored);
  c.x = o.x, c.y = o.y;
  FmtXY k[4];
  // The corners are worked out afresh from the new angle, flags and origin, which must therefore
  // be set first.
  FNT_CalcArea(c.flags, c.x, c.y, c.width, c.height, &k[0], &k[1], &k[2], &k[3]);
  // The origin and all four corners must lie in the work area. Nothing is inserted before these
  // tests, so a refusal leaves nothing behind.
  if (!Inside(o)) return 0;
  for (int i = 0; i < 4; ++i) {
    if (!Inside(k[i])) return 0;
    c.corner[i].x = k[i].x, c.corner[i].y = k[i].y;
  }
  c.status = CopyStatus(text.status);
  // The copy belongs to no group, so taking back the source's group does not reach it.
  c.work = 0;
  return TextMarkKind::Insert(level, c) ? 1 : 0;
}

int MirCopyPlane(int16_t serial, const MirAxis& axis) { return CopyPlaneMapped(serial, Map(axis), true); }

int MirCopyAll(DDMContext* ctx, plat::Hwnd view, int viaOn, int lineOn, int textOn, int planeOn, const MirAxis& axis) {
  CopyKindOps ops;
  if (viaOn) ops.via = [&](const QNFigRec& r) { return MirCopyVia(ctx, r, axis); };
  if (lineOn) ops.line = [&](int16_t level, const QNFigRec& r) { return MirCopyLine(ctx, level, r, axis); };
  if (textOn) ops.text = [&](int16_t level, const TextRec& t) { return MirCopyText(level, t, axis); };
  if (planeOn) ops.plane = [&](int16_t serial) { return MirCopyPlane(serial, axis); };
  // A failure returns before the copies are released.
  if (CopyMarkedAll(ops) != 0) return -1;
  CopyMarkSetAll(ctx, view, 3);
  return 0;
}

int32_t MirSelBoxVia(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, int32_t group) {
  const Box box(x1, y1, x2, y2);
  return MarkGroup(
      [&](int first) { return PdvSearchLevel(ctx, first, 0, 0, kPdlTestBox, box.corners, nullptr); },
      [](const QNFigRec& v) { return v.work > 0; }, mark, group);
}

int32_t MirSelBoxLine(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark,
                      int32_t group) {
  const Box box(x1, y1, x2, y2);
  const PdlViewMapping m;
  PdlSearchArgs a{ctx, m.get(), 1, kPdlKindBoth, 0, kPdlHighlightAny, 0, 1, kPdlTestBox, box.corners, 0, nullptr};
  // A line counts as grouped only with both the mark and a work word, so a leftover work word on
  // an unmarked line does not keep it out. Vias and texts go by the work word alone.
  return MarkGroup(
      [&](int first) {
        // The same arguments serve the whole walk, so the start flag has to be renewed on each
        // call.
        a.first = first;
        return PDL_QnLineSearchAll(a);
      },
      [&](const QNFigRec& r) { return (r.status & mark) && r.work != 0; }, mark, group);
}

int32_t MirSelBoxText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, int32_t group) {
  const Box box(x1, y1, x2, y2);
  const PdlViewMapping m;
  return MarkGroup([&](int first) { return PdtSearch(m.get(), first, 0, 4, box.corners, nullptr); },
                   [](const TextRec& t) { return t.work > 0; }, mark, group);
}

int32_t MirSelBoxPlane(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mark, int32_t group) {
  const Box box(x1, y1, x2, y2);
  int32_t n = 0;
  for (DataPH* p = PzbCatchNextSameLayer(nullptr, 1, 0, kPzbWalkPolygon, box.corners); p;
       p = PzbCatchNextSameLayer(nullptr, 0, 0, kPzbWalkPolygon, box.corners)) {
    const uint32_t s = dam_Get_status_of_DataPH(p);
    // Held pages are passed over, whatever their mark. As with lines, a work word counts only
    // together with the mark.
    if ((s & kPlanePageHeld) || ((s & mark) && PlaneWork(p) != 0)) continue;
    dam_Set_status_of_DataPH(p, s | mark);
    PlaneWork(p) = group;
    ++n;
  }
  return n;
}

int MirSelPoint(DDMContext* ctx, int32_t x, int32_t y, int viaOn, int lineOn, int textOn, int planeOn,
                int32_t group) {
  if (viaOn)
    if (QNFigRec* v = PdvSearchAllLevels2(ctx, {x, y}, nullptr)) v->status |= kCopySelMark;
  if (lineOn)
    if (QNFigRec* r = PdlCatchLineAll(ctx, 0, kPdlKindBoth, {x, y}, 0, nullptr)) r->status |= kCopySelMark;
  if (textOn) PdtPickAnyMark(ctx, x, y, kCopySelMark);
  if (planeOn)
    if (DataPH* p = PzbCatch(ctx, x, y)) dam_Set_status_of_DataPH(p, dam_Get_status_of_DataPH(p) | kCopySelMark);
  // An element already in a group gains nothing from the marking above and is skipped by the
  // stamp, so a point that hits only such elements gives 0.
  return Stamp(kCopySelMark, group, viaOn, lineOn, textOn, planeOn) != 0;
}

int MirPolySelect(DDMContext* ctx, RubberList** list, int viaOn, int lineOn, int textOn, int planeOn, int32_t group) {
  // The counts are needed only for the call; the result comes from the stamp, so a polygon around
  // elements that are all grouped already gives 0.
  SelKindCounts counts{};
  CopyPolySelectAny(ctx, list, 1, viaOn, lineOn, textOn, planeOn, 0, counts);
  return Stamp(kCopySelMark, group, viaOn, lineOn, textOn, planeOn) != 0;
}

// The display bits go together with the selection mark, so nothing of the group stays shown as
// selected.
void MirUnselectGroupText(int32_t group) { by_flag::LetGoGroup<TextMarkKind>(group, kCopySelMark | kShown); }

void MirUnselectGroupLine(DDMContext* ctx, int32_t group) { PdlLetGoGroup(ctx, group, kCopySelMark | kShown); }

void MirUnselectGroupVia(int32_t group) { by_flag::LetGoGroup<FigViaKind>(group, kCopySelMark | kShown); }

// Planes have their own selected and highlighted bits, so kShown does not serve here.
void MirUnselectGroupPlane(int32_t group) { PzbLetGoGroup(group, kCopySelMark | kPzbSelected | kPzbHighlighted); }
