// Chain corner delete (see the header).
#include "core/editops/cdel_chain.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/edit_sink.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/line_list.h"
#include "core/editops/route_taper_preview.h"
#include "core/editops/sig_place_run.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/line_table.h"

namespace {

// The repaint code of a re-aimed taper.
constexpr uint32_t kPaintTaperCode = kPageCodeSigTaper | 1;
// The register report of a string made from a placement buffer carries a
// block this much longer than the record, zeros after it.
constexpr size_t kPlacedPayloadExtra = 52;
// Marks of the copied end points that belong to the old chain.
constexpr uint16_t kCopiedPointMarks = 0x7FF9;

const SelectGrpData* Entry(DDMContext* ctx, const SelectObj* chain, bool last) {
  if (!ctx || DDM_GetSelectGrpNum(ctx, chain) < 1) return nullptr;
  const int32_t n = DDM_GetSelectGrpDataNum(ctx, chain, 0);
  return n < 1 ? nullptr : &chain->grp[0]->data[last ? n - 1 : 0];
}

// The string of a chain entry and its point; null for a missing string.
struct ChainEnd {
  void* page = nullptr;
  SigStringData* string = nullptr;
};

ChainEnd EndOf(DDMContext* ctx, const SelectGrpData* e) {
  ChainEnd c;
  c.page = SelEntryPage(ctx, e);
  if (c.page && DAM_GetPageCode(c.page) == kPageCodeSigString) {
    auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, c.page, e->index));
    if (s && e->pointIndex >= 0 && e->pointIndex + 1 < StringUsed(s)) c.string = s;
  }
  return c;
}

// The chain's start (first entry) or end (last entry) point: the entry's own
// point or the one after it, by the entry's direction.
const SigPoint* ChainPoint(const SigStringData* s, const SelectGrpData* e, bool end) {
  const bool own = (e->flags == 0) != end;
  return SigStringPoint(s, e->pointIndex + (own ? 0 : 1));
}

// The taper at a chain end: on the entry's point when that point is the end
// point, else the end-side taper on the following point.
SigTaper* EndTaper(DDMContext* ctx, const SigStringData* s, const SelectGrpData* e, FmtXY endPoint) {
  const SigPoint* own = SigStringPoint(s, e->pointIndex);
  if (own->x == endPoint.x && own->y == endPoint.y) return DDM_SigTaper_GetTaperData(ctx, own, kTaperStsAtFirst);
  return DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, e->pointIndex + 1), kTaperStsAtSecond);
}

// A record of the net registered: the taper under its string's element
// number and point (value 2), the string itself under none.
EditNote Registered(uint32_t code, int32_t net, int32_t elementNo, int32_t v2, int32_t bytes, const void* payload) {
  EditNote n;
  n.code = code, n.level = net, n.elementNo = elementNo, n.v2 = v2, n.bytes = bytes, n.payload = payload;
  return n;
}

// What the points cover grown by 'half' on each side.
EditBox Around(std::initializer_list<FmtXY> points, int32_t half) {
  EditBox b{points.begin()->x, points.begin()->y, points.begin()->x, points.begin()->y};
  for (const FmtXY& p : points) {
    b.x1 = std::min(b.x1, p.x), b.y1 = std::min(b.y1, p.y);
    b.x2 = std::max(b.x2, p.x), b.y2 = std::max(b.y2, p.y);
  }
  return EditBox{b.x1 - half, b.y1 - half, b.x2 + half, b.y2 + half};
}

int32_t OneElementNo() {
  int32_t n = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &n, 1);
  return n;
}

// The taper copy with its side, numbered, stored on point k of s and
// told; false when it cannot be stored.
bool StoreTaper(DDMContext* ctx, EditSink& sink, int32_t net, SigTaper t, uint32_t side, SigStringData* s,
                int32_t k) {
  t.status = (t.status & ~kTaperStsBothSides) | side;
  t.elementNo = OneElementNo();
  if (!DDM_RegistorSigTaper(ctx, &t, net, &SigStringPoint(s, k)->taperPage)) return false;
  sink.Added(Registered(kPageCodeSigTaper, net, s->elementNo, k, kSigTaperBytes, &t));
  return true;
}

