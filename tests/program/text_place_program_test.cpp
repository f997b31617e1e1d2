// The text commands in the running program: 文字配置 from the menu, a string
// typed into the keyboard box and a click put the text into the design when
// the box is closed; 文字移動 then carries it by two clicks. The view shows
// the design as it is after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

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
  quillet::ScriptAnswer({{"TX1"}});
  quillet::ScriptAnswer({{}, quillet::kIdClose});  // the next string box closed: the finish
  ASSERT_TRUE(editor.MenuId(40090));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor.Pixel(20 * kMm, 20 * kMm);
  EXPECT_TRUE(TextsReading("TX1").empty()) << "not in the design before the finish";
  editor.Click(at);
  ASSERT_TRUE(editor.WaitIdle());
  quillet::ClearScript();
  std::vector<Found> placed = TextsReading("TX1");
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_GT(placed[0].rec.elementNo, 0);
  EXPECT_EQ(placed[0].rec.x, 20 * kMm);
  EXPECT_EQ(placed[0].rec.y, 20 * kMm);
  EXPECT_GT(placed[0].rec.width, 0);
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);

  // Picked on its first letter's left stroke, carried 10 mm to the right.
  const TextRec& t = placed[0].rec;
  ASSERT_TRUE(editor.MenuId(40091));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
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

}  // namespace
