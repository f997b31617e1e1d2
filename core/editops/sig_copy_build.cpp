// Building and registering one chain copy.
//
// NOTES ON THE DESIGN
//
// (1) Every copied segment becomes a two-point string of its own (first point
//     273, second 274); fillet corners of the source are not carried over.
// (2) Every new record takes its element numbers before it is stored and is
//     reported right after; a string takes one number for itself and one per
//     point, in point order.
// (3) A figure line's tapers are reported with the first extra value 1 for
//     its first taper only: receivers empty the line's taper link on 1, so a
//     second 1 would orphan the first taper on the other members.
// (4) A string or via that cannot be stored, or stored but not entered in the
//     copy's lists, leaves nothing behind: the tapers made for it are taken
//     out again and the record marked deleted, each reported, so the copy's
//     operation back (which knows only the lists) leaves the design as it
//     was.
#include "core/editops/sig_copy_build.h"

#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/sig_copy_catch.h"
#include "core/editops/sig_copy_common.h"
#include "core/editops/sig_copy_place.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"

namespace {


// Copies one chain of traces and vias in two stages that meet in the SigCopyNewData the caller
// passes. DDM_SigLineCopy_BuildCopy works out the moved ends and the net, decides which segments
// to leave out and appends strings and vias to that data without storing them.
// DDM_SigLineCopy_RegistCopy then stores them as signal records or as figure records. On the
// signal path each stored record is reported to the other members and entered in the caller's
// lists, from which the copy is later taken back, so storing, reporting and listing must stay in
// that order.
int32_t EntryNet(DDMContext* ctx, const SelectObj* list) {
  int32_t net = -1, word = -1;
  char name[32], name2[32];
  DDM_NetSelDataNetno(ctx, list, 0, 0, &net, &word, name, name2);
  return net;
}

// Returns the first of count numbers in a row; the callers count up from it themselves. It is 0 if
// the request writes nothing.
int32_t NewElementNos(int32_t count) {
  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, count);
  return first;
}

void Report(int op, uint32_t code, int32_t subMode, int32_t level, int32_t elementNo, int32_t value1, int32_t bytes,
            const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), op, code, subMode, level, elementNo, value1, 0, 0, bytes, payload);
}

// A two-point string from the segment's stored points, moved.
bool MakeString(DDMContext* ctx, const SigStringData& source, const SigPoint& a, const SigPoint& b, FmtXY offset,
                int32_t k, int32_t net, SigCopyNewData* data) {
  // The points are taken by value, so the source string stays as it is. Only position and kind
  // change here: with offset (100, 0) and k = 3, a point at (50, 20) goes to (350, 20).
  SigPoint pts[2] = {a, b};
  for (SigPoint& p : pts) {
    const FmtXY m = SigCopyMoved({p.x, p.y}, offset, k);
    p.x = m.x, p.y = m.y;
  }
  pts[0].kind = kSigPointFirst;
  pts[1].kind = kSigPointLine;
  SigCopyNewString ns;
  ns.record.assign(size_t(SigStringBytes(2)), 0);
  if (!DDM_MakeFmtSigLine2(ctx, source.lineNo, source.level, -1, 0, 2, 2, pts, ns.record.data())) return false;
  ns.net = net;
  data->strings.push_back(std::move(ns));
  return true;
}

// The name belongs to the net group and is not copied; a net without a group gives an empty name
// rather than null.
const char* NetName(DDMContext* ctx, int32_t net) {
  const NetGrpData* grp = NetGrpFind(ctx, net);
  return grp ? grp->netName : "";
}

// Copies the point's taper of the side to the new point j of the string (its
// far point the neighbour n); registered into the one new taper page *field.
bool CopyTaper(plat::Hwnd owner, DDMContext* ctx, int32_t net, const SigPoint& p, uint32_t side, FmtXY far,
               DAMPageNo* field) {
  const SigTaper* source = DDM_SigTaper_GetTaperData(ctx, &p, side);
  // A side without a taper counts as success and leaves *field alone; false is kept for a taper
  // that exists but could not be stored.
  if (!source) return true;
  SigTaper t = *source;
  // The copy must not inherit a hidden or in-use state the source taper happens to be in at the
  // moment.
  t.status &= ~(kSigStsHidden | kSigStsInUse);
  t.farX = far.x, t.farY = far.y;
  t.padX = t.cx = p.x;
  t.padY = t.cy = p.y;
  t.elementNo = NewElementNos(1);
  // The page word is passed in and out, so a point's second taper joins the page that its first
  // one opened.
  auto* stored = static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, net, field));
  if (!stored) return false;
  Report(kTzmcRegister, kPageCodeSigTaper, 0, net, t.elementNo, 0, kSigTaperBytes, stored);
  DDM_DspNetGrpData(ctx, owner, stored, 0, 0, net);
  return true;
}

