// Fills and keep-out areas of a level as fill sets of the design rule check
// (see drc_conv_lines.h).
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/check/check_strings.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/base/res/string_table.h"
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
#include "editor/drc/drc_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"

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

// The box of a fill that could not be shrunk: the elements of its outer
// contour, relative to the grid origin, the first few of them.
void ShowOffsetFailure(plat::Hwnd owner, const DataPH* page, int16_t level, int32_t lineNo) {
  std::string text = QNT_LoadString(kIdsDrcFillOffsetFailed);
  Polygon poly;
  if (ToPolygon(owner, page, level, lineNo, &poly)) {
    const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
    const FmtXY o = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
    for (int32_t i = 0; i <= poly.outer && i < poly.head.last + 1; ++i) {
      if (i == kDrcOffsetMessageElements) {
        text += EDT_LoadString(EDS_DRC_OFFSET_MORE);
        break;
      }
      const DrcPolyEdge& e = poly.edges[static_cast<size_t>(i)];
      char line[160];
      std::snprintf(line, sizeof line, QNT_LoadString(kIdsDrcFillOffsetEdge), (e.x1 - o.x) / kUnitsPerMm,
                    (e.y1 - o.y) / kUnitsPerMm, (e.x2 - o.x) / kUnitsPerMm, (e.y2 - o.y) / kUnitsPerMm);
      text += line;
    }
  }
  SHELL_Port().MessageBox(owner, text, QNT_LoadString(kIdsDrcCaption), plat::MB_OK | plat::MB_ICONERROR);
}

void ShowGarbled(plat::Hwnd owner) {
  SHELL_Port().MessageBox(owner, QNT_LoadString(kIdsDrcFillGarbled), QNT_LoadString(kIdsDrcCaption),
                          plat::MB_OK | plat::MB_ICONERROR);
}

// The conversion makes short arcs of an outline straight; the check puts
// them back, since a chord lies nearer than its arc to what the outline
// bends around (a void's arc about a VIA) by up to its sagitta.
void KeepShortArcs(const std::vector<DrcPolyEdge>& edges, DrcFillPiece* piece) {
  const size_t n = std::min(edges.size(), piece->prims.size());
  for (size_t i = 0; i < n; ++i) {
    const DrcPolyEdge& e = edges[i];
    DRCLA& d = piece->prims[i];
    if (!(e.flags & kPolyEdgeArcBit) || d.kind == kDrclaArc) continue;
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

enum class Walk { kDone, kOffsetFailed, kGarbled };

// Every live fill of the level, shrunk first when the offset method is on,
// as a piece of 'set'.
Walk ConvertFills(DDMContext* ctx, int16_t level, bool clearNet, DrcFillSet* set) {
  const plat::Hwnd owner = SHELL_Port().ViewWindow();
  DataPH* levels = TLV_Get_TlvClass();
  for (DataPH* page = dam_PrevPage(nullptr, kKindPlanes, 1, level); page;
       page = dam_PrevPage(page, kKindPlanes, 1, level)) {
    if ((page->status & kPlanePageDeleted) || FigPageRecordCount(page, sizeof(PzbRec)) < 1) continue;
    auto* recs = static_cast<PzbRec*>(DAM_GetPageData(page));
    const int32_t lineNo = recs[0].head.lineNo;
    std::optional<DrcFillOffset> offset;
    if (DrcConv_Run().figPlaneOffset) {
      offset.emplace(ctx, owner, page);
      if (!offset->get()) {
        ShowOffsetFailure(owner, page, level, lineNo);
        return Walk::kOffsetFailed;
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
      ShowGarbled(owner);
      return Walk::kGarbled;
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
  return Walk::kDone;
}

}  // namespace

int DrcPZbConv_DrcPln(DDMContext* ctx, int16_t level, int clearNet) {
  DrcFillSet& set = DrcRun_State().shapes.levelFills;
  set = DrcFillSet{};
  set.level = level;
  const Walk w = ConvertFills(ctx, level, clearNet != 0, &set);
  if (w == Walk::kOffsetFailed) set = DrcFillSet{};  // the set is made only after the walk
  return w == Walk::kDone ? 1 : 0;
}

int DrcKeepOutConv_Pln(DDMContext* ctx, int16_t level) {
  DrcFillSet set;
  set.level = level;
  const Walk w = ConvertFills(ctx, level, false, &set);
  DrcRun_State().shapes.keepOutFills = w == Walk::kDone ? std::move(set) : DrcFillSet{};
  return w == Walk::kDone ? 1 : 0;
}
