// Fills and keep-out areas of a level as fill sets of the design rule check
// (see drc_conv_lines.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {


struct Polygon {
  DrcPolyHead head{};
  std::vector<DrcPolyEdge> edges;
  int32_t outer = -1;
};

bool ToPolygon(plat::Hwnd owner, const DataPH* page, int16_t level, int32_t lineNo, Polygon* out) {
  out->edges.assign(static_cast<size_t>(std::max(page->cnt, 1)) + 1, DrcPolyEdge{});
  return drcPlnConvertPZBtoQN(owner, page, 0, level, &out->head, out->edges.data(),
                              static_cast<int32_t>(out->edges.size()), &out->outer, 0, lineNo) != 0 &&
         out->head.last >= 0;
}

// A fill the plane line cannot draw (its inward copy fails) or whose outline
// does not convert is left out of the check, not the end of it: its place
// goes into the report's message lines and the progress window, once per
// fill and run, relative to the grid origin.
void ReportLeftOut(plat::Hwnd owner, const DataPH* page, int16_t level, int32_t lineNo, const char* why) {
  static const std::string format = plat::ToSjis("%s レベル%d (%.4lf,%.4lf) この塗り込みはチェックしていません");
  Polygon poly;
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  const FmtXY o = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
  FmtXY at{0, 0};
  if (ToPolygon(owner, page, level, lineNo, &poly)) at = {poly.edges[0].x1, poly.edges[0].y1};
  char text[320];
  std::snprintf(text, sizeof text, format.c_str(), plat::ToSjis(why).c_str(), level, (at.x - o.x) / kUnitsPerMm,
                (at.y - o.y) / kUnitsPerMm);
  if (DrcRun_AddMessage(text)) DrcProgress_Send(DrcRun_State().progress, 1, 0, reinterpret_cast<intptr_t>(text));
}

// The conversion makes short arcs of an outline straight; the check puts
// them back, since a chord lies nearer than its arc to what the outline
// bends around (a void's arc about a VIA) by up to its sagitta. An arc
// whose sagitta is under a unit stays its chord: that is the copper to the
// unit, and the measures take so short an arc's circle for more of it than
// there is.
constexpr double kChordSagitta = 1.0;

bool ChordIsTheArc(const DrcPolyEdge& e) {
  const double half = std::hypot(double(e.x2) - e.x1, double(e.y2) - e.y1) / 2, r = e.length;
  return half < r && r - std::sqrt(r * r - half * half) < kChordSagitta;
}

void KeepShortArcs(const std::vector<DrcPolyEdge>& edges, DrcFillPiece* piece) {
  const size_t n = std::min(edges.size(), piece->prims.size());
  for (size_t i = 0; i < n; ++i) {
    const DrcPolyEdge& e = edges[i];
    DRCLA& d = piece->prims[i];
    if (!(e.flags & kPolyEdgeArcBit) || d.kind == kDrclaArc || ChordIsTheArc(e)) continue;
    d.kind = kDrclaArc;
    // The arc's ends are the edge's, counterclockwise: a clockwise arc keeps
    // its mark of ends exchanged, or the point-in-fill test counts its
    // crossing the wrong way round.
    static_assert(kPolyEdgeSwapped == kDrclaFlagEndsExchanged && kPolyEdgeHalfTurn == kDrclaFlagHalfTurnOrMore);
    constexpr uint32_t kTurn = kDrclaFlagEndsExchanged | kDrclaFlagHalfTurnOrMore;
    d.flags = (d.flags & ~kTurn) | kDrclaFlagArc | (uint32_t(e.flags) & kTurn);
    d.x1 = e.x1, d.y1 = e.y1, d.x2 = e.x2, d.y2 = e.y2;
    d.dx = e.dx, d.dy = e.dy;
    d.length = e.length;
  }
}

// Every live fill of the level, shrunk first when the offset method is on,
// as a piece of 'set'; a fill whose copy fails or whose outline does not
// convert is reported and left out.
void ConvertFills(DDMContext* ctx, int16_t level, bool clearNet, DrcFillSet* set) {
  const plat::Hwnd owner = SHELL_Port().ViewWindow();
  DataPH* levels = TLV_Of(ctx);
  for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
       page = dam_PrevPage(page, kKindPlanes, 1, level)) {
    if ((page->status & kPlanePageDeleted) || FigPageRecordCount(page, sizeof(PzbRec)) < 1) continue;
    auto* recs = static_cast<PzbRec*>(DAM_GetPageData(page));
    const int32_t lineNo = recs[0].head.lineNo;
    std::optional<DrcFillOffset> offset;
    if (DrcConv_Run().figPlaneOffset) {
      offset.emplace(ctx, owner, page);
      if (!offset->get()) {
        ReportLeftOut(owner, page, level, lineNo, "塗り込みオフセットでエラーがありました");
        continue;
      }
    }
    const DataPH* copy = offset ? offset->get() : nullptr;
    Polygon poly;
    if (!ToPolygon(owner, copy ? copy : page, level, lineNo, &poly)) continue;  // no outline: nothing to check
    const std::vector<DrcPolyEdge> edges = poly.edges;
    DrcFillPiece piece;
    piece.prims.resize(static_cast<size_t>(poly.head.last) + 2);
    const bool ok = drcPlnConvertPZBtodrcTantai(ctx, owner, &poly.head, poly.edges.data(), 0, poly.head.last, level, 0,
                                                0, 0, 0, 0, piece.prims.data()) != 0;
    if (!ok) {
      ReportLeftOut(owner, page, level, lineNo, "塗り込みデータ化けのため");
      continue;
    }
    piece.prims.resize(static_cast<size_t>(poly.head.last) + 1);
    KeepShortArcs(edges, &piece);
    piece.source = page;
    piece.secondCount = poly.outer;
    piece.level = level;
    piece.posiNega = static_cast<int16_t>(TLV_GetPosiNega(levels, level));
    set->pieces.push_back(std::move(piece));
    if (clearNet) recs[0].head.phNet = -1;
  }
}

}  // namespace

int DrcPZbConv_DrcPln(DDMContext* ctx, int16_t level, int clearNet) {
  DrcFillSet& set = DrcRun_State().shapes.levelFills;
  set = DrcFillSet{};
  set.level = level;
  ConvertFills(ctx, level, clearNet != 0, &set);
  return 1;
}

int DrcKeepOutConv_Pln(DDMContext* ctx, int16_t level) {
  DrcFillSet set;
  set.level = level;
  ConvertFills(ctx, level, false, &set);
  DrcRun_State().shapes.keepOutFills = std::move(set);
  return 1;
}