// Takes out again the tapers registered for points 0..last of a new string
// that could not be stored (note 4), reporting each.
void DropNewTapers(plat::Hwnd owner, DDMContext* ctx, int32_t net, SigStringData* s, int32_t last) {
  // Points after last must stay out of this loop: their page words have not been replaced yet, and
  // removing through them would not touch the new tapers.
  for (int32_t j = 0; j <= last; ++j) {
    SigPoint* p = SigStringPoint(s, j);
    NetGrpData* grp = NetGrpFind(ctx, net);
    SigTaper taken[2]{};
    // A point without a taper page, or a net without a group, counts as zero removed tapers. The
    // array has one place for each side of the point, hence the bound of two below.
    const int32_t n = p->taperPage && grp ? DDM_SigTaper_RemoveFromPoint(ctx, grp, p, kTaperStsBothSides, taken) : 0;
    for (int32_t t = 0; t < n && t < 2; ++t) {
      Report(kTzmcDelete, kPageCodeSigTaper, 0, net, taken[t].elementNo, 0, kSigTaperBytes, &taken[t]);
      taken[t].status |= kSigStsHidden;
      DDM_DspNetGrpData(ctx, owner, &taken[t], 0, 0, net);
    }
    // Cleared so that the record no longer refers to tapers that are gone.
    p->taperPage = 0;
  }
}

// Makes the tapers first, then takes the element numbers, stores the string and lists it. The
// tapers come before the string because each point must carry its final taper page when the record
// is stored. Each failure after the first taper has to undo what was made up to then.
bool RegistString(plat::Hwnd owner, DDMContext* ctx, int32_t net, SigCopyNewString& ns, SelectObj** list) {
  SigStringData* s = ns.head();
  const int32_t used = s->used;
  for (int32_t j = 0; j < used; ++j) {
    SigPoint* p = SigStringPoint(s, j);
    if (DDM_GetDefViaUse(ctx)) DDM_SigTmpLine_DefViaViaNoUpdate_Level(ctx, owner, net, s->level, p->x, p->y);
    DDM_DspNetGrpData(ctx, owner, s, j, 0, net);
    DAMPageNo page{};
    bool ok = true;
    // Each point looks towards its neighbours. In a two-point string, point 0 copies only the
    // at-first taper with point 1 as its far end, and point 1 only the at-second taper with point
    // 0 as its far end.
    if (j + 1 < used) {
      const SigPoint* n = SigStringPoint(s, j + 1);
      ok = CopyTaper(owner, ctx, net, *p, kTaperStsAtFirst, {n->x, n->y}, &page);
    }
    if (ok && j > 0) {
      const SigPoint* n = SigStringPoint(s, j - 1);
      ok = CopyTaper(owner, ctx, net, *p, kTaperStsAtSecond, {n->x, n->y}, &page);
    }
    // Written only after both sides are read, because CopyTaper finds the source tapers through
    // this same point. It is written before the test of ok, so that a first-side taper is found
    // and dropped when the second side fails.
    p->taperPage = page;
    if (!ok) {
      DropNewTapers(owner, ctx, net, s, j);
      return false;
    }
  }
  // Two points need three numbers: if the first is 500, the string takes 500 and its points 501
  // and 502.
  const int32_t first = NewElementNos(used + 1);
  s->elementNo = first;
  for (int32_t j = 0; j < used; ++j) SigStringPoint(s, j)->elementNo = first + 1 + j;
  DAMPageNo pageNo{};
  const int32_t index = DDM_RegistorSigLine2(ctx, s, net, NetName(ctx, net), "", &pageNo);
  if (index < 0) {
    DropNewTapers(owner, ctx, net, s, used - 1);
    return false;
  }
  Report(kTzmcRegister, kPageCodeSigString, 1, net, s->elementNo, 0, SigStringBytes(used), s);
  // The list pointer may change with the append, so the result goes into out first and *list keeps
  // its old value on failure.
  SelectObj* out = DDM_SelectObj_AddData(ctx, *list, net, int32_t(pageNo), index, 0, 0, 0,
                                         int32_t(DDM_GetNetGrpPageNo(ctx, net)), 0, 0, 0, 0);
  if (!out) {
    // Not in the list, the operation back could not find it: it goes now.
    void* data = DAM_GetPage(ctx->dam, pageNo);
    if (auto* stored = data ? static_cast<SigStringData*>(SigVarRecord(data, index)) : nullptr) {
      // The undo works on the stored record, found again by page number and index, and not on the
      // caller's buffer, since the design holds that one.
      DropNewTapers(owner, ctx, net, stored, stored->used - 1);
      stored->status |= kSigStsDeleted;
      Report(kTzmcUpdate, kPageCodeSigString, 0, 0, stored->elementNo, 0, SigStringBytes(used), stored);
    }
    return false;
  }
  *list = out;
  return true;
}

