// The part texts in the running program on the sample board: U1 and R1
// boxed and confirmed; what the placement tells the other members of the new
// texts, that no text is left marked, and that the view shows the design
// without being drawn whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/text_kind.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/sample_board_editor.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kPitch = sample_board::kPitch;

// The texts the board did not have: element numbers, and whether any is
// still marked.
struct NewTexts {
  std::vector<int32_t> elements;
  bool marked = false;
};
NewTexts TextsMade() {
  NewTexts out;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    for (const sample_board::Text& old : sample_board::kTexts)
      if (old.x == t.x && old.y == t.y) return true;
    out.elements.push_back(t.elementNo);
    out.marked = out.marked || (t.status & (kTextInUse | kTextHeld));
    return true;
  });
  return out;
}

// The reports of texts and parts and the members' redraw requests, in
// order, a part's or a text's marked by its first letter.
std::vector<std::string> Told(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  for (const TzmcReport& r : reports) {
    const std::string seq = Sequence({r})[0];
    if (r.dataCode == kPageCodeTextPage) out.push_back("t" + seq);
    if (r.dataCode == kPageCodeSymbol) out.push_back("p" + seq);
    if (r.dataCode == 0) out.push_back(seq);
  }
  return out;
}

// The element number of the part standing at p's place.
std::string PartElement(const sample_board::Part& p) {
  for (DataPH* page = dam_NextPage(nullptr, kKindSymbol, 0, 0); page; page = dam_NextPage(page, kKindSymbol, 0, 0))
    if (const SymbolRec* r = PdpSymRecord(page); r && r->x == p.x && r->y == p.y) return std::to_string(r->elementNo);
  return "none";
}

using ProgramPartTextReports = SampleBoardEditor;

TEST_F(ProgramPartTextReports, TheNewTextsAreToldRegisteredThePartsLetGoAndOnlyTheTextsPlaceIsRepainted) {
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  ASSERT_TRUE(editor->MenuId(40094));
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  editor->Click(editor->Pixel(2 * kPitch, 12 * kPitch));
  editor->Click(editor->Pixel(19 * kPitch, 14 * kPitch));
  ASSERT_TRUE(editor->WaitPrompt("よろしいですか？[Y|N]"));
  editor->Settle();
  TZMC_TestTakeReports();
  port.Reset();
  const QPoint yes = editor->Pixel(16 * kPitch, 13 * kPitch);
  editor->Click(yes);
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  editor->Settle();

  const NewTexts made = TextsMade();
  ASSERT_EQ(made.elements.size(), 2u) << "U1's and R1's";
  EXPECT_FALSE(made.marked);
  // The texts registered (the members number them) and the members asked to
  // redraw, as an edit that adds records ends; then the boxed parts let go in
  // the order they are stored, and the box's own redraw request.
  const std::vector<std::string> expected{"t1:0",
                                          "t1:0",
                                          "3:0/0",
                                          "p5:" + PartElement(sample_board::kParts[1]),
                                          "p5:" + PartElement(sample_board::kParts[0]),
                                          "3:0/0"};
  EXPECT_EQ(Told(TZMC_TestTakeReports()), expected);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_GT(port.parts.load(), 0);
  ExpectViewShowsDesign(*editor, yes);

  editor->Click(yes, true, true);
  ASSERT_TRUE(editor->WaitIdle());
}

// The single assign text: R1 picked, its text placed at a click (held
// pending), the command finished: the pending text goes into the design,
// told registered, and the members are asked to redraw once.
TEST_F(ProgramPartTextReports, TheFinishStoresThePendingTextToldRegisteredThenTheMembersRedraw) {
  TzmcReportRecorder recorder;
  ASSERT_TRUE(editor->MenuId(40360));
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  const sample_board::Part& r1 = sample_board::kParts[1];
  editor->Click(editor->Pixel(r1.x, r1.y));
  ASSERT_TRUE(editor->WaitPrompt("配置位置を指定して下さい"));
  const QPoint to = editor->Pixel(r1.x + 3 * sample_board::kUnitsPerMm, r1.y + 4 * sample_board::kUnitsPerMm);
  editor->Click(to);
  ASSERT_TRUE(editor->WaitPrompt("部品を指定して下さい"));
  editor->Settle();
  TZMC_TestTakeReports();
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  editor->Click(to, true, true);  // finish
  ASSERT_TRUE(editor->WaitIdle());
  editor->Settle();
  const NewTexts made = TextsMade();
  ASSERT_EQ(made.elements.size(), 1u);
  EXPECT_FALSE(made.marked);
  std::vector<std::string> texts;
  for (const std::string& s : Told(TZMC_TestTakeReports()))
    if (s[0] == 't' || s[0] == '3') texts.push_back(s);
  EXPECT_EQ(texts, (std::vector<std::string>{"t1:0", "3:0/0"}));
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  ExpectViewShowsDesign(*editor, to);
}

}  // namespace
