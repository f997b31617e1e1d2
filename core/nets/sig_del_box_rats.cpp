#include "core/nets/sig_del_box_rats.h"

#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_group.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_flash.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string_at_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/same_point_catch.h"

namespace {

NetGrpData* GroupAt(DDMContext* ctx, DAMPageNo no) {
  void* page = DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup) return nullptr;
  return static_cast<NetGrpData*>(page);
}

SigStringData* StringAt(DDMContext* ctx, DAMPageNo page, int32_t n) { return SigStringAtPlace(ctx, page, n); }

bool SegmentMarked(const SigStringData* s, int32_t j) { return SigStringPoint(s, j)->marks & kSigPtMarkWork; }

bool AnySegmentMarked(const SigStringData* s) {
  for (int32_t j = 0; j + 1 < StringUsedPoints(s); ++j)
    if (SegmentMarked(s, j)) return true;
  return false;
}

void ReportString(EditSink& sink, const SigStringData* s) {
  sink.Changed({kPageCodeSigString, 0, 0, s->elementNo, 0, 0, 0, s->length, s});
}

// Takes the taper of one side out of point i and reports it deleted.
void TakeTaper(DDMContext* ctx, EditSink& sink, DAMPageNo netPage, SigStringData* s, int32_t i, uint32_t side) {
  NetGrpData* grp = GroupAt(ctx, netPage);
  SigTaper t{};
  if (!grp || DDM_SigTaper_RemoveFromPoint(ctx, grp, SigStringPoint(s, i), side, &t) != 1) return;
  sink.Deleted(
      {kPageCodeSigTaper, 0, grp->netNo, t.elementNo, s->elementNo, i, int32_t(side), int32_t(sizeof t), &t});
}

// Stores points as a new string of the net: first point kind 273, only the
// chamfer marks kept, element numbers for the string and each point.
int StorePiece(DDMContext* ctx, EditSink& sink, plat::Hwnd view, DAMPageNo netPage, const SigStringData& head,
               std::vector<SigPoint>& pts) {
  const auto n = int32_t(pts.size());
  pts[0].kind = kSigPointFirst;
  for (SigPoint& p : pts) p.marks = uint16_t(p.marks & kSigPtMarkJoin);
  const auto bytes = size_t(SigStringBytes(n));
  auto* piece = static_cast<SigStringData*>(MemAlloc(view, bytes, "dDM_SigDelBox_ChangeRats_SigLine"));
  if (!piece) return 0;
  DDM_MakeFmtSigLine3(ctx, head.lineNo, head.level, 0, 0, n, n, pts.data(), kSigPtMarkJoin, piece);
  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, n + 1);
  piece->elementNo = first;
  for (int32_t k = 0; k < n; ++k) SigStringPoint(piece, k)->elementNo = first + 1 + k;
  int stored = 0;
  if (NetGrpData* grp = GroupAt(ctx, netPage)) {
    const std::string name = NetGrpNameText(grp->netName), name2 = NetGrpNameText(grp->secondName);
    const int32_t net = grp->netNo;
    stored = DDM_RegistorSigLine(ctx, piece, net, name.c_str(), name2.c_str()) > 0;
    if (stored)
      sink.Added({kPageCodeSigString, 0, net, 0, 0, 0, 0, int32_t(bytes), piece});
  }
  MemFree(view, piece, "dDM_SigDelBox_ChangeRats_SigLine");
  return stored;
}

struct BoxRatsArgs {
  EditSink& sink;
  plat::Hwnd view;
  DAMPageNo netPage;
  bool withRats;
  int16_t ratsLevel;
  int32_t ratsLineNo;
  int32_t aperture;
};

// Segment j of string n is removed: a rats line or the flashes in its place,
// the string reported, the segment's tapers taken out.
void RemoveSegment(DDMContext* ctx, const BoxRatsArgs& a, DAMPageNo page, int32_t n, int32_t j) {
  SigStringData* s = StringAt(ctx, page, n);
  const SigPoint p = *SigStringPoint(s, j), q = *SigStringPoint(s, j + 1);
  const int32_t word34 = s->lgpin;
  const int16_t level = s->level;
  // The string is out of the way of the pin and flash searches meanwhile.
  s->status |= kSigStsDeleted;
  if (a.withRats) {
    DDM_SigDelBox_RatsAppend(ctx, a.view, a.netPage, word34, p.x, p.y, q.x, q.y, a.ratsLevel, a.ratsLineNo,
                             a.aperture, level);
  } else if (NetGrpData* grp = GroupAt(ctx, a.netPage)) {
    const int32_t net = grp->netNo;
    DDM_SetRatsLevelFlash(ctx, net, p.x, p.y, a.ratsLevel, a.aperture);
    DDM_SetRatsLevelFlash(ctx, net, q.x, q.y, a.ratsLevel, a.aperture);
  }
  s = StringAt(ctx, page, n);
  s->status &= ~kSigStsDeleted;
  ReportString(a.sink, s);
  TakeTaper(ctx, a.sink, a.netPage, s, j, kTaperStsAtFirst);
  TakeTaper(ctx, a.sink, a.netPage, s, j + 1, kTaperStsAtSecond);
}

