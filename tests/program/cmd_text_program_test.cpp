// The text change in the running program: the text TOLVA of the board picked
// after the command from its menu item, a new string typed into the string
// box the command opens; the design's text then holds the new string at its
// place, and the view shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/page_lists.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

// The strings and places of the live texts.
std::vector<std::pair<std::string, FmtXY>> LiveTexts() {
  std::vector<std::pair<std::string, FmtXY>> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) {
    const auto* t = reinterpret_cast<const TextRec*>(reinterpret_cast<const char*>(p) + kDataPHBytes);
    for (int32_t i = 0; i < p->cnt; ++i)
      if (!(t[i].status & kTextDeleted))
        out.push_back({std::string(t[i].codes, t[i].codes + t[i].count), FmtXY{t[i].x, t[i].y}});
  }
  return out;
}

TEST(ProgramTextChange, TheTypedStringReplacesThePickedTextsString) {
  ASSERT_TRUE(MakeWorkFile(BuildBoard));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  ASSERT_EQ(LiveTexts().size(), 1u);
  ASSERT_EQ(LiveTexts()[0].first, "TOLVA");
  const FmtXY at = LiveTexts()[0].second;

  quillet::ScriptAnswer({{"PCB1"}});
  ASSERT_TRUE(editor.MenuId(40155));  // 文字変更
  ASSERT_TRUE(editor.WaitPrompt("変更する文字を指定して下さい")) << editor.Prompt();
  const QPoint text = editor.Pixel(7 * kMm, 31 * kMm);
  editor.MouseMove(text);
  editor.Click(text);
  editor.Settle();
  ASSERT_TRUE(editor.WaitPrompt("変更する文字を指定して下さい")) << editor.Prompt();
  editor.Click(text, true);  // back ends the command
  ASSERT_TRUE(editor.WaitIdle());
  quillet::ClearScript();

  const auto texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].first, "PCB1");
  EXPECT_EQ(texts[0].second.x, at.x);
  EXPECT_EQ(texts[0].second.y, at.y);
  editor.MouseMove(QPoint(-5, -5));
  EXPECT_EQ(DifferentPixelsBesides(editor.ViewImage(), editor.DrawnDesign(), text), 0);
}

}  // namespace
