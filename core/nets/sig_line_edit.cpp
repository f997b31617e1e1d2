// NOTES ON THE DESIGN
//
// (1) The segment's old string is cut in place (its page never grows), the
//     points behind the segment and the segment itself become new strings.
//     Each new string takes one element number for itself and one per point.
// (2) A re-made taper keeps its own settings and pad; it takes the new row's
//     line-table number, level and half width and the segment's ends, and it
//     is kept only when its fan still fills (the same check the drawing's fan
//     walk answers).
#include "core/nets/sig_line_edit.h"

#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"

namespace {

template <typename T>
T* Picked(DDMContext* ctx, const SelectObj* sel, uint32_t code) {
  uint32_t got = 0;
  void* r = SelEntryRecord(ctx, SelEntry(sel, 0, 0), &got);
  return r && got == code ? static_cast<T*>(r) : nullptr;
}

int32_t HalfWidthOfLine(DDMContext* ctx, int32_t lineNo) {
  const TszTblRec* ap = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), TLL_Get_AptNo(DDM_Open_LineLineTable(ctx), lineNo));
  return ap ? TSZ_Get_OutWidthXY(ap).x / 2 : 0;
}

// A taper taken off the segment and where it goes on the new one.
struct TakenTaper {
  SigTaper rec;
  int32_t point;  // 0 the segment's first point (forward taper), 1 its second
};

struct Net {
  int32_t no;
  std::string name, name2;
};

// Stores a string made of the points and reports it (register, 'mode'). The
// slot index and page through the outputs when given; false when not stored.
bool StoreString(DDMContext* ctx, EditSink& sink, const Net& net, const SigStringData& like, const SigPoint* points,
                 int32_t n, int32_t mode, DAMPageNo* page, int32_t* index) {
  std::vector<char> buf(size_t(SigStringBytes(n)));
  std::vector<SigPoint> pts(points, points + n);
  pts[0].kind = kSigPointFirst;
  DDM_MakeFmtSigLine3(ctx, like.lineNo, like.level, like.physNet, like.lgpin, n, n, pts.data(), 0xFFFF, buf.data());
  auto* s = reinterpret_cast<SigStringData*>(buf.data());
  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, n + 1);
  s->elementNo = first;
  for (int32_t k = 0; k < n; ++k) SigStringPoint(s, k)->elementNo = first + 1 + k;
  if (page) {
    *index = DDM_RegistorSigLine2(ctx, s, net.no, net.name.c_str(), net.name2.c_str(), page);
    if (*index < 0) return false;
  } else if (DDM_RegistorSigLine(ctx, s, net.no, net.name.c_str(), net.name2.c_str()) <= 0) {
    return false;
  }
  sink.Added({kPageCodeSigString, mode, net.no, 0, 0, 0, 0, int32_t(buf.size()), s});
  return true;
}

// Re-makes a taper on the new segment; false only when it fits but cannot be
// stored.
bool RemakeTaper(DDMContext* ctx, EditSink& sink, const Net& net, SigStringData* seg, const EdtChnWorkRec& w,
                 TakenTaper t) {
  const FmtXY a{w.fig.u.ends.x1, w.fig.u.ends.y1}, b{w.fig.u.ends.x2, w.fig.u.ends.y2};
  const FmtXY far = t.point == 0 ? b : a, pad = t.point == 0 ? a : b;
  SigTaper& r = t.rec;
  r.lineNo = w.fig.tableNo;
  r.level = static_cast<int16_t>(w.fig.work);
  r.halfLineWidth = HalfWidthOfLine(ctx, w.fig.tableNo);
  r.farX = far.x, r.farY = far.y, r.padX = pad.x, r.padY = pad.y;
  if (!DDM_SigTaper_FillCheck(ctx, &r)) return true;  // no room for its fan: dropped
  TZMC_ReqElementNo(TZMC_GetClient(), &r.elementNo, 1);
  SigPoint* p = SigStringPoint(seg, t.point);
  if (!DDM_RegistorSigTaper(ctx, &r, net.no, &p->taperPage)) return false;
  sink.Added({kPageCodeSigTaper, 0, net.no, seg->elementNo, 0, t.point, 0, kSigTaperBytes, &r});
  return true;
}

}  // namespace

