/*
 * Turns routed signal data into DDML lists: strings become lines and arcs, vias become via
 * records, rats become plain lines. The selection entry points walk the net groups of the first
 * selection group and hand each page to a page converter. For strings that is PageToDDML, which
 * passes each accepted string to StringToDDML, where StrOptions decides what the status word holds
 * and whether tapers move to the figure records. Appending may move a list, so builders return it
 * and callers must go on with the returned pointer. The point converters instead fill a caller's
 * block of up to three records.
 */
#include "core/nets/sig_lines.h"

#include <vector>

#include "core/base/geometry/corner.h"
#include "core/base/heap/heap.h"
#include "core/base/records/sig_point.h"
#include "core/db/figures/fig_taper.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/db/figures/line_list_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_data.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"
#include "platform/msgbox.h"

namespace {

// What a string builder writes besides the geometry.
enum class StrMode { Page, Taper, Taper2 };

// The defaults give a plain page conversion of every level. figGrp and sink belong together: once
// figGrp is set, StringToDDML dereferences sink without a test.
struct StrOptions {
  StrMode mode = StrMode::Page;
  int16_t levelKey = 0;
  bool zeroFlags = false;
  bool skipHidden = false;
  // The conversion into figure lines: no taper page on the records, and the
  // string tapers of figGrp (when given) move onto them as figure tapers.
  bool toFigure = false;
  NetGrpData* figGrp = nullptr;
  EditSink* sink = nullptr;  // told of the string tapers that go
};

FmtXY Pt(const SigPoint* p) { return FmtXY{p->x, p->y}; }

// 1 when a taper record of the point's taper page has the status bit.
bool PointTaperHas(DDMContext* ctx, const SigPoint* p, uint32_t bit) {
  if (p->taperPage == 0) return false;
  SigTaper tapers[kSigTaperSlots];
  const int32_t n = DDM_SigTaper_GetTaperData2(ctx, p, tapers);
  for (int32_t i = 0; i < n; ++i)
    if (tapers[i].status & bit) return true;
  return false;
}

// The arc that rounds a corner: the line into the corner ends at t1, the arc runs from t1 to t2,
// and the line out of it starts at t2.
struct Fillet {
  FmtXY centre, t1, t2;
  int16_t kind;
};

// The fillet of corner k, or false when it cannot be computed.
bool FilletAt(DDMContext* ctx, const void* s, int32_t k, Fillet* f) {
  const SigPoint* c = SigStringPoint(s, k);
  const FmtXY prev = SIG_GetPrevPoint(ctx, s, k), next = SIG_GetNextPoint(ctx, s, k);
  int side = 0;
  // The corner point itself is not on the drawn path; it is only the input, with its two
  // neighbours and its value as the radius.
  if (!calc_Fillet(c->x, c->y, prev.x, prev.y, next.x, next.y, c->value, &f->centre, &f->t1, &f->t2, &side, nullptr))
    return false;
  f->kind = side == 0 ? kFigKindArcCcw : kFigKindArcCw;
  return true;
}

// A deleted record still counts while it is held; page mode then marks its segments with
// kDdmlPending. With levelKey 3 a string on level 2 is refused, with levelKey 0 it is taken.
// Callers that have no level to test pass 0 for both.
bool Taken(uint32_t status, int16_t level, int16_t levelKey) {
  if ((status & kSigStsDeleted) && !(status & kSigStsHeld)) return false;
  return levelKey == 0 || level == levelKey;
}

// Moves the point's signal taper of the side onto the figure line *rec as a
// figure taper of the line's matching end (a taper at the segment's start sits
// at the line's first point). The removal is told to the sink; the new
// figure taper is announced with its line by whoever stores the line.
void MoveTaperToFigure(DDMContext* ctx, EditSink& sink, NetGrpData* grp, SigPoint* p, uint32_t side,
                       DDMLRec* rec) {
  // A point without a taper on this side leaves here, before anything is removed or told to the
  // sink.
  if (!DDM_SigTaper_GetTaperData(ctx, p, side)) return;
  SigTaper t{};
  // On any result but 1 the line stays without a figure taper and no deletion is reported.
  if (DDM_SigTaper_RemoveFromPoint(ctx, grp, p, side, &t) != 1) return;
  EditNote gone;
  gone.code = kPageCodeSigTaper, gone.elementNo = t.elementNo;
  sink.Deleted(gone);
  FigTaperRec f{};
  DDM_MakeFmtFigTaper(ctx, t.level, t.lineNo, t.setting1, t.setting2, kFigTaperStraight, t.farX, t.farY, t.padX,
                      t.padY, 0, 0, 0, t.halfLineWidth, t.cx, t.cy, t.halfPadWidth,
                      side == kTaperStsAtFirst ? kFigTaperAtFirst : kFigTaperAtSecond, &f);
  // Reads rec->level and writes the taper page into the record, so the level must be set
  // beforehand, which add() in StringToDDML does.
  DDM_RegistorFigTaper(ctx, &f, rec->level, &rec->fig.taperPage);
}

// Segments are described by their end: point k gives the piece that starts at point k - 1, so
// point 0 gives nothing by itself. A string of first point, line, fillet, line gives four records:
// one line for k = 1, a line and an arc for k = 2, and one line for k = 3. When an append fails,
// the list built so far is returned.
DDMLHead* StringToDDML(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, const void* s, const StrOptions& o) {
  const auto* head = static_cast<const SigStringData*>(s);
  const uint32_t sts = head->status;
  const int16_t level = head->level;
  const int32_t lineNo = head->lineNo, phNet = head->physNet;
  const int32_t lgNet = grp ? grp->netNo : -1;
  const int32_t used = StringUsedPoints(s);
  // Where page mode stores a taper page, it is that of the string's first point, whichever segment
  // the record describes.
  const DAMPageNo firstTaper = used > 0 ? SigStringPoint(s, 0)->taperPage : 0;
  const uint32_t strBits = sts & (kSigStsHidden | kSigStsInUse);
  auto add = [&](int32_t k) -> DDMLRec* {
    // The lambda holds list by reference, so a moved list is picked up here. A record pointer from
    // an earlier call must not be used after the next one.
    DDMLRec* rec = DDML_Append(ctx, &list);
    if (!rec) return nullptr;
    rec->level = level;
    if (o.mode == StrMode::Page) {
      rec->source = s;
      // The number comes from the segment's start point, so the line and the arc of one fillet
      // share it.
      rec->fig.elementNo = SigStringPoint(s, k - 1)->elementNo;
    }
    return rec;
  };
  for (int32_t k = 0; k < used; ++k) {
    const SigPoint* p = SigStringPoint(s, k);
    // Point 0 has no segment leading to it, and kinds that give no drawable piece are passed over;
    // a chamfer also beeps.
    if (k == 0 || (p->kind != kSigPointLine && p->kind != kSigPointArcCentre1 && p->kind != kSigPointArcCentre2 &&
                   p->kind != kSigPointFillet)) {
      if (p->kind == kSigPointChamfer) plat::MessageBeep(plat::MB_ICONEXCLAMATION);
      continue;
    }
    const SigPoint* start = SigStringPoint(s, k - 1);
    // The hidden mark is read from the start point, not from point k. In Taper mode the string's
    // own bit 0x2 drops every segment as well.
    if (o.skipHidden && ((start->marks & kSigPtMarkHidden) || (o.mode == StrMode::Taper && (strBits & 0x2))))
      continue;
    uint32_t flags = 0;
    if (o.mode == StrMode::Taper2) {
      // The status word is an index here, not flags: the segment from point 2 to point 3 stores 2.
      flags = uint32_t(k - 1);
    } else {
      // zeroFlags leaves out only the marks copied from the point; the pending and taper bits of
      // page mode are still added below.
      if (!o.zeroFlags) flags = start->marks;
      if (o.mode == StrMode::Taper) {
        flags |= strBits;
      } else {
        if (sts & kSigStsHeld) flags |= kDdmlPending;
        // A taper counts when either the point's mark or a record on its taper page says so. This
        // is read before MoveTaperToFigure takes the segment's tapers away, so the flags still
        // show them.
        if ((p->furtherMarks & kSigPtTaperOnEndingSeg) || PointTaperHas(ctx, p, kTaperStsAtSecond))
          flags |= kDdmlTaperAtEnd;
        if ((start->furtherMarks & kSigPtTaperOnStartingSeg) || PointTaperHas(ctx, start, kTaperStsAtFirst))
          flags |= kDdmlTaperAtStart;
      }
    }
    const DAMPageNo taperPage = o.toFigure ? MakeDAMPageNo(0, 0) : firstTaper;
    FmtXY from = SIG_GetPrevPoint(ctx, s, k);
    if (p->kind == kSigPointFillet) {
      Fillet f{};
      // A corner without a computable fillet gives no record at all, and the string goes on with
      // its next point.
      if (!FilletAt(ctx, s, k, &f)) continue;
      DDMLRec* rec = add(k);
      if (!rec) return list;
      DdmlSetLine(rec, lineNo, phNet, lgNet, from, f.t1);
      rec->fig.status = flags;
      // The taper is moved before the second add(), because that append may move the list and
      // leave rec pointing at old memory.
      if (o.figGrp)
        MoveTaperToFigure(ctx, *o.sink, o.figGrp, SigStringPoint(const_cast<void*>(s), k - 1), kTaperStsAtFirst, rec);
      if (!(rec = add(k))) return list;
      DdmlSetArc(rec, f.kind, lineNo, phNet, lgNet, f.t1, f.t2, f.centre, p->value);
      // In page mode the point's marks, pending and taper bits stay on the line into the corner
      // and the arc has only kDdmlFilletArc. The other modes repeat the flags, so in Taper2 both
      // pieces name the same start point.
      rec->fig.status = o.mode == StrMode::Page ? kDdmlFilletArc : flags;
      if (o.mode == StrMode::Page) rec->fig.taperPage = taperPage;
      continue;
    }
    DDMLRec* rec = add(k);
    if (!rec) return list;
    if (p->kind == kSigPointLine) {
      DdmlSetLine(rec, lineNo, phNet, lgNet, from, Pt(p));
    } else {
      // For an arc, p is the centre and the arc ends at the point after it. When the centre is the
      // last used point, the centre itself serves as the end.
      const FmtXY to = k + 1 < used ? Pt(SigStringPoint(s, k + 1)) : Pt(p);
      DdmlSetArc(rec, p->kind == kSigPointArcCentre1 ? kFigKindArcCw : kFigKindArcCcw, lineNo, phNet, lgNet, from,
                 to, Pt(p), p->value);
    }
    rec->fig.status = flags;
    if (o.mode == StrMode::Page) rec->fig.taperPage = taperPage;
    // Must follow the assignment of taperPage above: the move writes the new figure taper page
    // into the record, and the opposite order would overwrite it with the empty page. Arcs are
    // left out, so tapers at their ends stay on the signal points.
    if (o.figGrp && p->kind == kSigPointLine) {
      void* str = const_cast<void*>(s);
      MoveTaperToFigure(ctx, *o.sink, o.figGrp, SigStringPoint(str, k - 1), kTaperStsAtFirst, rec);
      MoveTaperToFigure(ctx, *o.sink, o.figGrp, SigStringPoint(str, k), kTaperStsAtSecond, rec);
    }
  }
  return list;
}

DDMLHead* PageToDDML(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* page, const StrOptions& o) {
  if (!ctx || !page) return list;
  for (int32_t n = 0;; ++n) {
    void* s = DDM_GetSigStringData(ctx, page, n);
    // The first missing slot or record of another kind ends the page, whereas a string refused by
    // Taken is only skipped.
    if (!s || static_cast<SigStringData*>(s)->kind != kSigKindString) break;
    const auto* head = static_cast<const SigStringData*>(s);
    if (!Taken(head->status, head->level, o.levelKey)) continue;
    list = StringToDDML(ctx, list, grp, s, o);
  }
  return list;
}

// Calls each(group, page data) for every data page of the page code in every
// net group the selection's first group names.
template <typename Each>
void ForSelectedPages(DDMContext* ctx, SelectObj* sel, uint32_t pageCode, bool skipLocked, Each each) {
  if (!ctx || !sel || sel->grpNum < 1 || !sel->grp[0]) return;
  const SelectGrp* g = sel->grp[0];
  for (int32_t i = 0; i < g->count; ++i) {
    auto* grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, g->data[i].pageNo));
    // A selection entry that does not lead to a net group page is passed over and the walk goes
    // on.
    if (!grp || DAM_GetPageCode(grp) != kPageCodeNetGroup) continue;
    if (skipLocked && (grp->status & kNetGrpLocked)) continue;
    // Runs over the whole list room rather than the group's count, and slots that give no page of
    // this code are skipped.
    for (int32_t j = 0; j < NetGrpListRoom(grp); ++j)
      if (void* page = NetGrpDataPage(ctx, grp, j, pageCode)) each(grp, page);
  }
}

