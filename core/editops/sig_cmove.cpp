// The corner move (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Nothing moves until every test has passed: the length and object
//     checks, the via numbers of the defined-via mode, and the taper test on
//     a working copy of each string. Via numbers derived before a later test
//     fails stay derived; no record has moved then.
// (2) A side of the corner is the segment to one neighbour q. Its end Q is
//     q itself, or when q is a fillet that still fits, the fillet's tangent
//     point on that segment. The taper at the corner's end of the segment
//     gets far end Q and pad end the corner; the one at q's end the reverse.
//     A taper's pad centre follows its pad end.
// (3) Plain points at the corner keep their segment lengths current; a
//     dropped fillet becomes a plain point with the length of its segment.
// (4) The entry keeps what the move back needs: which fillets were dropped
//     and their radii (words 12 and 13). The move back runs no test and
//     recomputes no fillet it kept.
// (5) Tapers are locked (reported) before they change, and reported again
//     after; the command releases them with its net.
#include "core/editops/sig_cmove.h"

#include <algorithm>
#include <cstring>

#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/records/sig_point.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/editops/corner_edit_marks.h"
#include "core/editops/sig_cmove_checks.h"
#include "core/nets/net_group_display.h"
#include "core/nets/point_via_numbers.h"
#include "core/nets/rats.h"
#include "core/nets/sig_line_near.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_report.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_records_internal.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/select/select_obj.h"
#include "core/select/select_strings.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

constexpr char kCaption[] = "DDM_SigCMoveDataMove";
constexpr int32_t kGeneratedRows = 1024;
constexpr int32_t kWordPrevRadius = 4;  // words[4] is entry word 12
constexpr int32_t kWordNextRadius = 5;  // words[5] is entry word 13

struct Move {
  DDMContext* ctx;
  plat::Hwnd view;
  int32_t dx, dy;
  bool back;
  int check;
  int32_t net;
};

FmtXY At(const SigPoint* p) { return {p->x, p->y}; }

int32_t NetOfEntry(DDMContext* ctx, const SelectObj* sel, int32_t c) {
  int32_t net = -1, word = -1;
  char name[32], name2[32];
  DDM_NetSelDataNetno(ctx, sel, 0, c, &net, &word, name, name2);
  return net;
}

// Side end Q of the segment from corner g to neighbour q (note 2); false when
// q is a fillet that no longer fits (Q is then q itself).
bool SideEnd(const SigStringData* s, int32_t g, int32_t q, FmtXY* out) {
  const SigPoint* n = SigStringPoint(s, q);
  *out = At(n);
  const int32_t used = StringUsed(s), beyond = q + (q - g);
  if (n->kind != kSigPointFillet || beyond < 0 || beyond >= used) return true;
  const SigPoint* c = SigStringPoint(s, g);
  const SigPoint* b = SigStringPoint(s, beyond);
  const SigPoint* p1 = q < g ? b : c;
  const SigPoint* p2 = q < g ? c : b;
  FmtXY centre{}, t1{}, t2{};
  int side = 0;
  if (!calc_Fillet(n->x, n->y, p1->x, p1->y, p2->x, p2->y, n->value, &centre, &t1, &t2, &side, nullptr)) return false;
  *out = q < g ? t2 : t1;
  return true;
}

// The two tapers of the segment between g and q: the one on the segment's
// first point (start side) and the one on its second (end side).
struct SideTaper {
  int32_t point;
  uint32_t side;
  bool atCorner;
};
void SideTapers(int32_t g, int32_t q, SideTaper out[2]) {
  out[0] = {q < g ? q : g, kTaperStsAtFirst, q > g};
  out[1] = {q < g ? g : q, kTaperStsAtSecond, q < g};
}

void Aim(SigTaper* t, FmtXY corner, FmtXY q, bool atCorner) {
  const FmtXY far = atCorner ? q : corner, pad = atCorner ? corner : q;
  t->cx += pad.x - t->padX;
  t->cy += pad.y - t->padY;
  t->padX = pad.x, t->padY = pad.y;
  t->farX = far.x, t->farY = far.y;
}

