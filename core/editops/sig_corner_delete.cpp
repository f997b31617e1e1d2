// The corner delete (see the header).
//
// NOTES ON THE DESIGN
//
// (1) One entry: corner c of string S leaves S' = S without c. Two entries:
//     strings S1 and S2 end at the joint; R is S2's point next to the joint.
//     S1' = S1 with its joint point replaced by R, S2' = S2 without its
//     joint point. A joint that is not an end of both strings changes
//     nothing (the catch gives string ends only).
// (2) The display pass and the update build the same arrays; only the update
//     clears the chamfer marks of the segments that lose an end, each in its
//     own new string.
// (3) The new strings are stored, unannounced, before anything else
//     changes: a string that cannot be made leaves strings and tapers as
//     they were. The reports then go out in the order receivers apply them:
//     tapers removed, tapers re-aimed, each new string before its old one's
//     deletion.
// (4) Taper reports name the string and the corner index of the point the
//     tapers sat on.
#include "core/editops/sig_corner_delete.h"

#include <utility>
#include <vector>

#include "core/base/check/realtime_port.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/drc_param.h"
#include "core/editops/sig_corner_store.h"
#include "core/editops/sig_disp_append.h"
#include "core/editops/sig_place_append.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_at_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_temp_lines.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "platform/msgbox.h"

