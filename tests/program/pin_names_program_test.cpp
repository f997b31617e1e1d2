// The pin-name display in the running program, on the sample board: the
// attribute bar's ﾋﾟﾝ switch asks for parts, a click on a pad shows that
// part's pin names (and only its), a click beside every part beeps, and the
// switch turned off takes the names away again.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/pin_names_cmd.h"
#include "editor/shell/atr_bar.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr const char* kPickPrompt = "ピン名を表示する部品を指定して下さい";

// The placed parts whose outline holds the point and that show their pin
// names; and how many parts show them at all.
struct Shown {
  int atPoint = 0, all = 0;
};

Shown PinNamesShown(FmtXY at) {
  Shown s;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec* r = PdpSymRecord(p);
    if (!r || !(r->head & kPartPinNamesShown)) continue;
    ++s.all;
    int32_t lox = r->body[0], hix = r->body[0], loy = r->body[1], hiy = r->body[1];
    for (int k = 1; k < 4; ++k) {
      lox = std::min(lox, r->body[2 * k]), hix = std::max(hix, r->body[2 * k]);
      loy = std::min(loy, r->body[2 * k + 1]), hiy = std::max(hiy, r->body[2 * k + 1]);
    }
    s.atPoint += lox <= at.x && at.x <= hix && loy <= at.y && at.y <= hiy;
  }
  return s;
}

TEST(ProgramPinNames, APickedPartShowsItsPinNamesAndTheSwitchTakesThemAway) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_TRUE(editor.Button(117));  // closer in: the names are drawn at the pin-name height
  ASSERT_TRUE(editor.WaitIdle());
  editor.MouseMove(QPoint(-5, -5));
  const QImage before = editor.ViewImage();

  ASSERT_TRUE(editor.Button(ATRBAR_PIN));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  const FmtXY pad = sample_board::PinPosition(sample_board::kParts[3], 1);  // C1's second pad
  editor.Click(editor.Pixel(pad.x, pad.y - 8 * sample_board::kUnitsPerMm));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  EXPECT_EQ(tolva::test::Beeps().size(), 1u) << "beside every part";
  EXPECT_EQ(PinNamesShown(pad).all, 0);

  editor.Click(editor.Pixel(pad.x, pad.y));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  EXPECT_EQ(tolva::test::Beeps().size(), 1u);
  const Shown picked = PinNamesShown(pad);
  EXPECT_EQ(picked.atPoint, 1);
  EXPECT_EQ(picked.all, 1) << "only the picked part";
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_GT(DifferentPixelsBesides(editor.ViewImage(), before, editor.Pixel(pad.x, pad.y)), 0) << "its names are drawn";
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);

  // Off: the request ends and the command runs again, which takes the names
  // away and ends at once.
  ASSERT_TRUE(editor.Button(ATRBAR_PIN));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return PinNamesShown(pad).all == 0; }));
  ASSERT_TRUE(editor.WaitIdle());
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), before), 0);
}

}  // namespace