// The via comes by value, so the element number set here does not reach the caller's new data.
bool RegistVia(plat::Hwnd owner, DDMContext* ctx, int32_t net, SigVia v, SelectObj** list) {
  v.elementNo = NewElementNos(1);
  void* page = nullptr;
  auto* stored = static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, net, NetName(ctx, net), "", &page));
  if (!stored || !page) return false;
  Report(kTzmcRegister, kPageCodeSigVia, 0, net, v.elementNo, 0, kSigViaBytes, stored);
  // Registration returns an address, while the lists need an index. A via lying
  // kSigPageFirstRecord + 3 * kSigViaBytes into its page has index 3.
  const int32_t index =
      int32_t((reinterpret_cast<char*>(stored) - static_cast<char*>(page) - kSigPageFirstRecord) / kSigViaBytes);
  if (DDM_GetDefViaUse(ctx)) {
    // The via record gives no level for the update, so the level is borrowed from the first trace
    // of the net found at the via's centre. Without such a trace the update is skipped.
    SelectObj* at = DDM_SamePointSigLineCatch(ctx, v.x, v.y, net, 0);
    if (SigCopyCount(at) > 0) {
      const SigStringData* s = DDM_SigLineCopy_GetDDMSlinedata(ctx, at->grp[0]->data[0].pageNo,
                                                               at->grp[0]->data[0].index, nullptr, nullptr, nullptr,
                                                               nullptr, nullptr);
      if (s) DDM_SigTmpLine_DefViaViaNoUpdate_Level(ctx, owner, net, s->level, v.x, v.y);
    }
    DDM_SelectObjFree(ctx, at);
  }
  SelectObj* out = DDM_SelectObj_AddData(ctx, *list, 0, int32_t(DDM_GetPageNo(ctx, page)), index, 0, 0, 0,
                                         int32_t(MakeDAMPageNo(0, 0)), 0, 0, 0, 0);
  if (!out) {
    // Not in the list, the operation back could not find it: it goes now.
    auto* kept = static_cast<SigVia*>(SigFixedSlot(DAM_GetPage(ctx->dam, DDM_GetPageNo(ctx, page)), kSigViaBytes, index));
    if (kept) {
      kept->status |= kSigStsDeleted;
      Report(kTzmcUpdate, kPageCodeSigVia, 0, 0, kept->elementNo, 0, kSigViaBytes, kept);
    }
    return false;
  }
  *list = out;
  page = DAM_GetPage(ctx->dam, DDM_GetPageNo(ctx, page));
  // Drawn here only once the via is listed, so a via taken back above has not been drawn by this
  // function.
  DDM_DspNetGrpData(ctx, owner, SigFixedSlot(page, kSigViaBytes, index), 0, 0, net);
  return true;
}

// A figure taper of the new line from the source point's signal taper.
bool FigureTaper(DDMContext* ctx, const SigPoint& p, uint32_t side, uint32_t figSide, FmtXY own, FmtXY other,
                 FigTaperRec* f) {
  const SigTaper* t = DDM_SigTaper_GetTaperData(ctx, &p, side);
  // No source taper means no figure taper: f stays zeroed and no element number is used up.
  if (!t) return false;
  static_assert(sizeof(SigTaper) == sizeof(FigTaperRec));
  std::memcpy(f, t, sizeof *f);  // the words both records share are carried over
  f->size = kFigTaperBytes;
  f->kind = kFigTaperKind;
  // The copied signal status is replaced whole, leaving just the side bit. RegistFigureLine merges
  // this word into the line's status, so a leftover signal flag would end up there.
  f->status = figSide;
  f->ax = other.x, f->ay = other.y;
  f->bx = f->padX = own.x;
  f->by = f->padY = own.y;
  f->elementNo = NewElementNos(1);
  return true;
}