namespace {

FmtXY At(const SigPoint& p) { return {p.x, p.y}; }
const SigPoint& Pt(const SigStringData* s, int32_t i) { return *SigStringPoint(s, i); }
bool IsFillet(const SigStringData* s, int32_t i) {
  return i >= 0 && i < StringUsed(s) && Pt(s, i).kind == kSigPointFillet;
}

void MakePlain(SigPoint& p) { p.kind = kSigPointLine; }
void ClearChamfer(SigPoint& p) { p.marks = uint16_t(p.marks & ~kSigPtMarkJoin); }

// A string losing its corner point.
struct Side {
  CEditTarget t;
  int32_t point = 0;
};
// The new arrays and where they come from (note 1).
struct Plan {
  bool two = false;
  Side s1, s2;  // s1 is S with one entry
  std::vector<SigPoint> a1, a2;
};

// The taper as the members are told of it (its whole record).
EditNote TaperNote(const SigTaper& t, int32_t levelField) {
  EditNote n;
  n.code = kPageCodeSigTaper;
  n.level = levelField;
  n.elementNo = t.elementNo;
  n.bytes = int32_t(sizeof t);
  n.payload = &t;
  return n;
}

bool ReadSide(DDMContext* ctx, const SelectObj* sel, int32_t c, Side* out) {
  return SigCornerEntry(ctx, sel, c, &out->t, &out->point);
}

std::vector<SigPoint> Without(const SigStringData* s, int32_t c) {
  std::vector<SigPoint> out;
  for (int32_t i = 0, n = StringUsed(s); i < n; ++i)
    if (i != c) out.push_back(Pt(s, i));
  return out;
}

// The joint's neighbour in a string that ends there (-1 when c is no end).
int32_t Neighbour(const SigStringData* s, int32_t c) {
  const int32_t n = StringUsed(s);
  if (n < 2) return -1;
  if (c == 0) return 1;
  return c == n - 1 ? c - 1 : -1;
}

bool Build(DDMContext* ctx, const SelectObj* sel, bool update, Plan* plan) {
  const int32_t entries = sel->grp[0]->count;
  if (!ReadSide(ctx, sel, 0, &plan->s1)) return false;
  const SigStringData* s1 = plan->s1.t.s;
  const int32_t c1 = plan->s1.point;
  if (entries < 2) {
    if (c1 < 1 || c1 + 1 >= StringUsed(s1)) return false;
    plan->a1 = Without(s1, c1);
    if (update) ClearChamfer(plan->a1[size_t(c1 - 1)]);
    if (IsFillet(s1, c1 - 1) && IsFillet(s1, c1 + 1)) {
      MakePlain(plan->a1[size_t(c1 - 1)]);
      MakePlain(plan->a1[size_t(c1)]);
    }
  } else {
    plan->two = true;
    if (!ReadSide(ctx, sel, 1, &plan->s2)) return false;
    const SigStringData* s2 = plan->s2.t.s;
    const int32_t c2 = plan->s2.point;
    const int32_t n1 = Neighbour(s1, c1), n2 = Neighbour(s2, c2);
    if (n1 < 0 || n2 < 0) return false;
    plan->a1.assign(SigStringPoint(s1, 0), SigStringPoint(s1, 0) + StringUsed(s1));
    plan->a1[size_t(c1)] = Pt(s2, n2);
    plan->a2 = Without(s2, c2);
    const size_t r2 = size_t(c2 == 0 ? 0 : c2 - 1);  // the neighbour's place in S2'
    if (update) {
      if (c1 > 0) ClearChamfer(plan->a1[size_t(c1 - 1)]);
      ClearChamfer(plan->a1[size_t(c1)]);
      if (c2 > 0) ClearChamfer(plan->a2[r2]);
    }
    if (IsFillet(s1, n1) && IsFillet(s2, n2)) {
      MakePlain(plan->a1[size_t(n1)]);
      MakePlain(plan->a1[size_t(c1)]);
      MakePlain(plan->a2[r2]);
    }
  }
  SigCornerFixKinds(plan->a1);
  SigCornerFixKinds(plan->a2);
  return true;
}

// The ends of the new segment; s1Fillet: S1 has a fillet next to the joint.
void EndPoints(const Plan& p, bool s1Fillet, FmtXY* a, FmtXY* b) {
  const SigStringData* s1 = p.s1.t.s;
  const int32_t c = p.s1.point;
  if (!p.two) {
    *a = At(Pt(s1, c - 1)), *b = At(Pt(s1, c + 1));
    return;
  }
  const FmtXY r = At(Pt(p.s2.t.s, Neighbour(p.s2.t.s, p.s2.point)));
  if (s1Fillet) *a = At(Pt(s1, c)), *b = r;
  else if (c == 0) *a = r, *b = At(Pt(s1, 1));
  else *a = At(Pt(s1, c - 1)), *b = r;
}

// A stored string found again by its place (storing may re-size pages).
SigStringData* StoredAgain(DDMContext* ctx, const CEditStored& st) { return SigStringAtPlace(ctx, st.page, st.index); }

int32_t HalfAptWidth(DDMContext* ctx, int32_t lineNo) {
  void* lines = DDM_Open_LineLineTable(ctx);
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  if (!lines || !sizes) return 0;
  return TSZ_Get_OutWidthXY(TSZ_Get_TszTblRec(sizes, TLL_Get_AptNo(lines, lineNo))).x / 2;
}

void Reaim(SigTaper* t, int32_t lineNo, int32_t half) {
  t->lineNo = lineNo;
  t->halfLineWidth = half;
}

void SwapEntries(SelectObj* sel) { std::swap(sel->grp[0]->data[0], sel->grp[0]->data[1]); }

void RealTimeCheck(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmp* display, int32_t index, int16_t level,
                   int32_t net) {
  if (index < 0 || index >= display->count) return;
  DDMLBlock<1> one;
  if (!DDM_SigPlace_TempToDDMLine(ctx, &SigPlaceTmpItems(display)[index], &one)) return;
  if (drcRealTimeCheck(view, DDM_Open_DRCParam(ctx), &one.head, level, net, ctx) == 1)
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
}

}  // namespace

SigPlaceTmp* DDM_SigLine_CDelDispDataUpdate(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, SigPlaceTmp* display,
                                            int32_t, FmtXY* a, FmtXY* b, int32_t* lengthChange, int check) {
  if (SelGroup0Count(ctx, sel) < 1 || !display) return display;
  const double before = DDM_SigLine_GetDistTmpData(ctx, reinterpret_cast<const SigDispTmp*>(display));
  const int32_t corner = sel->grp[0]->data[0].pointIndex;
  bool s1Fillet = false;
  if (sel->grp[0]->count >= 2) {
    Side first, second;
    if (!ReadSide(ctx, sel, 0, &first) || !ReadSide(ctx, sel, 1, &second)) return display;
    if (Neighbour(first.t.s, first.point) < 0 || Neighbour(second.t.s, second.point) < 0) return display;  // note 1
    s1Fillet = IsFillet(first.t.s, first.point - 1) || IsFillet(first.t.s, first.point + 1);
    if (!s1Fillet) SwapEntries(sel);
  }
  Plan plan;
  if (!Build(ctx, sel, false, &plan)) return display;
  FmtXY ea{}, eb{};
  EndPoints(plan, s1Fillet, &ea, &eb);
  if (a) *a = ea;
  if (b) *b = eb;
  display->count = 0;
  const std::pair<const Side*, const std::vector<SigPoint>*> arrays[2] = {{&plan.s1, &plan.a1},
                                                                         {&plan.s2, &plan.a2}};
  for (const auto& [side, pts] : arrays) {
    SigStringData* rec = side->t.s ? SigCornerProposal(ctx, side->t.s, *pts) : nullptr;
    if (!rec) continue;
    SigPlaceTmp* grown = DDM_SigLine_DispAppendString(ctx, display, side->t.grp, rec);
    SigCornerFreeProposal(ctx, rec);
    if (!grown) return nullptr;
    display = grown;
  }
  const double after = DDM_SigLine_GetDistTmpData(ctx, reinterpret_cast<const SigDispTmp*>(display));
  if (lengthChange) *lengthChange = dtol(after - before);
  if (check)
    RealTimeCheck(ctx, view, display, corner > 0 ? corner - 1 : 0, plan.s1.t.s->level, plan.s1.t.grp->netNo);
  return display;
}