FmtXY At(const SigStringData* s, int32_t k) { return {SigStringPoint(s, k)->x, SigStringPoint(s, k)->y}; }

}  // namespace

SigPlaceTmp* DDM_CDel_SigtmpTDUpdate(DDMContext* ctx, const SelectObj* chain, int16_t level, int32_t lineNo,
                                     int32_t sx, int32_t sy, int32_t ex, int32_t ey, SigPlaceTmp* buffer,
                                     int* result, int* bits) {
  int resultDummy = 0, bitsDummy = 0;
  int& res = result ? *result : resultDummy;
  int& got = bits ? *bits : bitsDummy;
  res = 0;
  const FmtXY start{sx, sy}, end{ex, ey};
  // One side: 1 added, 0 none, 2 not a string page, or a negative status.
  auto side = [&](bool last, FmtXY at, FmtXY far) {
    const SelectGrpData* e = Entry(ctx, chain, last);
    const ChainEnd c = EndOf(ctx, e);
    if (!c.page) return kPreviewNoPage;
    if (DAM_GetPageCode(c.page) != kPageCodeSigString) return 2;
    if (!c.string) return kPreviewNoString;
    const SigTaper* t = EndTaper(ctx, c.string, e, at);
    if (!t) return 0;
    int st = 0;
    buffer = SigTaperPreviewAppend(ctx, SigTaperReaimed(ctx, *t, level, lineNo, far), buffer, &st);
    return st;
  };
  const int first = side(false, start, end);
  if (first == 2) return buffer;
  if (first != 0) res = first;
  if (first == 1) got |= kCDelTaperStart;
  const int second = side(true, end, start);
  if (second == 1) got |= kCDelTaperEnd;
  if (second == 1 || second < 0) res = second;
  return buffer;
}

int DDM_CDelChain_GetSpntEpntMakeString(DDMContext* ctx, EditSink& sink, const SelectObj* chain) {
  const SelectGrpData* e0 = Entry(ctx, chain, false);
  const SelectGrpData* e1 = Entry(ctx, chain, true);
  NetGrpData* grp = e0 ? SelEntryNet(ctx, e0) : nullptr;
  const ChainEnd c0 = EndOf(ctx, e0), c1 = EndOf(ctx, e1);
  if (!grp || !c0.string || !c1.string) return 0;

  SigPoint points[2] = {*ChainPoint(c0.string, e0, false), *ChainPoint(c1.string, e1, true)};
  points[0].kind = kSigPointFirst;
  points[1].kind = kSigPointLine;
  for (SigPoint& p : points) p.marks = uint16_t(p.marks & kCopiedPointMarks);
  const SigStringData* model = c0.string;
  std::vector<unsigned char> buf(size_t(SigStringBytes(2)));
  DDM_MakeFmtSigLine3(ctx, model->lineNo, model->level, model->physNet, 0, 2, 2, points, kSigPtMarkJoin, buf.data());
  auto* s = reinterpret_cast<SigStringData*>(buf.data());

  // Each end's taper re-aimed along the new segment; all are checked before
  // anything is stored.
  const int32_t net = grp->netNo;
  SigTaper moved[2];
  bool has[2] = {false, false};
  for (int32_t k = 0; k < 2; ++k) {
    SigPoint* p = SigStringPoint(s, k);
    if (IsPagenoEmpty(p->taperPage)) continue;
    const SigTaper* found = DDM_SigTaper_GetTaperData(ctx, p, kTaperStsAtSecond);
    if (!found) found = DDM_SigTaper_GetTaperData(ctx, p, kTaperStsAtFirst);
    p->taperPage = MakeDAMPageNo(0, 0);  // the old page goes with the chain
    if (!found) continue;
    if (!DDM_SigTaper_FillCheck(ctx, found)) return kCDelChainTaperFails;
    moved[k] = SigTaperReaimed(ctx, *found, s->level, s->lineNo, At(s, 1 - k));
    moved[k].status &= ~kSigStsHidden;
    has[k] = true;
  }

  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, s->used + 1);
  s->elementNo = first;
  for (int32_t k = 0; k < s->used; ++k) SigStringPoint(s, k)->elementNo = first + 1 + k;

  for (int32_t k = 0; k < 2; ++k) {
    if (!has[k] || !StoreTaper(ctx, sink, net, moved[k], k == 0 ? kTaperStsAtFirst : kTaperStsAtSecond, s, k))
      continue;
    const SigTaper* stored = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, k), kTaperStsBothSides);
    if (!stored) continue;
    const int32_t half = std::max(stored->halfPadWidth, stored->halfLineWidth) + 1;
    sink.Shown(Around({{stored->farX, stored->farY}, {stored->padX, stored->padY}, {stored->cx, stored->cy}}, half),
               [ctx, stored](plat::Hwnd view) {
                 if (DDMLHead* lines = DDM_SigTaper2ddml(ctx, stored, nullptr)) {
                   VPT_SendPaint(view, kPaintTaperCode, lines);
                   MemFree(nullptr, lines, nullptr);
                 }
               });
  }
  if (DDM_RegistorSigLine(ctx, s, net, grp->netName, grp->secondName) > 0) {
    DDMLBlock<3> segment{};
    DDM_SigPointToDDML(ctx, s, 0, &segment, net);
    const int32_t half = TLL_Get_ZLinWidth(ctx, TLL_Of(ctx), s->lineNo) / 2 + 1;
    sink.Shown(Around({At(s, 0), At(s, 1)}, half),
               [&segment](plat::Hwnd view) { VPT_SendPaint(view, kPageCodeSigString, &segment); });
    sink.Added(Registered(kPageCodeSigString, net, 0, 0, SigStringBytes(s->used), s));
  }
  return 0;
}

