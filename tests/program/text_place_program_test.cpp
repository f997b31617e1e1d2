// The text commands in the running program: 文字配置 from the menu, a string
// typed into the keyboard box and a click put the text into the design;
// 文字移動 then carries it by two clicks. BOX文字移動 and
// BOX文字削除 take the board's text by a box, move it, delete it and bring it
// back; 文字の図形線化 turns it into figure lines. The view shows the design
// as it is after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// Each test builds its own work file and editor, starts a command by its menu id, then alternates
// a wait for the request the command makes with the click that answers it, so that no click comes
// before the command is ready for it. Results are read back from the design's text records through
// TextsReading and from the drawn view. A Found holds a copy of its record, so what was read
// before a step can still be compared after later commands have changed the design.
struct Found {
  int16_t level;
  TextRec rec;
};
// The live texts spelling s.
std::vector<Found> TextsReading(const std::string& s) {
  std::vector<Found> out;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
    std::string got;
    for (int i = 0; i < t.count; ++i) got.push_back(char(t.codes[i]));
    // A deleted text keeps its record and only has its status bit set, so without this test a
    // deletion would go unseen here.
    if (!(t.status & kTextDeleted) && got == s) out.push_back({level, t});
    return true;
  });
  return out;
}

TEST(ProgramTextPlace, ATypedStringAndAClickPlaceATextThatTwoClicksThenMove) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));  // clicks land on whole millimetres
  // Both answers are queued before the menu command starts, as its first string box takes the
  // first one.
  quillet::ScriptAnswer({{"TX1"}});
  quillet::ScriptAnswer({{}, quillet::kIdClose});  // the next string box closed: the finish
  ASSERT_TRUE(editor.MenuId(40090));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor.Pixel(20 * kMm, 20 * kMm);
  EXPECT_TRUE(TextsReading("TX1").empty()) << "not in the design before its click";
  editor.Click(at);
  ASSERT_TRUE(editor.WaitIdle());
  quillet::ClearScript();
  std::vector<Found> placed = TextsReading("TX1");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_GT(placed[0].rec.elementNo, 0);
  EXPECT_EQ(placed[0].rec.x, 20 * kMm);
  EXPECT_EQ(placed[0].rec.y, 20 * kMm);
  EXPECT_GT(placed[0].rec.width, 0);
  // The pointer goes to a point outside the view and the editor settles first, so that nothing
  // following the pointer counts as a difference.
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);

  // Picked on its first letter's left stroke, carried 10 mm to the right.
  const TextRec& t = placed[0].rec;
  ASSERT_TRUE(editor.MenuId(40091));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The pick lies an eighth of the height right of the origin and half the height above it, while
  // the target below is measured from the origin itself: 20 + 10 = 30 mm across, the height
  // unchanged.
  const QPoint on = editor.Pixel(t.x + t.height / 8, t.y + t.height / 2);
  editor.Click(on);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint to = editor.Pixel(t.x + 10 * kMm, t.y);
  editor.Click(to);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(to, true, true);  // the finish
  ASSERT_TRUE(editor.WaitIdle());
  const std::vector<Found> moved = TextsReading("TX1");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].rec.elementNo, t.elementNo);
  EXPECT_EQ(moved[0].rec.x, 30 * kMm) << "the origin lands on the second point";
  EXPECT_EQ(moved[0].rec.y, 20 * kMm);
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

// The board's "TOLVA" at (5 mm, 30 mm), 3 mm high.
constexpr int32_t kTextX = 5 * kMm, kTextY = 30 * kMm;

// The checks here only record a failure, so the test goes on to its next step even when the pixels
// differ.
void ExpectViewShowsDesign(Editor& editor) {
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

TEST(ProgramTextPlace, ABoxMovesTheBoardsTextThenABoxDeletesItAndBackBringsItBack) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_EQ(TextsReading("TOLVA").size(), 1u);
  // The element number is kept to show that the moved text and the restored text are still the
  // same element, not a new one with the same string.
  const int32_t no = TextsReading("TOLVA")[0].rec.elementNo;
  ASSERT_TRUE(editor.MenuId(40171));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  // The box runs from (4, 29) to (8, 34) mm, around the text's origin at (5, 30).
  editor.Click(editor.Pixel(kTextX - kMm, kTextY - kMm));
  editor.Click(editor.Pixel(kTextX + 3 * kMm, kTextY + 4 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_FROM_TO));
  // Only the difference of the two points counts, so they can lie away from the text: (10, 10) to
  // (20, 5) mm shifts it by +10 and -5, from (5, 30) to (15, 25).
  editor.Click(editor.Pixel(10 * kMm, 10 * kMm));
  editor.Click(editor.Pixel(20 * kMm, 5 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_FROM_TO));
  editor.Click(editor.Pixel(0, 0), true, true);  // let go
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  std::vector<Found> moved = TextsReading("TOLVA");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].rec.x, kTextX + 10 * kMm);
  EXPECT_EQ(moved[0].rec.y, kTextY - 5 * kMm);
  EXPECT_EQ(moved[0].rec.elementNo, no);
  // Once the command has ended, neither mark it may put on a text it works with may be left in the
  // stored record.
  EXPECT_EQ(moved[0].rec.status & (kTextHeld | kTextInUse), 0u);
  ExpectViewShowsDesign(editor);

  ASSERT_TRUE(editor.MenuId(40172));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  // This is the first box shifted by the same +10 and -5 mm, from (14, 24) to (18, 29), around the
  // text's new origin.
  editor.Click(editor.Pixel(kTextX + 9 * kMm, kTextY - 6 * kMm));
  editor.Click(editor.Pixel(kTextX + 13 * kMm, kTextY - kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(0, 0));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  EXPECT_TRUE(TextsReading("TOLVA").empty());
  ExpectViewShowsDesign(editor);
  // With the second argument alone the click is a back; with the third one set as well it is the
  // finish used elsewhere.
  editor.Click(editor.Pixel(0, 0), true);  // back: the deletion is offered back
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(0, 0));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  ASSERT_EQ(TextsReading("TOLVA").size(), 1u);
  EXPECT_EQ(TextsReading("TOLVA")[0].rec.elementNo, no);
  ExpectViewShowsDesign(editor);
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

TEST(ProgramTextPlace, ThePickedTextBecomesFigureLinesOfTheLineSharingItsBaseSize) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  // Collects copies of the figure lines on level 1 with line number 1, the number named in the
  // message below, leaving out records with the top status bit set. It is run before and after the
  // command, so lines already on the board do not matter.
  auto lines = [] {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (level == 1 && r.tableNo == 1 && !(r.status & 0x80000000u)) out.push_back(r);
      return true;
    });
    return out;
  };
  const size_t before = lines().size();
  ASSERT_TRUE(editor.MenuId(205));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // The expected message and its yes are set before the click, because the click on the text is
  // what brings the message up.
  tolva::test::MsgBoxScript::Expect("ライン番号1　ライン幅 1.5000 で図形線化します。　よろしいですか？", plat::IDYES);
  editor.Click(editor.Pixel(kTextX + kMm / 4, kTextY + kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(TextsReading("TOLVA").empty());
  EXPECT_GE(lines().size(), before + 5) << "at least a stroke for each of the five letters";
  ExpectViewShowsDesign(editor);
  editor.Click(editor.Pixel(0, 0), true, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
