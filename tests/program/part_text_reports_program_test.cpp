// The part texts in the running program on the sample board: U1 and R1
// boxed and confirmed; what the placement tells the other members of the new
// texts, that no text is left marked, and that the view shows the design
// without being drawn whole.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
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
  // The boxed parts marked (each told whole), then each told held, and one
  // redraw request for the box.
  const std::string u1 = PartElement(sample_board::kParts[0]), r1 = PartElement(sample_board::kParts[1]);
  EXPECT_EQ(Told(TZMC_TestTakeReports()),
            (std::vector<std::string>{"p3:" + r1 + "/0", "p3:" + u1 + "/0", "p4:" + r1, "p4:" + u1, "3:0/0"}));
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

// A single text command picks R1, places its text, picks U1, backs out of
// placing U1's text and finishes. Each step's reports of parts and texts and
// the redraw requests, R1 and U1 written by name; and whether a part is
// left marked after the step.
struct SingleRow {
  int menu;
  const char* pickPrompt;
  std::vector<std::string> told;  // per step
};
void PrintTo(const SingleRow& r, std::ostream* os) { *os << r.menu; }

bool AnyPartMarked() {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (const SymbolRec* r = PdpSymRecord(p); r && (r->head & (kPdpInUse | kPdpHeld))) return true;
  return false;
}

// Pick, place, pick the next, back, finish: every picked part is told held
// once and let go once, when its text is placed or taken away; a pin's part
// is let go as soon as its pin is taken. (The part let go at the placement
// was told let go again at the next pick, and the part text's a third time
// when that pick came after its placement; the last part again at the finish.)
const SingleRow kSingleRows[] = {
    {40360,  // SINGLEｱｻｲﾝＴＸ
     "部品を指定して下さい",
     {"pR4 3 marked", "pR5", "t1 3 pU4 3 marked", "pU5", "3"}},
    {40362,  // SINGLE部品ＴＸ
     "部品を指定して下さい",
     {"pR4 3 marked", "pR5", "t1 3 pU4 3 marked", "pU5", "3"}},
    {40388,  // ﾋﾟﾝ番号TX(単)
     "ピンを指定してください",
     {"pR4 pR5 3", "", "t1 3 pU4 pU5 3", "3", "3"}},
};

struct ProgramPartTextSingleReports : SampleBoardEditor, ::testing::WithParamInterface<SingleRow> {};

TEST_P(ProgramPartTextSingleReports, EachPickedPartIsToldHeldOnceAndLetGoOnce) {
  const SingleRow& row = GetParam();
  TzmcReportRecorder recorder;
  const std::string r1 = PartElement(sample_board::kParts[1]), u1 = PartElement(sample_board::kParts[0]);
  auto step = [&](QPoint at, bool right, bool shift, const char* prompt) {
    editor->Settle();
    TZMC_TestTakeReports();
    editor->Click(at, right, shift);
    if (prompt) EXPECT_TRUE(editor->WaitPrompt(prompt));
    else EXPECT_TRUE(editor->WaitIdle());
    editor->Settle();
    std::string out;
    for (const std::string& s : Told(TZMC_TestTakeReports())) {
      std::string w = s;
      if (w == "p4:" + r1 || w == "p5:" + r1) w = "pR" + w.substr(1, 1);
      if (w == "p4:" + u1 || w == "p5:" + u1) w = "pU" + w.substr(1, 1);
      if (w[0] == 't') w = w.substr(0, 2);
      if (w == "3:0/0") w = "3";
      out += (out.empty() ? "" : " ") + w;
    }
    return out + (AnyPartMarked() ? " marked" : "");
  };
  ASSERT_TRUE(editor->MenuId(row.menu));
  ASSERT_TRUE(editor->WaitPrompt(row.pickPrompt));
  const sample_board::Part &u = sample_board::kParts[0], &r = sample_board::kParts[1];
  const QPoint to = editor->Pixel(r.x + 3 * sample_board::kUnitsPerMm, r.y + 4 * sample_board::kUnitsPerMm);
  std::vector<std::string> told;
  told.push_back(step(editor->Pixel(r.x, r.y), false, false, "配置位置を指定して下さい"));
  told.push_back(step(to, false, false, row.pickPrompt));
  told.push_back(step(editor->Pixel(u.x, u.y), false, false, "配置位置を指定して下さい"));
  told.push_back(step(to, true, false, row.pickPrompt));  // back: U1's text taken away
  told.push_back(step(to, true, true, nullptr));          // finish
  EXPECT_EQ(told, row.told);
  EXPECT_FALSE(AnyPartMarked());
  ExpectViewShowsDesign(*editor, to);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramPartTextSingleReports, ::testing::ValuesIn(kSingleRows));

}  // namespace