int DDM_CDel_UpdateData(DDMContext* ctx, EditSink& sink, int32_t, const SelectObj* sel, FmtXY a, FmtXY b) {
  Plan plan;
  if (SelGroup0Count(ctx, sel) < 1 || !Build(ctx, sel, true, &plan)) return 0;
  const int32_t lineNo = DDM_GetSelLineLineNo(ctx, sel, 0, 0);
  const int32_t half = HalfAptWidth(ctx, lineNo);
  const int32_t net = plan.s1.t.grp->netNo;
  // Note 3: the new strings are stored first, unreported.
  CEditStored st1, st2;
  if (!SigCornerStore(ctx, plan.s1.t.s, plan.s1.t.grp, plan.a1, &st1)) return 0;
  if (plan.two && plan.a2.size() >= 2 && !SigCornerStore(ctx, plan.s2.t.s, plan.s2.t.grp, plan.a2, &st2)) {
    if (SigStringData* gone = StoredAgain(ctx, st1)) gone->status |= kSigStsDeleted;  // never announced
    return 0;
  }
  // Storing may have re-sized pages: every string is found again.
  if (!ReadSide(ctx, sel, 0, &plan.s1) || (plan.two && !ReadSide(ctx, sel, 1, &plan.s2))) return 0;
  std::vector<const Side*> losing;  // S2 before S1
  if (plan.two) losing.push_back(&plan.s2);
  losing.push_back(&plan.s1);
  for (const Side* e : losing) {
    SigTaper removed[2]{};
    SigPoint* corner = SigStringPoint(e->t.s, e->point);
    if (DDM_SigTaper_RemoveFromPoint(ctx, e->t.grp, corner, kTaperStsBothSides, removed) > 0) {  // note 4
      EditNote n = TaperNote(removed[0], net);
      n.v1 = e->t.s->elementNo;
      n.v2 = e->point;
      n.v3 = int32_t(kTaperStsBothSides);
      sink.Deleted(n);
    }
  }
  const int32_t levelField = plan.two ? net : 0;
  for (const Side* e : losing) {
    const SigStringData* s = e->t.s;
    const int32_t c = e->point;
    struct Aim {
      int32_t point;
      uint32_t side;
      FmtXY far;
    };
    std::vector<Aim> aims;
    if (c > 0) aims.push_back({c - 1, kTaperStsAtFirst, b});
    if (c == 0 || !plan.two) aims.push_back({c + 1, kTaperStsAtSecond, a});
    for (const Aim& aim : aims) {
      if (aim.point < 0 || aim.point >= StringUsed(s)) continue;
      SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, aim.point), aim.side);
      if (!t) continue;
      t->farX = aim.far.x, t->farY = aim.far.y;
      Reaim(t, lineNo, half);
      sink.Changed(TaperNote(*t, levelField));
    }
  }
  st1.s = StoredAgain(ctx, st1);
  SigCornerReportStored(sink, st1, net);
  SigCornerDelete(sink, plan.s1.t.s);
  if (plan.two) {
    if (st2.s) {
      st2.s = StoredAgain(ctx, st2);
      SigCornerReportStored(sink, st2, net);
    }
    SigCornerDelete(sink, plan.s2.t.s);
  }
  return 0;
}