// Reads points 0 and 1 only, which fits the two-point strings MakeString builds.
void RegistFigureLine(DDMContext* ctx, const SigCopyNewString& ns) {
  const SigStringData* s = ns.head();
  const SigPoint& a = *SigStringPoint(s, 0);
  const SigPoint& b = *SigStringPoint(s, 1);
  QNFigRec line{};
  PDL_MakeNewQNLine(kFigKindLine, &line, s->lineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
  line.status = kSigCopyFigureMark;
  FigTaperRec tapers[2]{};
  bool has[2] = {FigureTaper(ctx, a, kTaperStsAtFirst, kFigTaperAtFirst, {a.x, a.y}, {b.x, b.y}, &tapers[0]),
                 FigureTaper(ctx, b, kTaperStsAtSecond, kFigTaperAtSecond, {b.x, b.y}, {a.x, a.y}, &tapers[1])};
  for (int i = 0; i < 2; ++i) {
    if (!has[i]) continue;
    // Tapers are stored ahead of the line because the line record must already hold their page and
    // side bits when it is inserted. If a taper is refused, its side bit is left off and the line
    // goes in without it.
    has[i] = DDM_RegistorFigTaper(ctx, &tapers[i], s->level, &line.taperPage) != nullptr;
    if (has[i]) line.status |= tapers[i].status;
  }
  DataPH* page = nullptr;
  if (!PDL_InsertNewData(s->level, &line, &page)) return;
  // The 1 goes to the first taper that exists, not to the first end: with tapers at both ends the
  // values are 1 and 0, with one only at the second end that one gets 1.
  bool first = true;
  for (int i = 0; i < 2; ++i) {
    if (!has[i]) continue;
    Report(kTzmcRegister, kPageCodeFigTaper, 0, tapers[i].level, line.elementNo, first ? 1 : 0, kFigTaperBytes,
           &tapers[i]);
    first = false;
  }
}

}  // namespace

QNFigRec* SigCopyInsertFigureVia(int32_t viaNo, int32_t x, int32_t y) {
  QNFigRec rec{};
  rec.status = kSigCopyFigureMark;
  rec.kind = kFigKindVia;
  rec.tableNo = viaNo;
  rec.p.pos = {x, y};
  rec.phNet = rec.lgNet = -1;
  rec.pinNo = -1;
  DataPH* page = nullptr;
  return PDV_InsertNewData(&rec, &page);
}

