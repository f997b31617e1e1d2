// Moving and turning what a multi-part move caught (move_multi_move.h): the
// lists are handled in one order, parts first and texts last, by one
// transform; the line kinds (string points, rats, figure lines) live in
// move_multi_move_lines.cpp.
//
// NOTES ON THE DESIGN
//
// (1) Nothing is kept between calls: moving back is a second move by the
//     reverse vector, so every step here depends only on the records and the
//     marks the marking left on them.
// (2) A part turns about the centre by putting its placement point on the
//     centre, turning it there with the part move, and then putting the
//     placement point where the turn takes the old one.
// (3) A plane's points are stored relative to the origin of their contour:
//     the move shifts the origins only, the turn makes every point absolute
//     with the old origin, turns it, and stores it against the new origin.
#include "core/editops/move_multi_move.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_internal.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_payload.h"
#include "core/editops/move_multi_xf_internal.h"
#include "core/nets/part_move.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sig_via.h"
#include "core/select/sel_records_internal.h"

namespace {

void Report(uint32_t code, int32_t subMode, int32_t level, int32_t elementNo, int32_t v1, int32_t bytes,
            const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, subMode, level, elementNo, v1, 0, 0, bytes, payload);
}

// The part record page a caught part names when the record stands.
DataPH* LivePartRecord(DDMContext* ctx, const SymPlace* place) {
  DataPH* h = IsPagenoEmpty(place->partRecordPage) ? nullptr : dAM_GetPage(ctx->dam, place->partRecordPage);
  if (!h || h->dataCode != kPageCodeSymbol || h->pageSize < kDataPHBytes + sizeof(SymbolRec)) return nullptr;
  return (PdpRecords<SymbolRec>(h)->head & kPdpDeleted) ? nullptr : h;
}

PdpPlacement PlacementOf(PlaceFlags word) {
  return PdpPlacement{double(word >> 8) / 1000.0, int32_t(word & 1), int32_t((word >> 1) & 1)};
}

// An angle brought into [0, 360): a full turn is no turn.
double NormalAngle(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

void SymShift(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    SymPlace* place = SymPartOfPageNo(ctx, e.pageNo);
    DataPH* rec = place ? LivePartRecord(ctx, place) : nullptr;
    if (!rec) return;
    const PdpPlacement p = PlacementOf(place->placement);
    MemberSink members;  // a move by selection tells each record as it goes
    DDM_MoveSymbol(ctx, members, 0, 0, xf.dx, xf.dy, &p, &p, rec, nullptr);
  });
}

void SymTurn(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    SymPlace* place = SymPartOfPageNo(ctx, e.pageNo);
    DataPH* rec = place ? LivePartRecord(ctx, place) : nullptr;
    if (!rec) return;
    const FmtXY was{place->originX, place->originY};
    const PdpPlacement from = PlacementOf(place->placement);
    PdpPlacement to = from;
    to.angle = NormalAngle(from.angle + xf.angle);
    SymbolRec& sym = *PdpRecords<SymbolRec>(rec);
    sym.x = place->originX = xf.cx;
    sym.y = place->originY = xf.cy;
    MemberSink members;
    DDM_MoveSymbol(ctx, members, xf.cx, xf.cy, xf.cx, xf.cy, &from, &to, rec, nullptr);
    const FmtXY now = xf(was.x, was.y);
    sym.x = place->originX = now.x;
    sym.y = place->originY = now.y;
    ReportSymbolRecord(rec, 0, 0);
    ReportPartPage(place, 1, 0);
  });
}

void QnViaMove(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    QNFigRec* via = MoveMultiFigRecord(ctx, e, kPageCodeFigViaPage);
    if (!via) return;
    xf.Apply(via->p.pos.x, via->p.pos.y);
    Report(kPageCodeFigViaPage, 0, 0, 0, 0, sizeof *via, via);
  });
}

void SigViaMove(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    uint32_t code = 0;
    auto* via = static_cast<SigVia*>(SelEntryRecord(ctx, &e, &code));
    if (!via || code != kPageCodeSigVia) return;
    xf.Apply(via->x, via->y);
    Report(kPageCodeSigVia, 1, 0, 0, 0, kSigViaBytes, via);
  });
}

