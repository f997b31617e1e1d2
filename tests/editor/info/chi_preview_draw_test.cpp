// The part-file drawing: the scales, hidden levels, pin names, thin text
// strokes on a small scale, the print's colours and grey fills, and the
// loaded part gone again afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/font/font_internal.h"
#include "core/db/parts/part_pages.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "editor/info/chi_preview_draw.h"
#include "editor/parts/preview_draw.h"
#include "editor/parts/preview_map.h"
#include "platform/dc_recording.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Writes small part files to the temp folder, draws them with ChiPreview_Draw for the screen or
// ChiPrint_DrawPart for paper, and checks the calls, pens and brushes that a recording device
// context kept. The expected coordinates follow from the scale: the body's longer side plus the
// widest pad is counted in steps of 0.1 mm and fitted into 270 units about the centre (150, 150).
// Level, via, palette and pin-name settings live in shared tables or switches outside the part
// file, so each test sets what it needs before drawing. The fixture resets the pin-name switch
// before and after a test.
constexpr int32_t kMm = 100000;

// Compares the whole text of a call, so one unit of difference in a coordinate is a miss. It says
// nothing about the order of calls.
bool Has(const plat::RecordingDc& dc, const std::string& call) {
  return std::find(dc.Calls().begin(), dc.Calls().end(), call) != dc.Calls().end();
}

struct ChiDraw : tolva::test::SelEngineFixture {
  std::string folder;
  void SetUp() override {
    SelEngineFixture::SetUp();
    SetLevel(1, 1, 2);
    TVT_Get_TvtViaLayerTbl(Vias())[1].levelCode = 2;
    folder = plat::WindowsPath(tolva::test::TempDir());
    PreviewSetCentre(150, 150);
    // The switch outlives a test, so it is cleared here as well as in TearDown; a name left on
    // would add strokes to the next drawing.
    ChiPreview_SetPinNames(false);
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
  }
  void TearDown() override {
    ChiPreview_SetPinNames(false);
    tolva::test::RestoreScriptedHooks();
    SelEngineFixture::TearDown();
  }
  // A part file of a body w wide and h high about (0, 0).
  chi_test::ChiImage Body(int32_t w, int32_t h) {
    chi_test::ChiImage img;
    // Halves by integer division, so use even sizes: 4000 by 2000 gives the corners -2000, -1000
    // and 2000, 1000.
    img.body[0] = -w / 2, img.body[1] = -h / 2, img.body[2] = w / 2, img.body[3] = h / 2;
    return img;
  }
  // A failed assertion leaves only this helper, not the calling test, which then goes on and fails
  // at the drawing.
  void Write(const char* name, const chi_test::ChiImage& img) {
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + name + ".chi", img.Build()));
  }
  static chi_test::Pad PadAt(int32_t x, int32_t y, const char* name) {
    chi_test::Pad p;
    p.x = x, p.y = y, p.viaNo = 5, p.name = name;
    return p;
  }
};

// The screen scale is 270 over the length in whole steps of 10000. Body and pad add up to 2200000,
// which is 220 steps; a rest of 9999 is cut off. Lengths below one step are raised to one, which
// keeps the divisor from being zero.
TEST_F(ChiDraw, TheScalesDivideByWholeUnitsOfAtLeastOne) {
  EXPECT_DOUBLE_EQ(ChiPreview_Scale(20 * kMm, 2 * kMm), 270.0 / 220);
  EXPECT_DOUBLE_EQ(ChiPreview_Scale(20 * kMm + 9999, 0), 270.0 / 200) << "whole 0.1 mm";
  EXPECT_DOUBLE_EQ(ChiPreview_Scale(5000, 4000), 270.0) << "under 0.1 mm counts as 0.1 mm";
  EXPECT_DOUBLE_EQ(ChiPreview_Scale(0, 0), 270.0);
  // The print counts in steps of 8000 instead: 80 mm is 8000000 / 8000 = 1000 steps. As drawing
  // units are 0.1 mm and steps 0.08 mm, the part fills 80 % of the shorter side.
  EXPECT_DOUBLE_EQ(ChiPrint_Scale(80 * kMm, 2000, 3000), 2000.0 / 1000) << "the shorter side";
  EXPECT_DOUBLE_EQ(ChiPrint_Scale(80 * kMm, 3000, 2000), 2000.0 / 1000);
  EXPECT_DOUBLE_EQ(ChiPrint_Scale(7999, 3000, 2000), 2000.0);
}

