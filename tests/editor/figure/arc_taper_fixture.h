// The arc-taper tests' design: the figure paint fixture with its class page,
// a round pad of 1 mm (aperture 8, radius 50000) and one without size
// (aperture 9), line rows 6 (0.2 mm), 7 (as wide as the pad) and 8 (free for
// the test's width), a recording member client numbering from 100, and no
// minimum line length.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace tolva::test {

struct ArcTaperFixture : FigPaintFixture {
  static constexpr int32_t kPadApt = 8, kNoSizeApt = 9;
  static constexpr int32_t kRow = 6, kWideRow = 7, kFreeRow = 8;
  static constexpr int32_t kR = 50000, kW = 20000;
  TzmcReportRecorder recorder;
  DataPH* cls = nullptr;

  void SetUp() override {
    FigPaintFixture::SetUp();
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    cls = PDL_Get_PdlClass();
    ASSERT_NE(cls, nullptr);
    SetAperture(kPadApt, 2 * kR, 0);
    SetAperture(kNoSizeApt, 0, 0);
    for (int32_t row : {kRow, kWideRow, kFreeRow}) LineRow(row)->aptNo = 0;  // the rows' own widths
    LineRow(kRow)->width = kW;
    LineRow(kWideRow)->width = 2 * kR;
    ENV_SetLineLenMin(env, 0);
    TZMC_TestSetElementCounter(100);
  }
  static QNFigRec Pad(int32_t x = 0, int32_t y = 0, int32_t apt = kPadApt) {
    QNFigRec r{};
    r.kind = kFigKindFlash;
    r.tableNo = apt;
    r.p.pos = {x, y};
    return r;
  }
  static QNFigRec Line(FmtXY a, FmtXY b, int32_t row = kRow, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, row, -1, 77, -1, a.x, a.y, b.x, b.y);
    r.status = status;
    return r;
  }
  // The line stored on the level, its reports taken.
  QNFigRec* Store(int16_t level, const QNFigRec& line, DataPH** page = nullptr) {
    QNFigRec r = line;
    DataPH* at = nullptr;
    QNFigRec* stored = PDL_InsertNewData(level, &r, &at);
    EXPECT_NE(stored, nullptr);
    if (page) *page = at;
    TZMC_TestTakeReports();
    return stored;
  }
  // Every live record of the level.
  static std::vector<QNFigRec> OnLevel(int16_t level) {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      if (l == level && !FigIsDeleted(r)) out.push_back(r);
      return true;
    });
    return out;
  }
  static std::vector<QNFigRec> ArcsOn(int16_t level) {
    std::vector<QNFigRec> out;
    for (const QNFigRec& r : OnLevel(level))
      if (r.kind != kFigKindLine) out.push_back(r);
    return out;
  }
};

}  // namespace tolva::test