// The list, or null (freed) when it holds nothing.
DDMLHead* DropEmpty(DDMContext* ctx, DDMLHead* list) {
  if (!list || list->count != 0) return list;
  MemFree(ctx->owner, list, "DDM_SigToDDML");
  return nullptr;
}

DDMLHead* SelToDDML(DDMContext* ctx, SelectObj* sel, int16_t level, int zeroFlags, bool skipLocked) {
  DDMLHead* list = nullptr;
  StrOptions o;
  o.levelKey = level;
  o.zeroFlags = zeroFlags != 0;
  ForSelectedPages(ctx, sel, kPageCodeSigString, skipLocked,
                   [&](const NetGrpData* grp, void* page) { list = PageToDDML(ctx, list, grp, page, o); });
  return DropEmpty(ctx, list);
}

void SetVia(DDMLRec* rec, const SigVia* v, uint32_t status, int32_t phNet, int32_t lgNet) {
  DdmlSetVia(rec, status, v->viaNo, FmtXY{v->x, v->y}, phNet, lgNet);
}

// Appends one element for each live fixed record of kind 'kind' on a signal
// page (vias, rats), up to the page's count or the first slot of another
// kind; fill sets the element from the record.
template <typename Rec, typename Fill>
DDMLHead* FixedPageToDDML(DDMContext* ctx, DDMLHead* list, void* page, int32_t recBytes, uint16_t kind, Fill fill) {
  // Returns the caller's list unchanged, so a missing page in a series does not lose what was
  // collected before it.
  if (!ctx || !page) return list;
  const int32_t count = SigPageCount(ctx, page);
  for (int32_t i = 0; i < count; ++i) {
    const auto* r = static_cast<const Rec*>(SigFixedSlot(page, recBytes, i));
    if (!r || r->kind != kind) break;
    // With level and key both 0 only the deleted and held bits decide.
    if (!Taken(r->status, 0, 0)) continue;
    DDMLRec* rec = DDML_Append(ctx, &list);
    if (!rec) break;
    fill(rec, r);
    // Points at the record inside the signal page, not at a copy, so it is good only while that
    // page stays in place.
    rec->source = r;
  }
  return list;
}