// Appends to data without clearing it. When it returns 0, strings made before the failing one are
// still in data and the vias have not been added.
int DDM_SigLineCopy_BuildCopy(plat::Hwnd owner, DDMContext* ctx, const SigCopyChainObj* obj, int32_t i, int32_t k,
                              FmtXY offset, SigCopyBuilt* built, SigCopyNewData* data, uint32_t* result) {
  if (!ctx || !obj || !built || !data || i < 0 || i >= int32_t(obj->chains.size())) return 0;
  const SigCopyChain& chain = obj->chains[size_t(i)];
  const FmtXY S = SigCopyMoved(chain.start, offset, k), E = SigCopyMoved(chain.end, offset, k);
  const int16_t L = DDM_SigLineCopy_ChainLevel(ctx, obj, i, nullptr);
  built->startLevel = built->endLevel = L;
  const int32_t q = DDM_SigLineCopy_CopyEndsNet(ctx, L, chain.start, L, chain.end, offset, k);
  built->net = q;
  const int32_t netS = DDM_SigLineCopy_PinNetAt(ctx, L, S), netE = DDM_SigLineCopy_PinNetAt(ctx, L, E);
  const bool pinS = DDM_SigLineCopy_PinExistCheck(ctx, L, S.x, S.y) != 0;
  const bool pinE = DDM_SigLineCopy_PinExistCheck(ctx, L, E.x, E.y) != 0;
  built->start = S;
  built->end = E;
  bool rats = DDM_SigLineCopy_RatsPathExists(owner, ctx, S, E, q) != 0;
  // Without a rats path between the ends, the copy still counts as connected if neither end has a
  // rats line of the net. A rats line at just one end, or separate ones at both, leaves rats
  // false.
  if (!rats) {
    SelectObj* atS = DDM_SamePointRatsCatch(ctx, S.x, S.y, q, 0);
    SelectObj* atE = DDM_SamePointRatsCatch(ctx, E.x, E.y, q, 0);
    rats = !atS && !atE;
    DDM_SelectObjFree(ctx, atS);
    DDM_SelectObjFree(ctx, atE);
  }
  // An end is refused only where a pin exists and has no net. An end in free space is kept
  // whatever the net lookup gave.
  const bool keepS = !pinS || netS > 0;
  bool keepE = !pinE || netE > 0;
  // Only the end side is cut, and only for chains of two or more segments. Pins on nets 5 and 5
  // lose the end segment when rats is false; nets 5 and 8 lose it in every case and also set the
  // result flag.
  if (SigCopyCount(chain.lines) > 1 && netS > 0 && netE > 0) {
    if (netS == netE && !rats) keepE = false;
    if (netS != netE) {
      keepE = false;
      if (result) *result |= kSigCopyPinNetsDiffer;
    }
  }
  const int32_t lineNet = EntryNet(ctx, chain.lines);
  for (int32_t n = 0; n < SigCopyCount(chain.lines); ++n) {
    const SelectGrpData& e = chain.lines->grp[0]->data[n];
    int32_t used = 0;
    SigStringData* s = DDM_SigLineCopy_GetDDMSlinedata(ctx, e.pageNo, e.index, &used, nullptr, nullptr, nullptr, nullptr);
    // The entry names the segment's first point, so a string of 5 points has segments 0 to 3;
    // index 4 has no second point and is passed over.
    if (!s || e.pointIndex < 0 || e.pointIndex + 1 >= used) continue;
    SigCopySegment seg{};
    DDM_SigLineCopy_GetDDMPointdata(ctx, s, e.pointIndex, &seg);
    const FmtXY n1 = SigCopyMoved(seg.first.nearP, offset, k), n2 = SigCopyMoved(seg.second.nearP, offset, k);
    const FmtXY p1 = SigCopyMoved(seg.first.p, offset, k), p2 = SigCopyMoved(seg.second.p, offset, k);
    bool cut = false;
    // The near points decide whether the segment touches the refused end, and the built end then
    // moves to the segment's other point. If S equals n2, the copy now starts at p1.
    if (!keepS && (SigCopySame(S, n1) || SigCopySame(S, n2))) {
      cut = true;
      built->start = SigCopySame(S, n2) ? p1 : p2;
    }
    if (!keepE && (SigCopySame(E, n1) || SigCopySame(E, n2))) {
      cut = true;
      built->end = SigCopySame(E, n2) ? p1 : p2;
    }
    // A segment dropped for overlap or for its point kind leaves the built start and end where
    // they are, unlike a cut at a pin.
    if (DDM_SigLineCopy_OverlapTest(ctx, q, e, offset, k)) {
      cut = true;
      if (result) *result |= kSigCopyOverlap;
    } else if (SigStringPoint(s, e.pointIndex + 1)->kind == kSigPointFirst) {
      cut = true;
    }
    if (cut) continue;
    const SigPoint a = *SigStringPoint(s, e.pointIndex), b = *SigStringPoint(s, e.pointIndex + 1);
    if (!MakeString(ctx, *s, a, b, offset, k, lineNet, data)) return 0;
  }
  const int32_t viaNet = EntryNet(ctx, chain.vias);
  // Vias pass no cut or overlap test: each entry that resolves to a via is copied, even where the
  // trace beside it was left out.
  for (int32_t n = 0; n < SigCopyCount(chain.vias); ++n) {
    FmtXY c{};
    int32_t viaNo = 0;
    if (!SigCopyEntryVia(ctx, chain.vias->grp[0]->data[n], &c, &viaNo)) continue;
    SigCopyNewVia v;
    const FmtXY m = SigCopyMoved(c, offset, k);
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, m.x, m.y, &v.record);
    v.net = viaNet;
    data->vias.push_back(v);
  }
  return 1;
}

// In figure mode the net and both lists go unused, and the outcome of the single inserts is not
// checked, so that mode returns 1.
int DDM_SigLineCopy_RegistCopy(plat::Hwnd owner, DDMContext* ctx, int32_t net, SigCopyNewData* data,
                               SelectObj** newStrings, SelectObj** newVias, int mode) {
  if (!ctx || !data || !newStrings || !newVias) return 0;
  if (mode == kSigCopyAsFigure) {
    for (const SigCopyNewString& ns : data->strings) RegistFigureLine(ctx, ns);
    for (const SigCopyNewVia& v : data->vias) SigCopyInsertFigureVia(v.record.viaNo, v.record.x, v.record.y);
    return 1;
  }
  // Strings go first so that the new traces are already stored when RegistVia looks for one at a
  // via's centre. The first failure ends the run; what was stored before it stays in the caller's
  // lists for the operation back to find.
  for (SigCopyNewString& ns : data->strings)
    if (!RegistString(owner, ctx, mode == kSigCopyIntoPinNet ? net : ns.net, ns, newStrings)) return 0;
  for (const SigCopyNewVia& v : data->vias)
    if (!RegistVia(owner, ctx, mode == kSigCopyIntoPinNet ? net : v.net, v.record, newVias)) return 0;
  return 1;
}