EdtChnWorkRec* DDM_EdtChnSigLin(DDMContext* ctx, const SelectObj* sel, EdtChnWorkRec* out) {
  const SelectGrpData* e = SelEntry(sel, 0, 0);
  if (!ctx || !out || !e || !SelEntryPage(ctx, e)) return nullptr;
  const uint32_t code = DDM_GetSelDataPagCode(ctx, sel, 0, 0);
  *out = EdtChnWorkRec{};
  out->stringPage = e->pageNo;
  out->stringIndex = e->index;
  out->fig.tableNo = DDM_GetSelLineLineNo(ctx, sel, 0, 0);
  FmtXY p1{}, p2{};
  DDM_GetSelSigLinPoint(ctx, sel, 0, 0, &p1, &p2);
  out->fig.u.ends = {p1.x, p1.y, p2.x, p2.y};
  int32_t lgNet = -1, phNet = -1;
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &lgNet, &phNet, nullptr, nullptr);
  out->fig.lgNet = lgNet;
  out->fig.phNet = phNet;
  out->fig.work = code == kPageCodeRats ? -1 : DDM_GetSelLineLevel(ctx, sel, 0, 0);
  return out;
}

EdtChnWorkRec* DDM_EdtChnSigLin_UpDate(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, const SelectObj* sel,
                                       EdtChnWorkRec* work) {
  const SelectGrpData* e = SelEntry(sel, 0, 0);
  NetGrpData* grp = SelEntryNet(ctx, e);
  auto* str = Picked<SigStringData>(ctx, sel, kPageCodeSigString);
  if (!work || !grp || !str) return nullptr;
  const Net net{grp->netNo, NetGrpNameText(grp->netName), NetGrpNameText(grp->secondName)};
  const int32_t i = e->pointIndex, used = StringUsedPoints(str);
  if (i < 0 || i + 1 >= used) return nullptr;

  std::vector<TakenTaper> taken;
  const struct {
    int32_t point;
    uint32_t mask;
  } ends[2] = {{i, kTaperStsAtFirst}, {i + 1, kTaperStsAtSecond}};
  for (const auto& end : ends) {
    SigTaper out[kSigTaperSlots]{};
    if (DDM_SigTaper_RemoveFromPoint(ctx, grp, SigStringPoint(str, end.point), end.mask, out) != 1) continue;
    sink.Deleted({kPageCodeSigTaper, 0, net.no, out[0].elementNo, str->elementNo, end.point, int32_t(end.mask),
                  kSigTaperBytes, &out[0]});
    taken.push_back({out[0], end.point == i ? 0 : 1});
  }

  const SigStringData like = *str;
  if (used - (i + 1) >= 2 &&
      !StoreString(ctx, sink, net, like, SigStringPoint(str, i + 1), used - (i + 1), 0, nullptr, nullptr))
    return nullptr;
  str = Picked<SigStringData>(ctx, sel, kPageCodeSigString);
  if (!str) return nullptr;
  SIG_SetPointCount(ctx, str, i + 1);
  // The tail string owns the taper pages of the points behind the segment.
  for (int32_t k = i + 1; k < used; ++k) SigStringPoint(str, k)->taperPage = 0;
  if (i + 1 <= 1) str->status |= kSigStsDeleted;
  sink.Changed({kPageCodeSigString, 0, 0, str->elementNo, 0, 0, 0, str->length, str});

  SigStringData segLike = like;
  segLike.lineNo = work->fig.tableNo;
  segLike.level = static_cast<int16_t>(work->fig.work);
  segLike.physNet = work->fig.phNet;
  SigPoint pts[2]{};
  pts[0].x = work->fig.u.ends.x1, pts[0].y = work->fig.u.ends.y1;
  pts[1].kind = kSigPointLine, pts[1].x = work->fig.u.ends.x2, pts[1].y = work->fig.u.ends.y2;
  DAMPageNo segPage{};
  int32_t segIndex = -1;
  if (!StoreString(ctx, sink, net, segLike, pts, 2, 1, &segPage, &segIndex)) return nullptr;
  void* page = DAM_GetPage(ctx->dam, segPage);
  auto* seg = page ? static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, segIndex)) : nullptr;
  if (!seg) return nullptr;
  DDM_DspNetGrpData(ctx, owner, seg, 0, 1, work->fig.lgNet);
  for (const TakenTaper& t : taken)
    if (!RemakeTaper(ctx, sink, net, seg, *work, t)) return nullptr;
  return work;
}

