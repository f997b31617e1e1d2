// The SMD taper tests' design: placed parts whose shapes carry SMD pads drawn
// as lines (round-ended line row 3, square-ended row 4) or as planes, traces
// of line row 2 (1.0 mm wide), levels 1 and 2 swapping, and helpers that store
// traces and read back the live figure lines of a level.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/taper_arc_panels.h"
#include "editor/shell/option_panels.h"
#include "editor/figure/fig_kinds.h"
#include "tests/editor/parts/placed_parts_fixture.h"

namespace smd_test {

using parts_test::kMm;
inline constexpr int32_t kTraceRow = 2, kRoundPadRow = 3, kSquarePadRow = 4, kSquareAperture = 8;
inline constexpr int32_t kW = kMm;                 // the trace width
inline constexpr int32_t kPadWidth = 12 * kMm / 10;  // the pad lines' width
inline constexpr int32_t kPlaneRow = 2, kPlaneWidth = kMm / 10;  // the pad planes' outline

// The SMD taper panel's mode, taper length and width, as the panel writes
// them.
inline void SetSmdPanel(MainWndState* main, int32_t mode, double lengthMm, int32_t width) {
  PanelRecord* r = PANEL_Record(main, kSmdTaperPanelNo);
  PanelSet(r, taper_values::kSelectionMode, mode);
  PanelSet(r, taper_values::kTaperLength, lengthMm);
  PanelSet(r, taper_values::kTaperWidth, width);
}

struct SmdDesign : parts_test::PlacedParts {
  void SetUp() override {
    PlacedParts::SetUp();
    Row(kTraceRow)->aptNo = Row(kRoundPadRow)->aptNo = 0;  // their own widths
    Row(kTraceRow)->width = kW;
    Row(kRoundPadRow)->width = kPadWidth;
    Row(kSquarePadRow)->aptNo = kSquareAperture;
    SetAperture(kSquareAperture, kPadWidth, kPadWidth, 1);
    PlaneRow(kPlaneRow)->aptNo = 0;
    PlaneRow(kPlaneRow)->width = kPlaneWidth;
    tables2_test::Put<int16_t>(Level(1), 32, 2);  // levels 1 and 2 swap
    tables2_test::Put<int16_t>(Level(2), 32, 1);
  }
  ZLinTbl* Row(int32_t k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16) + k;
  }
  PlnLinTbl* PlaneRow(int32_t k) {
    return reinterpret_cast<PlnLinTbl*>(static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16) + k;
  }
  // A pad plane of the shape on the level: the outline through the points,
  // closed back to the first, drawn with plane line kPlaneRow.
  void PadPlane(DataPH* shape, int16_t level, int16_t pinNo, const std::vector<FmtXY>& pts) {
    const auto n = static_cast<int32_t>(pts.size()) + 1;
    DataPH* page = PDP_AllocNewDataArea_ShpPln2(level, 0, dam_Get_key_of_DataPH(shape, 4), n + 1);
    ASSERT_NE(page, nullptr);
    page->status |= kShapePlanePad;
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(page));
    r[0].head = MakePzbHead(kPzbOutlineHead, kPlaneRow, n, 0);
    r[0].head.pinNo = pinNo;
    for (int32_t i = 0; i < n; ++i) {
      const FmtXY a = pts[size_t(i) % pts.size()], b = pts[size_t(i + 1) % pts.size()];
      PzbPoint& pt = r[1 + i].pt;
      pt = PzbPoint{};
      pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
      pt.lineNo = kPlaneRow;
      pt.x = a.x, pt.y = a.y;
      pt.length = static_cast<int32_t>(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
    }
    page->cnt = n + 1;
  }
  static std::vector<FmtXY> Square(FmtXY c, int32_t half) {
    return {{c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x + half, c.y + half}, {c.x - half, c.y + half}};
  }
  struct PadLine {
    FmtXY a, b;
    int16_t pinNo = 1;
    int32_t row = kRoundPadRow;
    int16_t level = 1;
  };
  // A shape with the two pins of the placed-parts shape (a body of 40 mm
  // square) and the pad lines, each on its level's page.
  DataPH* PadShape(const char* name, const std::vector<PadLine>& pads) {
    DataPH* shape = Shape(name, 40 * kMm, 40 * kMm);
    const int32_t key = dam_Get_key_of_DataPH(shape, 4);
    for (const PadLine& p : pads) {
      DataPH* page = PDP_AllocNewDataArea_ShpLin(p.level, key, 1);
      QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(page))[page->cnt++];
      PDL_MakeNewQNLine(kFigKindLine, &r, p.row, -1, -1, p.pinNo, p.a.x, p.a.y, p.b.x, p.b.y);
    }
    return shape;
  }
  // A trace stored on the level; its element number.
  QNFigRec* Trace(int16_t level, FmtXY a, FmtXY b, uint32_t status = 0, int32_t net = 7) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, kTraceRow, -1, net, -1, a.x, a.y, b.x, b.y);
    r.status = status;
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  QNFigRec* ArcTrace(int16_t level, FmtXY c, int32_t radius, FmtXY s, FmtXY e, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kFigKindArcCcw, &r, kTraceRow, -1, 7, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
    r.status = status;
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  // The live figure lines of the level, oldest first.
  static std::vector<QNFigRec> Live(int16_t level) {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      if (l == level && !FigIsDeleted(r)) out.push_back(r);
      return true;
    });
    return out;
  }
  static std::vector<QNFigRec> Strokes(int16_t level) {
    std::vector<QNFigRec> out;
    for (const QNFigRec& r : Live(level))
      if (r.status & kFigAcTaper) out.push_back(r);
    return out;
  }
};

}  // namespace smd_test