// The pad lies well inside the body, yet its width still goes into the scale: 200 + 20 steps. Half
// of 24.5 units is about 12, hence 138 to 162, and the alternatives below allow for rounding
// either way at each edge.
TEST_F(ChiDraw, ABodyOfTwentyMillimetresWithATwoMillimetrePadSpansTwoHundredSeventyUnits) {
  SetAperture(7, 2 * kMm, 2 * kMm);
  TablesUp();
  chi_test::ChiImage img = Body(20 * kMm, 10 * kMm);
  img.pads = {PadAt(0, 0, "1")};
  Write("WIDE", img);
  plat::RecordingDc dc;
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &dc, folder, "WIDE"), 1);
  // 2 mm at 270 / 220: 24.5 units across, about the centre.
  EXPECT_TRUE(Has(dc, "Ellipse 138 138 162 162") || Has(dc, "Ellipse 138 137 162 163") ||
              Has(dc, "Ellipse 137 137 162 162") || Has(dc, "Ellipse 138 138 163 163"))
      << ::testing::PrintToString(dc.Calls());
  EXPECT_EQ(PDP_SameShapeUseCheck(kPreviewShapeName, nullptr), nullptr) << "the loaded part is gone";
}

// Both scales would divide by zero here: 4000 is less than one step of 10000 on the screen and of
// 8000 in print.
TEST_F(ChiDraw, APartUnderATenthOfAMillimetreIsDrawnAtAFiniteScale) {
  chi_test::ChiImage img = Body(4000, 2000);
  img.lines = {chi_test::Side(-2000, 0, 2000, 0)};
  Write("TINY", img);
  plat::RecordingDc dc;
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &dc, folder, "TINY"), 1);
  // 0.04 mm across at 270 units for one 0.1 mm: 108 units.
  EXPECT_TRUE(Has(dc, "MoveTo 96 150") && Has(dc, "LineTo 204 150")) << ::testing::PrintToString(dc.Calls());
  plat::RecordingDc page;
  ASSERT_EQ(ChiPrint_DrawPart(ctx, nullptr, &page, folder, "TINY", 1000, 1400, {}, nullptr), 1);
  EXPECT_FALSE(page.Calls().empty());
}

TEST_F(ChiDraw, OnlyTheShownLevelsElementsAreDrawn) {
  chi_test::ChiImage img = Body(20 * kMm, 20 * kMm);
  chi_test::Line one = chi_test::Side(-10 * kMm, 0, 10 * kMm, 0);
  chi_test::Line two = chi_test::Side(0, -10 * kMm, 0, 10 * kMm);
  two.level = 2;
  img.lines = {one, two};
  Write("LEVELS", img);
  // The shown round must come first, since hiding level 2 is not undone within the loop.
  for (bool hidden : {false, true}) {
    if (hidden) Hide(2);
    plat::RecordingDc dc;
    ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &dc, folder, "LEVELS"), 1);
    // 20 mm at 270 / 200: 270 units about the centre.
    const bool horizontal = Has(dc, "MoveTo 15 150") && Has(dc, "LineTo 285 150");
    // Device y grows downwards, so the line's start at -10 mm lands at 285, below the centre, and
    // its end at 15.
    const bool vertical = Has(dc, "MoveTo 150 285") && Has(dc, "LineTo 150 15");
    EXPECT_TRUE(horizontal) << hidden << ::testing::PrintToString(dc.Calls());
    EXPECT_EQ(vertical, !hidden) << ::testing::PrintToString(dc.Calls());
  }
}