EdtChnWorkRec* DDM_EdtChnSigVia(DDMContext* ctx, const SelectObj* sel, EdtChnWorkRec* out) {
  const auto* via = Picked<const SigVia>(ctx, sel, kPageCodeSigVia);
  if (!out || !via) return nullptr;
  out->fig.u.ends.x1 = via->x;
  out->fig.u.ends.y1 = via->y;
  out->fig.tableNo = via->viaNo;
  int32_t lgNet = -1, unused = -1;
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &lgNet, &unused, nullptr, nullptr);
  out->fig.lgNet = lgNet;
  return out;
}

EdtChnWorkRec* DDM_EdtChnSigVia_ViaNoWrite(DDMContext* ctx, const SelectObj* sel, EdtChnWorkRec* work) {
  auto* via = Picked<SigVia>(ctx, sel, kPageCodeSigVia);
  if (!work || !via) return nullptr;
  via->viaNo = work->fig.tableNo;
  return work;
}

int DDM_ViaDelete(DDMContext* ctx, plat::Hwnd owner, const SelectObj* sel, int erase) {
  auto* via = Picked<SigVia>(ctx, sel, kPageCodeSigVia);
  if (!via) return 0;
  via->status = erase ? via->status | kSigStsHidden : via->status & ~kSigStsHidden;
  int32_t lgNet = -1, unused = -1;
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &lgNet, &unused, nullptr, nullptr);
  DDM_DspNetGrpData(ctx, owner, via, -1, 0, lgNet);
  return 1;
}

int DDM_EdtChnSigLin_Split(DDMContext* ctx, EditSink& sink, const SelectObj* sel, int32_t first, int32_t second) {
  const SelectGrpData* e = SelEntry(sel, 0, 0);
  NetGrpData* grp = SelEntryNet(ctx, e);
  auto* str = Picked<SigStringData>(ctx, sel, kPageCodeSigString);
  if (!grp || !str) return 0;
  if (second < 0) second = first;
  const int32_t used = StringUsedPoints(str);
  if (first < 0 || second < first || second > first + 1 || second >= used) return 0;
  const Net net{grp->netNo, NetGrpNameText(grp->netName), NetGrpNameText(grp->secondName)};
  const SigStringData like = *str;
  std::vector<SigPoint> tail(SigStringPoint(str, second), SigStringPoint(str, second) + (used - second));
  // A point both strings keep stays the owner of its tapers in the first.
  if (second == first) tail[0].taperPage = 0;
  if (tail.size() >= 2 &&
      !StoreString(ctx, sink, net, like, tail.data(), int32_t(tail.size()), 0, nullptr, nullptr))
    return 0;
  str = Picked<SigStringData>(ctx, sel, kPageCodeSigString);
  if (!str) return 0;
  SIG_SetPointCount(ctx, str, first + 1);
  for (int32_t k = first + 1; k < used; ++k) SigStringPoint(str, k)->taperPage = 0;
  if (first + 1 < 2) {
    str->status |= kSigStsDeleted;
    sink.Deleted({kPageCodeSigString, 0, 0, str->elementNo, 0, 0, 0, 0, nullptr});
  } else {
    sink.Changed({kPageCodeSigString, 0, 0, str->elementNo, 0, 0, 0, str->length, str});
  }
  return 1;
}