// The run of unmarked segments from point j becomes a new string; returns the
// point it ends at (the end of the string or the first point of a marked
// segment), or -1 when it could not be stored.
int32_t KeepRun(DDMContext* ctx, const BoxRatsArgs& a, DAMPageNo page, int32_t n, int32_t j) {
  SigStringData* s = StringAt(ctx, page, n);
  const int32_t used = StringUsedPoints(s);
  int32_t k = j + 1;
  while (k + 1 < used && !SegmentMarked(s, k)) ++k;
  std::vector<SigPoint> pts(SigStringPoint(s, j), SigStringPoint(s, k) + 1);
  pts[0].marks = 0;
  if (k + 1 < used) {
    // The run ends where a removed segment starts: no chamfer is cut there.
    SigStringPoint(s, k)->marks = uint16_t(SigStringPoint(s, k)->marks & ~kSigPtMarkJoin);
    for (size_t i = pts.size() - 2; i < pts.size(); ++i) pts[i].marks = uint16_t(pts[i].marks & ~kSigPtMarkJoin);
  }
  const SigStringData head = *s;
  return StorePiece(ctx, a.sink, a.view, a.netPage, head, pts) ? k : -1;
}

}  // namespace

int dDM_SigDelBox_ChangeRats_SigLine(DDMContext* ctx, EditSink& sink, plat::Hwnd view, DAMPageNo netPage,
                                     DAMPageNo stringPage, int ratsMode, int16_t ratsLevel, int32_t ratsLineNo,
                                     int32_t aperture) {
  if (!ctx || !GroupAt(ctx, netPage)) return 0;
  const BoxRatsArgs a{sink, view, netPage, ratsMode != 0 && ratsLevel > 0 && ratsLineNo > 0, ratsLevel, ratsLineNo,
                      aperture};
  // Only the strings the page held at the start: pieces stored into it are new.
  void* page = DAM_GetPage(ctx->dam, stringPage);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigString) return 0;
  const int32_t strings = SigPageCount(ctx, page);
  for (int32_t n = 0; n < strings; ++n) {
    SigStringData* s = StringAt(ctx, stringPage, n);
    if (!s) break;
    if ((s->status & kSigStsDeleted) || !AnySegmentMarked(s)) continue;
    const int32_t used = StringUsedPoints(s);
    for (int32_t j = 0; j + 1 < used;) {
      if (SegmentMarked(StringAt(ctx, stringPage, n), j)) {
        RemoveSegment(ctx, a, stringPage, n, j);
        ++j;
      } else if ((j = KeepRun(ctx, a, stringPage, n, j)) < 0) {
        return 0;
      }
    }
    s = StringAt(ctx, stringPage, n);
    s->status |= kSigStsDeleted;
    ReportString(sink, s);
  }
  return 1;
}

int DDM_SigDelBox_RatsAppend(DDMContext* ctx, plat::Hwnd view, DAMPageNo netPage, int32_t physNet, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, int16_t level, int32_t lineNo, int32_t aperture,
                             int16_t pinLevel) {
  const NetGrpData* grp = ctx ? GroupAt(ctx, netPage) : nullptr;
  if (!grp) return 0;
  const int32_t net = grp->netNo;
  Rats r{};
  DDM_MakeFmtRats(ctx, level, lineNo, x1, y1, x2, y2, physNet, physNet, &r);
  r.status |= kRatsStsForTrace | kRatsStsEditMark;
  DDM_SetRatsLevelFlash(ctx, net, x1, y1, level, aperture);
  DDM_SetRatsLevelFlash(ctx, net, x2, y2, level, aperture);
  const int pins = SigPinCatchPoints(ctx, FmtXY{x1, y1}, FmtXY{x2, y2}, net, pinLevel);
  if (pins & 1) r.endFlags |= kRatsEnd1Anchored;
  if (pins & 2) r.endFlags |= kRatsEnd2Anchored;
  RatsStoreNew(ctx, view, net, r, false, RatsPaint::kRecord);
  return 1;
}