// The taper test of one string entry on a copy with the corner moved.
int TaperTest(const Move& m, SelectGrpData& e, const SigStringData* s) {
  const int32_t used = StringUsed(s), g = e.pointIndex;
  if (g < 0 || g >= used) return 0;
  auto* copy = static_cast<SigStringData*>(MemAlloc(m.ctx->owner, s->length, kCaption));
  if (!copy) return kCMoveTaperBroken;
  std::memcpy(copy, s, s->length);
  SigPoint* c = SigStringPoint(copy, g);
  c->x += m.dx, c->y += m.dy;
  int result = 0;
  for (const int32_t q : {g - 1, g + 1}) {
    if (q < 0 || q >= used || result) continue;
    FmtXY end{};
    if (!SideEnd(copy, g, q, &end)) {
      e.flags |= q < g ? kCMovePrevFilletDropped : kCMoveNextFilletDropped;
      SigStringPoint(copy, q)->kind = kSigPointLine;
    }
    SideTaper tapers[2];
    SideTapers(g, q, tapers);
    for (const SideTaper& st : tapers) {
      const SigTaper* t = DDM_SigTaper_GetTaperData(m.ctx, SigStringPoint(copy, st.point), st.side);
      if (!t) continue;
      SigTaper trial = *t;
      Aim(&trial, At(c), end, st.atCorner);
      if (DDM_SigTaper_FillCheck(m.ctx, &trial) != 1) result = kCMoveTaperBroken;
    }
  }
  MemFree(m.ctx->owner, copy, kCaption);
  return result;
}

// Derives the via number of a generated via row at its new place from the
// first level on which a string of the net reaches it.
void RenumberVia(const Move& m, SigVia* via, FmtXY to, int32_t* viaElement) {
  DataPH* levels = DDM_Open_LevelTable(m.ctx);
  void* vias = DDM_Open_ViaTable(m.ctx);
  const int32_t count = levels ? TLV_Get_Level_UseNum(levels) : 0;
  for (int32_t l = 1; l <= count; ++l) {
    const uint32_t type = TLV_GetLevCode_DatType(levels, int16_t(l));
    if (type == 3 || type == 5 || type == 6 || type == 7 || type == 8) continue;
    if (!DDM_SigDataExistCheck_SigLine(m.ctx, m.net, to.x, to.y, int16_t(l), 1)) continue;
    const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, via->viaNo) : nullptr;
    const int32_t old = via->viaNo;
    if (row && DDM_SetViaNewViaNo(m.ctx, m.net, via, TVT_Get_DefViaNo(row), old, int16_t(l), 1, 0) > 0) {
      if (viaElement) *viaElement = via->elementNo;
      ReportViaViaNo(EditSink_Members(), m.net, 0, l, 0, 0, *via, old);
    } else {
      plat::MessageBox(m.view, QNT_LoadString(kIdsDefViaNoFlash), QNT_LoadString(kIdsViaNoUpdateCaption),
                       plat::MB_OK | plat::MB_ICONSTOP);
    }
    return;
  }
}

// The defined-via mode's via numbers at the new place: 0, the pin update's
// failure code, or -71 for a missing page (nothing has moved: a failure, not
// a move made).
int ViaNumbers(const Move& m, const SelectObj* sel, FmtXY to, int32_t* pinElement, int32_t* viaElement) {
  bool firstString = true;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
    const SelectGrpData& e = sel->grp[0]->data[i];
    uint32_t code = 0;
    void* rec = SelEntryRecord(m.ctx, &e, &code);
    if (!rec) return kCMoveTaperBroken;
    if (code == kPageCodeSigString && firstString) {
      firstString = false;
      const SigPoint* p = StringPointAt(rec, e.pointIndex);
      if (!p) continue;
      const int r = DDM_SigPlace_PntViaNoUpdate(m.ctx, m.net, p->x + m.dx, p->y + m.dy,
                                                static_cast<SigStringData*>(rec)->level, pinElement, viaElement, 1);
      if (r != 0) return r;
    } else if (code == kPageCodeSigVia) {
      auto* v = static_cast<SigVia*>(rec);
      if (v->viaNo >= kGeneratedRows) RenumberVia(m, v, to, viaElement);
    }
  }
  return 0;
}