TEST_F(ChiDraw, PinNamesAreWhiteOnTheScreenAndBlackOnPaper) {
  chi_test::ChiImage img = Body(4 * kMm, 4 * kMm);
  img.pads = {PadAt(-kMm, 0, "1"), PadAt(kMm, 0, "2")};
  Write("NAMES", img);
  // Counts strokes, not names: LineTo calls made with a real white pen. Two names of one character
  // each need at least two strokes, hence the lower bound further down.
  auto whitePens = [](const plat::RecordingDc& dc) {
    return std::count_if(dc.Entries().begin(), dc.Entries().end(), [](const plat::RecordingDc::Entry& e) {
      return !e.pen.null && e.pen.color == plat::Rgb(255, 255, 255) && e.call.rfind("LineTo", 0) == 0;
    });
  };
  plat::RecordingDc off;
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &off, folder, "NAMES"), 1);
  EXPECT_EQ(whitePens(off), 0);
  ChiPreview_SetPinNames(true);
  plat::RecordingDc on;
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &on, folder, "NAMES"), 1);
  EXPECT_GE(whitePens(on), 2) << ::testing::PrintToString(on.Calls());
  plat::RecordingDc page;
  ASSERT_EQ(ChiPrint_DrawPart(ctx, nullptr, &page, folder, "NAMES", 2000, 2000, {}, nullptr), 1);
  EXPECT_EQ(whitePens(page), 0);
  EXPECT_TRUE(std::any_of(page.Entries().begin(), page.Entries().end(), [](const plat::RecordingDc::Entry& e) {
    return e.call.rfind("LineTo", 0) == 0 && e.pen.color == 0 && e.pen.width == 2;
  })) << "black strokes of 2 pixels";
}

TEST_F(ChiDraw, BelowHalfScaleTextsAreDrawnWithStrokeWidthOne) {
  ASSERT_EQ(FntReadFontPath(plat::ProgramFolder() + "text.fnt"), 1);
  // Clears the loaded font table on leaving the test, also when an assertion returns early, so
  // that later tests do not draw with it.
  struct FontGone {
    ~FontGone() { FntClearTable(); }
  } fontGone;
  TLtblRec* row = TTL_Get_TLtblRec(TTL_Get_TtlClass(), 1);
  ASSERT_NE(row, nullptr);
  row->aptNo = 0;
  row->width = kMm;   // 1 mm strokes
  row->dispMode = 1;  // filled: strokes drawn by the pen
  chi_test::Text t;
  t.height = 3 * kMm;
  t.chars = "AB";
  // At 60 mm the scale is 270 / 600 = 0.45, and a 1 mm stroke would still be about 4 units wide.
  // An expected 0 therefore shows that the row's width was really dropped and not merely scaled
  // down.
  struct Case {
    int32_t body;
    int penWidth;
  } cases[] = {
      {20 * kMm, 13},  // 270 / 200: 1 mm is 13.5 units
      {60 * kMm, 0},   // 270 / 600 is below 0.5: one design unit
  };
  for (const Case& c : cases) {
    chi_test::ChiImage img = Body(c.body, c.body);
    img.texts = {t};
    Write("TEXT", img);
    plat::RecordingDc dc;
    ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &dc, folder, "TEXT"), 1);
    int strokes = 0;
    for (const auto& e : dc.Entries())
      if (e.call.rfind("LineTo", 0) == 0) {
        ++strokes;
        // Pen widths 0 and 1 both draw a line one pixel wide, so they count as the same.
        EXPECT_EQ(e.pen.width <= 1 ? 0 : e.pen.width, c.penWidth) << c.body << " " << e.call;
      }
    // Without a single stroke the loop above would pass with nothing checked.
    EXPECT_GT(strokes, 0) << c.body << ::testing::PrintToString(dc.Calls());
  }
}

TEST_F(ChiDraw, PrintedFillsAreSolidGreyForPdfWithoutColourHatchedBlackOtherwiseAndInColourTheirRgb) {
  chi_test::ChiImage img = Body(10 * kMm, 10 * kMm);
  chi_test::Plane p;
  p.hatch = 0;
  const int32_t a = 5 * kMm;
  p.points = {chi_test::Side(-a, -a, -a, a), chi_test::Side(-a, a, a, a), chi_test::Side(a, a, a, -a),
              chi_test::Side(a, -a, -a, -a, 8 | 0x200)};
  img.planes = {p};
  Write("FILL", img);
  // In colour the fill is the RGB value of its palette entry.
  const int32_t index = TPL_Get_PlnTblDsts_color(TPL_Get_TplClass(), 1, 1);
  // The index is used to write into the palette next, so a value outside the table must end the
  // test here.
  ASSERT_GE(index, 0);
  ASSERT_LT(index, kSysPaletteEntries);
  // Three different channel values, so that red and blue exchanged on the way would show.
  DDM_Open_SystemTable(ctx)->palette[index].colour = plat::Rgb(0x12, 0x34, 0x56);
  // The look's first flag asks for colour, the second says the target is a PDF. Black and white
  // gives solid grey in a PDF but a black hatch otherwise.
  struct Case {
    ChiPrintLook look;
    plat::ColorRef fill;
    unsigned style;
  } cases[] = {
      {{false, true}, plat::Rgb(144, 144, 144), plat::BS_SOLID},
      {{false, false}, 0, plat::BS_HATCHED},
      {{true, true}, plat::Rgb(0x12, 0x34, 0x56), plat::BS_SOLID},
  };
  for (const Case& c : cases) {
    plat::RecordingDc dc;
    ASSERT_EQ(ChiPrint_DrawPart(ctx, nullptr, &dc, folder, "FILL", 2000, 2000, c.look, nullptr), 1);
    bool filled = false;
    for (const auto& e : dc.Entries())
      if (e.call.rfind("FillRgn", 0) == 0) {
        filled = true;
        EXPECT_EQ(e.brush.style, c.style) << e.call;
        EXPECT_EQ(e.brush.color, c.fill) << e.call;
      }
    EXPECT_TRUE(filled) << ::testing::PrintToString(dc.Calls());
  }
}

