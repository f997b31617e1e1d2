// The dimension line in the running program: chosen from the menu, the two
// points and the text position clicked in the view on the input grid, the
// dimension read back from the design and seen on the view.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/artwork/dim_geometry.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

// Draws one horizontal dimension by clicks, then checks it in the stored design and as a change in
// the view. Each click is sent only after the editor has asked for a point, which keeps the clicks
// in step with the command. ReadDesign opens the work store for itself once the command has ended,
// and brings back the line count, the texts and the fraction digits together in one Drawn.
constexpr int32_t kMm = 100000;

struct Drawn {
  int lines = 0;
  std::vector<std::string> texts;
  int digits = 0;
};

Drawn ReadDesign() {
  Drawn d;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return d;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    // The negated flag adds 1 for a live line and 0 for a deleted one.
    d.lines += !FigIsDeleted(r);
    return true;
  });
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    if (t.status & kTextDeleted) return true;
    std::string s;
    // The length comes from count, so no terminator is looked for in codes.
    for (int i = 0; i < t.count; ++i) s += static_cast<char>(t.codes[i]);
    d.texts.push_back(s);
    return true;
  });
  d.digits = ENV_GetFraction(DDM_Open_EnvironTable(ctx));
  DDM_Close(ctx);
  return d;
}

TEST(ProgramDimensionLine, AHorizontalDimensionFromTheMenu) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    ENV_SetFraction(DDM_Open_EnvironTable(ctx), 2);
    ENV_SetTextHeight(DDM_Open_EnvironTable(ctx), kMm);
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  int32_t cx = 0, cy = 0;
  editor.Design(editor.View()->rect().center(), &cx, &cy);
  // Integer division drops the part below one millimetre, 1234567 becoming 1200000, so the clicks
  // below fall on the input grid.
  cx = cx / kMm * kMm, cy = cy / kMm * kMm;
  editor.Settle();
  const QImage before = editor.ViewImage();

  ASSERT_TRUE(editor.MenuId(40110));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx - 5 * kMm, cy - 2 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The ends lie 10 mm apart in x and 5 mm in y. The sloping distance would be about 11.18, so the
  // value 10 expected below shows that x alone is measured.
  editor.Click(editor.Pixel(cx + 5 * kMm, cy + 3 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx, cy + 6 * kMm));  // the text above, between the ends
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx, cy), true, true);  // finished: the command ends
  ASSERT_TRUE(editor.WaitIdle());

  const Drawn d = ReadDesign();
  EXPECT_EQ(d.lines, 7);
  ASSERT_EQ(d.texts.size(), 1u);
  EXPECT_EQ(d.texts[0], DimValueText(10, d.digits));
  editor.Settle();
  EXPECT_NE(editor.ViewImage(), before) << "the dimension is shown";
}

}  // namespace