DDMLHead* ViaPage(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* page, bool copyStatus) {
  return FixedPageToDDML<SigVia>(ctx, list, page, kSigViaBytes, kSigKindVia, [&](DDMLRec* rec, const SigVia* v) {
    SetVia(rec, v, copyStatus ? v->status : 0, v->physNet, grp ? grp->netNo : -1);
  });
}

DDMLHead* SelToDDMV(DDMContext* ctx, SelectObj* sel, bool skipLocked, bool copyStatus) {
  DDMLHead* list = nullptr;
  // The list begins as null and the first append creates it, so a selection without vias gives
  // null.
  ForSelectedPages(ctx, sel, kPageCodeSigVia, skipLocked,
                   [&](const NetGrpData* grp, void* page) { list = ViaPage(ctx, list, grp, page, copyStatus); });
  return list;
}

}  // namespace

DDMLHead* DDM_SigToDDML(DDMContext* ctx, SelectObj* sel, int16_t level, int zeroFlags) {
  return SelToDDML(ctx, sel, level, zeroFlags, false);
}
DDMLHead* DDM_SigToDDML_NotLock(DDMContext* ctx, SelectObj* sel, int16_t level, int zeroFlags) {
  return SelToDDML(ctx, sel, level, zeroFlags, true);
}

// Each page is looked up once and then converted once for each level. For levels {1, 3}, a string
// on level 3 is refused for lists[0] and appended to lists[1]. A level given twice fills two
// separate lists, and a count of 0 or less touches none.
void DDM_SigToDDMLLevels(DDMContext* ctx, SelectObj* sel, const int16_t* levels, int count, int zeroFlags,
                         DDMLHead** lists) {
  std::vector<StrOptions> options(size_t(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    // The caller's array may hold anything on entry; PageToDDML would otherwise append to whatever
    // pointer it found there.
    lists[i] = nullptr;
    options[size_t(i)].levelKey = levels[i];
    options[size_t(i)].zeroFlags = zeroFlags != 0;
  }
  // A walk of the nets per level looked every page up once per level.
  ForSelectedPages(ctx, sel, kPageCodeSigString, false, [&](const NetGrpData* grp, void* page) {
    for (int i = 0; i < count; ++i) lists[i] = PageToDDML(ctx, lists[i], grp, page, options[size_t(i)]);
  });
  for (int i = 0; i < count; ++i) lists[i] = DropEmpty(ctx, lists[i]);
}

DDMLHead* DDM_SigPageToDDML_Sub(DDMContext* ctx, int16_t level, DDMLHead* list, const NetGrpData* grp, void* page,
                                int zeroFlags, int skip) {
  StrOptions o;
  o.levelKey = level;
  o.zeroFlags = zeroFlags != 0;
  o.skipHidden = skip != 0;
  return PageToDDML(ctx, list, grp, page, o);
}
DDMLHead* DDM_SigPageToDDML(DDMContext* ctx, int16_t level, DDMLHead* list, const NetGrpData* grp, void* page,
                            int zeroFlags) {
  return DDM_SigPageToDDML_Sub(ctx, level, list, grp, page, zeroFlags, 0);
}
// Changes the page it reads when grp is given: the tapers are taken off the signal points, so a
// second conversion of the same page no longer finds them.
DDMLHead* DDM_FigPageToDDML(DDMContext* ctx, EditSink& sink, int16_t level, DDMLHead* list, NetGrpData* grp,
                            void* page) {
  StrOptions o;
  o.levelKey = level;
  o.toFigure = true;
  o.figGrp = grp;
  o.sink = &sink;
  return PageToDDML(ctx, list, grp, page, o);
}
DDMLHead* DDM_SigStrToDDML_Filtered(DDMContext* ctx, int16_t level, DDMLHead* list, const NetGrpData* grp, void* page) {
  return DDM_SigPageToDDML_Sub(ctx, level, list, grp, page, 0, 1);
}

DDMLHead* DDM_SigStrToDDML_Taper(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* string, int skip) {
  // Tests only the deleted and held bits, since the caller has already picked the string; a
  // refused string leaves the list as it was.
  if (!string || !Taken(static_cast<SigStringData*>(string)->status, 0, 0)) return list;
  StrOptions o;
  o.mode = StrMode::Taper;
  o.skipHidden = skip != 0;
  return StringToDDML(ctx, list, grp, string, o);
}
DDMLHead* DDM_SigStrToDDML_Taper2(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* string, int skip) {
  if (!string || !Taken(static_cast<SigStringData*>(string)->status, 0, 0)) return list;
  StrOptions o;
  o.mode = StrMode::Taper2;
  // In this mode skip looks only at the mark of each segment's start point; the string's own
  // hidden bit is tested in Taper mode alone.
  o.skipHidden = skip != 0;
  return StringToDDML(ctx, list, grp, string, o);
}

namespace {

// A point-converter record: the point's marks, the string's level and table.
DDMLRec* BlockAdd(DDMLBlock<3>* out, const void* s, const SigPoint* p) {
  // Does not check for room. Callers reset count to 0 first and add at most three records, which
  // is what the block holds.
  DDMLRec* rec = &out->recs[out->head.count++];
  *rec = DDMLRec{};
  rec->level = static_cast<const SigStringData*>(s)->level;
  rec->fig.status = p->marks;
  return rec;
}
void BlockLine(DDMLBlock<3>* out, const void* s, const SigPoint* p, int32_t lgNet, FmtXY a, FmtXY b) {
  DDMLRec* rec = BlockAdd(out, s, p);
  // Saved and put back around the setter, so the point's marks end up in the record whatever the
  // setter writes there.
  const uint32_t status = rec->fig.status;
  DdmlSetLine(rec, static_cast<const SigStringData*>(s)->lineNo, -1, lgNet, a, b);
  rec->fig.status = status;
}
void BlockArc(DDMLBlock<3>* out, const void* s, const SigPoint* p, int32_t lgNet, const Fillet& f) {
  DDMLRec* rec = BlockAdd(out, s, p);
  const uint32_t status = rec->fig.status;
  DdmlSetArc(rec, f.kind, static_cast<const SigStringData*>(s)->lineNo, -1, lgNet, f.t1, f.t2, f.centre, p->value);
  rec->fig.status = status;
}

}  // namespace

int DDM_SigPointToDDML(DDMContext* ctx, const void* string, int32_t index, DDMLBlock<3>* out, int32_t lgNet) {
  // An index outside the used points counts as nothing to draw, not as a failure, so the result is
  // 1 and the block keeps its old contents.
  if (!string || !out || index < 0 || index >= StringUsedPoints(string)) return 1;
  const SigPoint* p = SigStringPoint(string, index);
  if (SigPointIsStraight(p->kind)) {
    out->head.count = 0;
    BlockLine(out, string, p, lgNet, Pt(p), SIG_GetNextPoint(ctx, string, index));
  } else if (p->kind == kSigPointFillet) {
    Fillet f{};
    // Returns before count is reset, so after a 0 the block still holds what it held before and
    // must not be drawn as this point's piece.
    if (!FilletAt(ctx, string, index, &f)) return 0;
    out->head.count = 0;
    BlockLine(out, string, p, lgNet, SIG_GetPrevPoint(ctx, string, index), f.t1);
    BlockArc(out, string, p, lgNet, f);
    BlockLine(out, string, p, lgNet, f.t2, SIG_GetNextPoint(ctx, string, index));
  } else {
    return 1;
  }
  // Capacity follows count, so the block reads as a full list with no spare slots.
  out->head.capacity = out->head.count;
  return 1;
}

// Splits a chain so that a straight point also covers the rounding of a fillet that follows it.
// For first point, fillet, line, index 0 gives the line to t1 and the arc, and index 1 gives the
// remaining straight part, written from the next point back to t2. A straight point followed by a
// line point gives one line; a last straight point gives nothing and leaves the block untouched.
int DDM_SigPointToDDML_Prev(DDMContext* ctx, const void* string, int32_t index, DDMLBlock<3>* out, int32_t lgNet) {
  const int32_t used = string ? StringUsedPoints(string) : 0;
  if (!out || index < 0 || index >= used) return 1;
  const SigPoint* p = SigStringPoint(string, index);
  const SigPoint* next = index + 1 < used ? SigStringPoint(string, index + 1) : nullptr;
  if (SigPointIsStraight(p->kind) && next && next->kind == kSigPointFillet) {
    Fillet f{};
    if (!FilletAt(ctx, string, index + 1, &f)) return 0;
    out->head.count = 0;
    BlockLine(out, string, p, lgNet, Pt(p), f.t1);
    BlockArc(out, string, p, lgNet, f);
  } else if (SigPointIsStraight(p->kind) && next && next->kind == kSigPointLine) {
    out->head.count = 0;
    BlockLine(out, string, p, lgNet, Pt(p), Pt(next));
  } else if (p->kind == kSigPointFillet) {
    Fillet f{};
    if (!FilletAt(ctx, string, index, &f)) return 0;
    out->head.count = 0;
    BlockLine(out, string, p, lgNet, SIG_GetNextPoint(ctx, string, index), f.t2);
  } else {
    return 1;
  }
  out->head.capacity = out->head.count;
  return 1;
}

DDMLHead* DDM_SigToDDMV(DDMContext* ctx, SelectObj* sel) { return SelToDDMV(ctx, sel, false, false); }
DDMLHead* DDM_SigToDDMV_NotLock(DDMContext* ctx, SelectObj* sel) { return SelToDDMV(ctx, sel, true, false); }
DDMLHead* DDM_SigToDDMV2(DDMContext* ctx, SelectObj* sel) { return SelToDDMV(ctx, sel, false, true); }
DDMLHead* DDM_SigViaPageToDDMV(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* page) {
  return ViaPage(ctx, list, grp, page, false);
}

// The deleted bit is not tested, so callers must choose which vias to pass; 0 means only that via
// or out was null.
int DDM_SigViaToDDMV_Rec(DDMContext*, const void* via, DDMLBlock<1>* out) {
  if (!via || !out) return 0;
  const auto* v = static_cast<const SigVia*>(via);
  out->recs[0] = DDMLRec{};
  SetVia(&out->recs[0], v, v->status, -1, -1);
  out->head.capacity = out->head.count = 1;
  return 1;
}

DDMLHead* DDM_SigPageToDDML_Lines(DDMContext* ctx, DDMLHead* list, const NetGrpData* grp, void* page) {
  return FixedPageToDDML<Rats>(ctx, list, page, kRatsBytes, kSigKindRats, [&](DDMLRec* rec, const Rats* r) {
    rec->level = r->level;
    DdmlSetLine(rec, r->lineNo, -1, grp ? grp->netNo : -1, FmtXY{r->x1, r->y1}, FmtXY{r->x2, r->y2});
    // Set after DdmlSetLine and as the whole word, so none of the rats' own status bits reach the
    // line.
    rec->fig.status = kDdmlFromRats;
  });
}