int DDM_CDelChain_UpdateData(DDMContext* ctx, EditSink& sink, const SelectObj* chain, const SigPlaceTmp* placement,
                             int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  const SelectGrpData* e0 = Entry(ctx, chain, false);
  const SelectGrpData* e1 = Entry(ctx, chain, true);
  NetGrpData* grp = e0 ? SelEntryNet(ctx, e0) : nullptr;
  const ChainEnd c0 = EndOf(ctx, e0), c1 = EndOf(ctx, e1);
  if (!grp || !c0.string || !c1.string) return kCDelChainNoData;
  const FmtXY start{sx, sy}, end{ex, ey};
  const SigTaper* t0 = EndTaper(ctx, c0.string, e0, start);
  const SigTaper* t1 = EndTaper(ctx, c1.string, e1, end);
  bool startKept = t0 != nullptr, endKept = t1 != nullptr;
  const SigTaper startTaper = t0 ? *t0 : SigTaper{}, endTaper = t1 ? *t1 : SigTaper{};
  const int32_t net = grp->netNo;

  const SigPlaceTmpItem* items = placement ? SigPlaceTmpItems(placement) : nullptr;
  const int32_t count = placement ? placement->count : 0;
  for (int32_t i = 0; i < count;) {
    if (items[i].type != kPlaceItemLine) {
      ++i;
      continue;
    }
    SigPlaceRun run = SigPlaceTmpRun(ctx, items, count, i);
    i = run.end;
    auto* s = run.string();
    const int32_t n = s->used;
    const FmtXY lastPoint = At(s, n - 1);
    if (startKept && n > 1) {
      startKept = false;  // the first run only
      if (!StoreTaper(ctx, sink, net, SigTaperReaimed(ctx, startTaper, s->level, s->lineNo, At(s, 1)),
                      kTaperStsAtFirst, s, 0))
        return kCDelChainTaperNotStored;
    }
    if (endKept && n > 1 && lastPoint.x == end.x && lastPoint.y == end.y) {
      endKept = false;
      if (!StoreTaper(ctx, sink, net, SigTaperReaimed(ctx, endTaper, s->level, s->lineNo, At(s, n - 2)),
                      kTaperStsAtSecond, s, n - 1))
        return kCDelChainTaperNotStored;
    }
    if (DDM_RegistorSigLine(ctx, s, net, "", "") > 0) {
      std::vector<unsigned char> payload(run.record.size() + kPlacedPayloadExtra, 0);
      std::copy(run.record.begin(), run.record.end(), payload.begin());
      sink.Added(Registered(kPageCodeSigString, net, 0, 0, int32_t(payload.size()), payload.data()));
    }
  }
  return 0;
}