TEST_F(ChiDraw, ADefinedViaWithoutItsLandKeepsThePadsOwnViaAndSaysSo) {
  MakeDefVias(2, 1);  // defined vias in use, no lands set
  TablesUp();
  chi_test::ChiImage img = Body(4 * kMm, 4 * kMm);
  chi_test::Pad pad = PadAt(0, 0, "1");
  pad.defVia = 1;
  img.pads = {pad};
  Write("DEFVIA", img);
  // Starts as a blank, not empty, so a message left alone can be told from one that was cleared.
  std::string message = " ";
  plat::RecordingDc dc;
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &dc, folder, "DEFVIA", &message), 1);
  EXPECT_EQ(message, "※定義ＶＩＡ表にランドの設定が無いので定義ＶＩＡ化できませんでした。");
  EXPECT_TRUE(std::any_of(dc.Calls().begin(), dc.Calls().end(),
                          [](const std::string& c) { return c.rfind("Ellipse", 0) == 0; }))
      << "drawn with its own via";
  // The print reports the missing land through this flag instead of a text, since the note belongs
  // on the page.
  bool failed = false;
  plat::RecordingDc page;
  ASSERT_EQ(ChiPrint_DrawPart(ctx, nullptr, &page, folder, "DEFVIA", 2000, 2000, {}, &failed), 1);
  EXPECT_TRUE(failed);
  // Without defined vias in use nothing is converted and nothing said.
  tables2_test::Put<int32_t>(defVias, 4, 0);
  message = " ";
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &dc, folder, "DEFVIA", &message), 1);
  EXPECT_EQ(message, " ");
}

// The user's shape already bears the name that drawing normally loads a part under. Both drawings
// must leave it in place and remove just their own shape.
TEST_F(ChiDraw, AUserShapeOfTheUsualLoadingNameSurvivesBothDrawings) {
  DataPH* user = PDP_AllocNewDataArea_Shp();
  ASSERT_NE(user, nullptr);
  dam_Set_cnt_of_DataPH(user, 1);
  std::strcpy(PdpRecords<ShapeRec>(user)->name, kPreviewShapeName);
  // Noted before drawing: finding the name again is not enough, the key must prove that it is
  // still the same data area.
  const int32_t userKey = dam_Get_key_of_DataPH(user, 4);
  chi_test::ChiImage img = Body(2 * kMm, 2 * kMm);
  img.lines = {chi_test::Side(-kMm, 0, kMm, 0)};
  Write("USER", img);
  plat::RecordingDc screen, page;
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &screen, folder, "USER"), 1);
  ASSERT_EQ(ChiPrint_DrawPart(ctx, nullptr, &page, folder, "USER", 2000, 2000, {}, nullptr), 1);
  int32_t key = -1;
  ASSERT_NE(PDP_SameShapeUseCheck(kPreviewShapeName, &key), nullptr);
  EXPECT_EQ(key, userKey);
  EXPECT_EQ(PDP_SameShapeUseCheck("*******1", nullptr), nullptr);
  // A part file that does not exist makes the drawing return 0.
  EXPECT_EQ(ChiPreview_Draw(ctx, nullptr, &screen, folder, "MISSING"), 0);
}

}  // namespace