// Shifts (or turns, see (3)) every contour of one plane page.
void PlanePoints(PzbRec* r, int32_t count, const MoveMultiXf& xf) {
  FmtXY oldOrigin{0, 0}, newOrigin{0, 0};
  for (int32_t i = 0; i < count; ++i) {
    if (PzbIsHead(r[i].head.kind)) {
      oldOrigin = FmtXY{r[i].head.ox, r[i].head.oy};
      newOrigin = xf(oldOrigin.x, oldOrigin.y);
      r[i].head.ox = newOrigin.x, r[i].head.oy = newOrigin.y;
    } else if (xf.turn) {
      const FmtXY p = xf(oldOrigin.x + r[i].pt.x, oldOrigin.y + r[i].pt.y);
      r[i].pt.x = p.x - newOrigin.x, r[i].pt.y = p.y - newOrigin.y;
    }
  }
}

void PlaneMove(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    void* data = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
    if (!data || DAM_GetPageCode(data) != kPageCodePlanePage) return;
    DataPH* h = DAM_GetPageHeader(data);
    PzbRec* r = planes::Records(h);
    const int32_t count = planes::RecordCount(h);
    PlanePoints(r, count, xf);
    MinMaxRect area{};
    PZB_GetMinMaxPoint_Placed(&area, ctx, nullptr, r);
    DAM_SetArea(ctx->dam, data, area.minx, area.miny, area.maxx, area.maxy, nullptr);
    const int32_t elementNo = count > 0 && PzbIsHead(r[0].head.kind) ? r[0].head.elementNo : 0;
    const std::vector<unsigned char> payload = PZB_ReportPayload(h);
    Report(kPageCodePlanePage, 0, xf.turn ? 0 : 2, elementNo, int32_t(e.pageNo & 0xFFFF), kPzbReportBytes,
           payload.data());
  });
}

// The angle word keeps its low eight bits; the angle (1/1000 degree, above
// them) turns and keeps the sign of the sum, as the text module reads it.
uint32_t TurnedTextFlags(uint32_t flags, double angle) {
  const auto sum = static_cast<int64_t>(double(int32_t(flags) >> 8) + angle * 1000.0);
  const auto turned = static_cast<int32_t>(sum % 360000);
  return (static_cast<uint32_t>(turned) << 8) | (flags & 0xFF);
}

void TextMove(DDMContext* ctx, SelectObj* list, const MoveMultiXf& xf) {
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    void* data = IsPagenoEmpty(e.pageNo) ? nullptr : DAM_GetPage(ctx->dam, e.pageNo);
    if (!data || DAM_GetPageCode(data) != kPageCodeTextPage) return;
    if (e.index < 0 || e.index >= FigPageRecordCount(DAM_GetPageHeader(data), sizeof(TextRec))) return;
    TextRec& t = static_cast<TextRec*>(data)[e.index];
    xf.Apply(t.x, t.y);
    for (TextCorner& c : t.corner) xf.Apply(c.x, c.y);
    if (xf.turn) t.flags = TurnedTextFlags(t.flags, xf.angle);
  });
}

void MoveAll(DDMContext* ctx, MoveSymMultiObj* obj, const MoveMultiXf& xf) {
  if (!ctx || !obj) return;
  (xf.turn ? SymTurn : SymShift)(ctx, obj->symList, xf);
  QnViaMove(ctx, obj->qnViaList, xf);
  SigViaMove(ctx, obj->sigViaList, xf);
  PlaneMove(ctx, obj->planeList, xf);
  MoveMultiSigLines(ctx, obj->sigLineList, xf);
  MoveMultiRats(ctx, obj->ratsList, xf);
  MoveMultiQnLines(ctx, obj->qnLineList, xf);
  TextMove(ctx, obj->textList, xf);
}

}  // namespace

void DDM_MoveSymMulti_Move(DDMContext* ctx, MoveSymMultiObj* obj, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t) {
  MoveAll(ctx, obj, MoveMultiShift(x1, y1, x2, y2));
}

void DDM_MoveSymMulti_Rot(DDMContext* ctx, MoveSymMultiObj* obj, int32_t cx, int32_t cy, double angle, int32_t) {
  MoveAll(ctx, obj, MoveMultiTurn(cx, cy, angle));
}