void Broadcast(int op, uint32_t code, int32_t levelField, int32_t element, int32_t bytes, const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), op, code, 0, levelField, element, 0, 0, 0, bytes, payload);
}

void MoveRats(const Move& m, const SelectGrpData& e, Rats* r) {
  r->status |= kSigStsHidden;
  DDM_DspNetGrpData(m.ctx, m.view, r, 0, 0, 0);
  Broadcast(kTzmcUpdate, kPageCodeRats, 2, r->elementNo, sizeof *r, r);
  if ((e.flags & 0xFFFF) == 0) r->x1 += m.dx, r->y1 += m.dy;
  else r->x2 += m.dx, r->y2 += m.dy;
  r->len = Distance_Pnt_to_Pnt(r->x1, r->y1, r->x2, r->y2);
  r->status &= ~kSigStsHidden;
  DDM_DspNetGrpData(m.ctx, m.view, r, 0, 0, 0);
  Broadcast(kTzmcUpdate, kPageCodeRats, 1, r->elementNo, sizeof *r, r);
}

void MoveVia(const Move& m, SigVia* v) {
  v->status |= kSigStsHidden;
  DDM_DspNetGrpData(m.ctx, m.view, v, 0, 0, 0);
  Broadcast(kTzmcUpdate, kPageCodeSigVia, 2, v->elementNo, sizeof *v, v);
  v->x += m.dx, v->y += m.dy;
  v->status &= ~kSigStsHidden;
  DDM_DspNetGrpData(m.ctx, m.view, v, 0, m.check, m.net);
  Broadcast(kTzmcUpdate, kPageCodeSigVia, 0, v->elementNo, sizeof *v, v);
}

void SetErase(SigPoint* p, bool on) {
  p->marks = on ? uint16_t(p->marks | kCEditErase) : uint16_t(p->marks & ~kCEditErase);
}

void RetargetTaper(const Move& m, SigTaper* t, FmtXY corner, FmtXY q, bool atCorner) {
  t->status |= kSigStsHidden;
  DDM_DspNetGrpData(m.ctx, m.view, t, 0, 0, 0);
  Broadcast(kTzmcLock, kPageCodeSigTaper, 1, t->elementNo, 0, nullptr);
  Aim(t, corner, q, atCorner);
  t->status &= ~kSigStsHidden;
  DDM_DspNetGrpData(m.ctx, m.view, t, 0, 0, 0);
  Broadcast(kTzmcUpdate, kPageCodeSigTaper, 1, t->elementNo, sizeof *t, t);
}

// One side of a moved string corner: the neighbour's fillet kept, dropped or
// (moving back) restored, the segment redrawn, its tapers re-aimed.
void MoveSide(const Move& m, SelectGrpData& e, SigStringData* s, int32_t g, int32_t q) {
  const bool prev = q < g;
  const int32_t dropped = prev ? kCMovePrevFilletDropped : kCMoveNextFilletDropped;
  int32_t& radius = e.words[prev ? kWordPrevRadius : kWordNextRadius];
  SigPoint* n = SigStringPoint(s, q);
  const int32_t seg = prev ? q : g;
  FmtXY end = At(n);
  if (m.back) {
    if (e.flags & dropped) {
      e.flags &= ~dropped;
      n->kind = kSigPointFillet;
      n->value = radius;
    }
  } else if (n->kind == kSigPointFillet) {
    radius = n->value;
    if (!SideEnd(s, g, q, &end)) {
      e.flags |= dropped;
      n->kind = kSigPointLine;
    }
  }
  // Straight points keep the length of the segment they own (note 3).
  const int32_t used = StringUsed(s);
  for (const int32_t k : {seg, q}) {
    SigPoint* p = SigStringPoint(s, k);
    if (!SigPointIsStraight(p->kind)) continue;
    const SigPoint* to = k + 1 < used ? SigStringPoint(s, k + 1) : nullptr;
    p->value = to ? Distance_Pnt_to_Pnt(p->x, p->y, to->x, to->y) : 0;
  }
  SetErase(SigStringPoint(s, seg), false);
  DDM_DspNetGrpData(m.ctx, m.view, s, seg, m.check, m.net);
  SideTaper tapers[2];
  SideTapers(g, q, tapers);
  for (const SideTaper& st : tapers)
    if (SigTaper* t = DDM_SigTaper_GetTaperData(m.ctx, SigStringPoint(s, st.point), st.side))
      RetargetTaper(m, t, At(SigStringPoint(s, g)), end, st.atCorner);
}