SigPlaceTmp* DDM_SigLine_CDel_TDData2Line(DDMContext* ctx, int32_t, const SelectObj* sel, int current, FmtXY a,
                                          FmtXY b, SigPlaceTmp* previous) {
  if (previous) DDM_Sig_DispTmpEnd(ctx, reinterpret_cast<SigDispTmp*>(previous));
  if (SelGroup0Count(ctx, sel) < 1) return nullptr;
  const int32_t lineNo = DDM_GetSelLineLineNo(ctx, sel, 0, 0);
  const int32_t half = HalfAptWidth(ctx, lineNo);
  SigPlaceTmp* out = nullptr;
  bool failed = false;
  auto add = [&](const SigTaper* t, bool asTheyWillBe) {
    if (!t || failed) return;
    SigTaper copy = *t;
    if (asTheyWillBe) {
      Reaim(&copy, lineNo, half);
      if (copy.padX == a.x && copy.padY == a.y) copy.farX = b.x, copy.farY = b.y;
      else if (copy.padX == b.x && copy.padY == b.y) copy.farX = a.x, copy.farY = a.y;
    }
    SigPlaceTmp* grown = DDM_SigLine_TDData2Line(ctx, &copy, out);
    if (!grown) failed = true;
    else out = grown;
  };
  auto taper = [&](const SigStringData* s, int32_t i, uint32_t side) {
    return DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, i), side);
  };
  for (int32_t g = 0; g < sel->grpNum; ++g) {
    const SelectGrp* grp = sel->grp[g];
    for (int32_t k = 0; grp && k < grp->count; ++k) {
      uint32_t code = 0;
      const void* rec = SelEntryRecord(ctx, &grp->data[k], &code);
      if (!rec || code != kPageCodeSigString) continue;
      const auto* s = static_cast<const SigStringData*>(rec);
      const int32_t p = grp->data[k].pointIndex, used = StringUsed(s);
      if (p < 0 || p >= used) continue;
      if (p + 1 < used) {
        if (current) add(taper(s, p, kTaperStsAtFirst), false);
        add(taper(s, p + 1, kTaperStsAtSecond), !current);
      }
      if (p > 0) {
        if (current) add(taper(s, p, kTaperStsAtSecond), false);
        add(taper(s, p - 1, kTaperStsAtFirst), !current);
      }
    }
  }
  if (failed) {
    if (out) DDM_SigPlace_TmpEnd(ctx, out);
    return nullptr;
  }
  return out;
}

int DDM_SigCDel_GetEndPoints(DDMContext* ctx, const SelectObj* sel, FmtXY* first, FmtXY* second) {
  if (SelGroup0Count(ctx, sel) < 1) return 0;
  Side e;
  if (!ReadSide(ctx, sel, 0, &e)) return 0;
  if (sel->grp[0]->count < 2) {
    if (e.point < 1 || e.point + 1 >= StringUsed(e.t.s)) return 0;
    *first = At(Pt(e.t.s, e.point - 1));
    *second = At(Pt(e.t.s, e.point + 1));
    return 1;
  }
  FmtXY* outs[2] = {first, second};
  for (int32_t c = 0; c < 2; ++c) {
    if (!ReadSide(ctx, sel, c, &e)) return 0;
    const int32_t n = StringUsed(e.t.s), p = e.point;
    const int32_t q = p == 0 ? 1 : (p == n - 1 ? p - 1 : p);
    if (q < 0 || q >= n) return 0;
    *outs[c] = At(Pt(e.t.s, q));
  }
  return 1;
}

SigPlaceTmp* DDM_SigCDelMakeLine(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigPlaceTmp* buffer,
                                 int endCheck, int* result, int32_t* length, int rtCheck) {
  if (SelGroup0Count(ctx, sel) < 1) return nullptr;
  FmtXY p1{}, p2{};
  Side e;
  if (!DDM_SigCDel_GetEndPoints(ctx, sel, &p1, &p2) || !ReadSide(ctx, sel, 0, &e)) return buffer;
  return DDM_SigPlace_TmpAddLine(ctx, view, buffer, nullptr, &p1, nullptr, &p2, e.t.grp->netNo, e.t.s->physNet,
                                 e.t.s->level, e.t.s->lineNo, endCheck, 0, 0, result, length, 1, rtCheck);
}