void MoveStringPoint(const Move& m, SelectGrpData& e, SigStringData* s) {
  const int32_t used = StringUsed(s), g = e.pointIndex;
  if (g < 0 || g >= used) return;
  for (const int32_t seg : {g - 1, g}) {
    if (seg < 0 || seg + 1 >= used) continue;
    SetErase(SigStringPoint(s, seg), true);
    DDM_DspNetGrpData(m.ctx, m.view, s, seg, 0, 0);
  }
  SigPoint* c = SigStringPoint(s, g);
  c->x += m.dx, c->y += m.dy;
  if (m.back) CEditRestoreParkedMarks(s, g);
  else CEditParkChamferMarks(s, g);
  if (g > 0) MoveSide(m, e, s, g, g - 1);
  if (g + 1 < used) MoveSide(m, e, s, g, g + 1);
  SigStringReport(kTzmcUpdate, 0, 1, s->elementNo, s);
}

}  // namespace

int DDM_SigCMoveDataMove(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int32_t fromX, int32_t fromY,
                         int32_t toX, int32_t toY, int back, int check, int32_t* pinElement, int32_t* viaElement) {
  if (SelGroup0Count(ctx, sel) < 1) return 1;
  DDM_SetOwnerWnd(ctx, view);
  SelectGrp* grp = sel->grp[0];
  Move m{ctx, view, toX - fromX, toY - fromY, back != 0, check, 0};
  if (!back) {
    if (!DDM_SigCMove_LengthCheck(ctx, sel, fromX, fromY, toX, toY, nullptr)) return kCMoveTooShort;
    const int code = DDM_SigCMove_ConnectCheck(view, ctx, sel, fromX, fromY, toX, toY, 0);
    if (code < 0) return code;
    m.net = NetOfEntry(ctx, sel, 0);
    if (DDM_GetDefViaUse(ctx)) {
      const int r = ViaNumbers(m, sel, {toX, toY}, pinElement, viaElement);
      if (r != 0) return r;
    }
    for (int32_t i = 0; i < grp->count; ++i) {
      uint32_t code2 = 0;
      const void* rec = SelEntryRecord(ctx, &grp->data[i], &code2);
      if (!rec) return kCMoveTaperBroken;
      if (code2 != kPageCodeSigString) continue;
      if (const int r = TaperTest(m, grp->data[i], static_cast<const SigStringData*>(rec))) return r;
    }
  } else {
    m.net = NetOfEntry(ctx, sel, 0);
  }
  for (int32_t i = 0; i < grp->count; ++i) {
    SelectGrpData& e = grp->data[i];
    if (!back) e.flags &= ~(kCMovePrevFilletDropped | kCMoveNextFilletDropped);
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, &e, &code);
    if (!rec) break;
    if (code == kPageCodeRats) MoveRats(m, e, static_cast<Rats*>(rec));
    else if (code == kPageCodeSigVia) MoveVia(m, static_cast<SigVia*>(rec));
    else if (code == kPageCodeSigString) MoveStringPoint(m, e, static_cast<SigStringData*>(rec));
  }
  return 0;
}
