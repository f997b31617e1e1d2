// The update commands through the command thread, with their panels'
// records set as the panels leave them, and the pin-name construction.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/base/font/font.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/pin_name.h"
#include "editor/edit/update_panels.h"
#include "editor/figure/pin_marked.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Wait takes a request kind and one of these prompt numbers; two of the click requests differ only
// by number: kConfirm asks before the change, kBack before the undo. The vias' box prompt, 31, is
// written out where it is used.
constexpr int kPinPrompt = 69, kLinePrompt = 13, kTextPrompt = 16, kPinNamePrompt = 93, kConfirm = 8, kBack = 24, kChainEnd = 45;

// Runs the commands on their own thread: a test fills a panel record, starts a command by its menu
// number and answers its requests. An answer is followed by Wait for the next request, so that the
// records are read once the command has come to rest again.
struct UpdateTest : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  // Fills the record from word 0 on and leaves later words as they were. For the line and via
  // number panels the words are the target flag, the old number and the new number; with the flag
  // at 0 the old number is not looked at.
  void Words(int panel, std::initializer_list<int32_t> words) {
    int w = 0;
    for (int32_t v : words) edit_panel::Set(PANEL_Record(main.get(), panel), w++, v);
  }
  void PinNamePanel(const char* name, int16_t start, int16_t step) {
    PanelRecord* r = PANEL_Record(main.get(), kPinNamePanelNo);
    // The name takes words 0 to 15, 64 bytes, with start and step behind it. Clearing first ends a
    // shorter name with zeros and drops the rest of an earlier one; a name must stay below 64
    // bytes to keep that ending.
    std::memset(r->words, 0, 64);
    std::memcpy(r->words, name, std::strlen(name));
    edit_panel::Set(r, 16, start);
    edit_panel::Set(r, 17, step);
  }
  int32_t LineOf(int16_t level, int32_t row, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t no = Line(level, x1, y1, x2, y2);
    LineRec(no).tableNo = row;
    return no;
  }
  std::string ViaName(int32_t no) { return ViaRec(no).u.via.name; }
  EnvironTable* Env() { return DDM_Open_EnvironTable(ctx); }
};

TEST_F(UpdateTest, ALineTakesTheNewNumberAndBackRestoresTheOldOne) {
  const int32_t a = LineOf(1, 3, 0, 0, 10000, 0);
  Words(kLineNoPanelNo, {0, 1, 5});
  ui->MenuRaw(40299);
  Wait(DIN_REQ_POINT, kLinePrompt);
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(LineRec(a).status & kMarkHighlighted);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLinePrompt);
  EXPECT_EQ(LineRec(a).tableNo, 5);
  // The last record told is the line as it now stands.
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  // Overwritten at each match, so the last report wins and an earlier one with the old number
  // would not satisfy the check.
  const TzmcReport* told = nullptr;
  for (const TzmcReport& r : reports)
    if (r.operation == kTzmcUpdate && r.dataCode == 0x24010u && r.payload.size() == 60u) told = &r;
  ASSERT_NE(told, nullptr);
  QNFigRec sent{};
  std::memcpy(&sent, told->payload.data(), sizeof sent);
  EXPECT_EQ(sent.tableNo, 5);
  EXPECT_EQ(LineRec(a).status & (kMarkHighlighted | kMarkSelected), 0u);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLinePrompt);
  EXPECT_EQ(LineRec(a).tableNo, 3);
  ui->Back();  // nothing left to take back: the command ends
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(UpdateTest, NoAtTheUndoQuestionEndsAndANewPickGivesTheUndoUp) {
  const int32_t a = LineOf(1, 3, 0, 0, 10000, 0);
  LineOf(1, 3, 0, 5000, 10000, 5000);
  Words(kLineNoPanelNo, {0, 1, 5});
  ui->MenuRaw(40299);
  Wait(DIN_REQ_POINT, kLinePrompt);
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLinePrompt);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBack);
  ui->Click(false);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(LineRec(a).tableNo, 5);
  ui->MenuRaw(40299);
  Wait(DIN_REQ_POINT, kLinePrompt);
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLinePrompt);
  // Picking another line lets go of the undo for the first, even though that pick is then
  // declined, so the Back below ends the command without the kBack question.
  ui->Points({{5000, 5000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kLinePrompt);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(UpdateTest, TheTargetFlagKeepsOnlyLinesOfTheOldNumber) {
  const int32_t three = LineOf(1, 3, 0, 0, 10000, 0), four = LineOf(1, 4, 0, 5000, 10000, 5000);
  Words(kLineNoPanelNo, {1, 3, 7});
  ui->MenuRaw(40299);
  Wait(DIN_REQ_POINT, kLinePrompt);
  ui->Points({{5000, 5000}});
  Wait(DIN_REQ_POINT, kLinePrompt);
  // The pick on the line of number 4 hits something, so there is no beep; the filter just leads
  // back to the same prompt.
  EXPECT_TRUE(ui->Calls(PortCall::kBeep).empty());
  EXPECT_EQ(LineRec(four).status & kMarkHighlighted, 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  ui->MenuRaw(40296);
  Wait(DIN_REQ_BOX, kLinePrompt);
  ui->Box({-100, -100}, {10100, 5100});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(LineRec(three).status & kMarkHighlighted);
  EXPECT_EQ(LineRec(four).status & kMarkHighlighted, 0u);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kLinePrompt);
  EXPECT_EQ(LineRec(three).tableNo, 7);
  EXPECT_EQ(LineRec(four).tableNo, 4);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(UpdateTest, AChainOfOneLinePickedTwiceUpdatesThatLine) {
  // b starts where a ends, at 10000, 0, so the two can form a chain; apart touches neither.
  const int32_t a = LineOf(1, 3, 0, 0, 10000, 0), b = LineOf(1, 3, 10000, 0, 10000, 10000);
  const int32_t apart = LineOf(1, 3, 50000, 0, 60000, 0);
  Words(kLineNoPanelNo, {0, 1, 6});
  ui->MenuRaw(40295);
  Wait(DIN_REQ_POINT, kLinePrompt);
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_POINT, kChainEnd);
  // The same line as start and end makes a chain of one, so b keeps 3 although it is joined.
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLinePrompt);
  EXPECT_EQ(LineRec(a).tableNo, 6);
  EXPECT_EQ(LineRec(b).tableNo, 3);
  // Two joined lines change together; a line that joins nothing waits again.
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_POINT, kChainEnd);
  // No chain leads from a to apart, so the end is asked for again and the start stays picked; the
  // next pick on b completes it.
  ui->Points({{55000, 0}});
  Wait(DIN_REQ_POINT, kChainEnd);
  ui->Points({{10000, 5000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLinePrompt);
  EXPECT_EQ(LineRec(b).tableNo, 6);
  EXPECT_EQ(LineRec(apart).tableNo, 3);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(UpdateTest, AViaBoxTakesTheNewNumberAndBackRestoresIt) {
  const int32_t a = ViaAt(5, 1000, 1000), b = ViaAt(5, 5000, 1000);
  Words(kViaNoPanelNo, {0, 1, 6});
  ui->MenuRaw(40287);
  Wait(DIN_REQ_BOX, 31);
  ui->Box({0, 0}, {6000, 2000});
  Wait(DIN_REQ_CLICK, kConfirm);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, 31);
  EXPECT_EQ(ViaRec(a).tableNo, 6);
  EXPECT_EQ(ViaRec(b).tableNo, 6);
  // Each via told once with its record as it now stands.
  int updates = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    QNFigRec sent{};
    if (r.operation != kTzmcUpdate || r.dataCode != 0x14000u || r.payload.size() != sizeof sent) continue;
    std::memcpy(&sent, r.payload.data(), sizeof sent);
    // Adds 1 only if the record sent already holds 6; a report made before the change would not be
    // counted.
    updates += sent.tableNo == 6;
  }
  EXPECT_EQ(updates, 2);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBack);
  ui->Click(true);
  Wait(DIN_REQ_BOX, 31);
  EXPECT_EQ(ViaRec(a).tableNo, 5);
  EXPECT_EQ(ViaRec(b).status & (kMarkHighlighted | kMarkSelected), 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(UpdateTest, ATextsNewHeightRecomputesItsWidthAndCorners) {
  const int32_t t = Text(1, 0, 0, 5000, 1000);
  TextRec& rec = TextRecOf(t);
  rec.textLineNo = 1;
  rec.count = 2;
  rec.codes[0] = 'A', rec.codes[1] = 'B';
  Words(kTextLinePanelNo, {0, 1, 0, 1, 1, 300000});
  ui->MenuRaw(40297);
  Wait(DIN_REQ_POINT, kTextPrompt);
  ui->Points({{2500, 500}});
  Wait(DIN_REQ_CLICK, kConfirm);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kTextPrompt);
  const TextRec& now = TextRecOf(t);
  EXPECT_EQ(now.height, 300000);
  // The expected width is worked out with the font code for the same two characters at the new
  // height, so the test does not depend on the font's measures.
  const int32_t w = FNT_CalcStrWidth(ctx, 1, now.codes, 300000, 2).x;
  EXPECT_EQ(now.width, w);
  // Corner 0 is above corner 1 by the height, and corner 2 lies to the right of corner 0 by the
  // width, so both must follow the new size.
  EXPECT_EQ(now.corner[2].x - now.corner[0].x, w);
  EXPECT_EQ(now.corner[0].y - now.corner[1].y, 300000);
  const auto reports = TZMC_TestTakeReports();
  const TzmcReport* u = nullptr;
  for (const TzmcReport& r : reports)
    if (r.operation == kTzmcUpdate && r.dataCode == 0x34020u) u = &r;
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->payload.size(), 200u);
  EXPECT_EQ(reports.back().dataCode, 0u) << "then the redraw notice";
  ui->Back();
  Wait(DIN_REQ_CLICK, kBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kTextPrompt);
  EXPECT_EQ(TextRecOf(t).height, 1000);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(TextRecOf(t).work, 0) << "the link goes with the backups";
}

TEST_F(UpdateTest, PinNamesStepTheStartAndThePinNumberAndComeBackOnUndo) {
  ASSERT_EQ(ENV_Initialize(ctx), 1);
  ASSERT_NE(Env(), nullptr);
  ENV_SetPinNo(Env(), 1);
  // These vias stand at x = 93000 to 99000, outside the boxes drawn below, and serve only to use
  // up the pin numbers 1 to 3.
  for (int16_t n : {1, 2, 3}) ViaRec(ViaAt(5, 90000 + 3000 * n, 90000)).pinNo = n;
  const int32_t a = ViaAt(5, 1000, 1000), b = ViaAt(5, 5000, 1000);
  const int32_t line = Line(1, 1000, 3000, 5000, 3000);
  ui->MenuRaw(40300);
  Wait(DIN_REQ_BOX, kPinNamePrompt);
  PinNamePanel("P*", 1, 2);
  ui->Box({40000, 40000}, {50000, 50000});  // nothing there: nothing happens
  Wait(DIN_REQ_BOX, kPinNamePrompt);
  ui->Box({0, 0}, {6000, 4000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(PinNamePanel_FieldText(1487), "2");
  EXPECT_EQ(PinNamePanel_FieldText(1488), "1");
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPinNamePrompt);
  // One application gives both vias the same name; the step counts per application, so the start
  // goes from 1 to 3 only afterwards.
  EXPECT_EQ(ViaName(a), "P1");
  EXPECT_EQ(ViaName(b), "P1");
  EXPECT_EQ(ViaRec(a).pinNo, 4) << "1 to 3 are taken";
  EXPECT_EQ(LineRec(line).pinNo, 4);
  EXPECT_TRUE(LineRec(line).status & 0x1000000u);
  // The stored number moves to the one after the number just given: from 1 it steps to the free 4
  // and is left at 5.
  EXPECT_EQ(ENV_GetPinNo(Env()), 5);
  EXPECT_EQ(UpdatePanel_PinName(main.get()).start, 3);
  EXPECT_EQ(PinNamePanel_FieldText(1485), "3");
  int updates = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) updates += r.operation == kTzmcUpdate && !r.payload.empty();
  EXPECT_EQ(updates, 3) << "two vias and a line reported";
  ui->Back();
  Wait(DIN_REQ_CLICK, kBack);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPinNamePrompt);
  EXPECT_EQ(ViaName(a), "");
  EXPECT_EQ(LineRec(line).pinNo, -1);
  // Undo goes back to the number that was given, 4, not to the 1 set at the beginning, which is in
  // use anyway.
  EXPECT_EQ(ENV_GetPinNo(Env()), 4);
  EXPECT_EQ(UpdatePanel_PinName(main.get()).start, 1);
  ui->Box({0, 0}, {6000, 4000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPinNamePrompt);
  ui->Box({0, 0}, {6000, 4000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPinNamePrompt);
  EXPECT_EQ(ViaName(a), "P3") << "the next application";
  PinNamePanel("PIN", 1, 2);
  ui->Box({0, 0}, {6000, 4000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPinNamePrompt);
  EXPECT_EQ(ViaName(a), "PIN");
  EXPECT_EQ(UpdatePanel_PinName(main.get()).start, 1) << "no star: the start stays";
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// The pins of two parts; nothing is wired, so no change cuts anything.
TEST_F(UpdateTest, PinsTakeTheNewViaNumberWithTheirReportsAndBackRestoresIt) {
  Part(0, 0, 2000, 2000);
  Part(5000, 0, 2000, 2000);
  Words(kViaNoPanelNo, {1, 5, 6});
  QNFigRec* pins[2] = {};
  int n = 0;
  // The pointers lead straight into the pages, so changes made by the command show through them
  // without a new lookup. The callback returns true to go on with the walk.
  by_flag::ForEachRecord<PinKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (n < 2) pins[n++] = &r;
    return true;
  });
  ASSERT_EQ(n, 2);
  pins[1]->tableNo = 6;  // fails the target filter (old number 5)
  ui->MenuRaw(40288);
  Wait(DIN_REQ_POINT, kPinPrompt);
  ui->Points({{6000, 1000}});
  Wait(DIN_REQ_POINT, kPinPrompt);
  EXPECT_TRUE(ui->Calls(PortCall::kBeep).empty()) << "filtered out silently";
  TZMC_TestTakeReports();
  ui->Points({{1000, 1000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  bool locked = false;
  for (const TzmcReport& r : reports) locked |= r.operation == kTzmcLock && r.dataCode == 0x740A0u;
  EXPECT_TRUE(locked);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPinPrompt);
  EXPECT_EQ(pins[0]->tableNo, 6);
  reports = TZMC_TestTakeReports();
  int updates = 0, unlocks = 0;
  for (const TzmcReport& r : reports) {
    updates += r.operation == kTzmcUpdate && r.dataCode == 0x740A0u && r.payload.size() == 60u;
    unlocks += r.operation == kTzmcUnlock && r.dataCode == 0x740A0u;
  }
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(unlocks, 1);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBack);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPinPrompt);
  EXPECT_EQ(pins[0]->tableNo, 5);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  // A box: every marked pin is updated and released, one report pair each.
  pins[1]->tableNo = 5;
  // The flag is off now, so pins[0], restored to 5, and pins[1] both become 7 whatever their old
  // number.
  Words(kViaNoPanelNo, {0, 1, 7});
  ui->MenuRaw(40289);
  Wait(DIN_REQ_BOX, kPinPrompt);
  ui->Box({-3000, -3000}, {10000, 5000});
  Wait(DIN_REQ_CLICK, kConfirm);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPinPrompt);
  EXPECT_EQ(pins[0]->tableNo, 7);
  EXPECT_EQ(pins[1]->tableNo, 7);
  updates = unlocks = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    updates += r.operation == kTzmcUpdate && r.dataCode == 0x740A0u && r.payload.size() == 60u;
    unlocks += r.operation == kTzmcUnlock && r.dataCode == 0x740A0u;
  }
  EXPECT_EQ(updates, 2);
  EXPECT_GE(unlocks, 2);
  EXPECT_EQ(pins[0]->status & (kMarkHighlighted | kMarkSelected), 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST(PinNameMake, ReplacesTheFirstStarAndStaysWithinSixtyFourBytes) {
  struct Case {
    const char* tmpl;
    int16_t start;
    const char* name;
    int star;
  };
  // Only the first star is replaced, so A*B* with 7 gives A7B*; the return value tells if there
  // was one, and a text without a star is copied unchanged.
  const Case cases[] = {{"*", 12, "12", 1}, {"A*B*", 7, "A7B*", 1}, {"PIN", 3, "PIN", 0}, {"*x", -5, "-5x", 1}};
  for (const Case& c : cases) {
    // Not initialised, so the comparison only holds if the call writes the ending zero itself.
    char out[kPinNameTextBytes];
    EXPECT_EQ(PinNameMake(out, c.tmpl, c.start), c.star) << c.tmpl;
    EXPECT_STREQ(out, c.name);
  }
  // 62 letters and -32768 would take 68 characters, but 63 and the ending zero fill the 64 bytes,
  // so just the minus sign is left of the number.
  std::string longest(62, 'N');
  longest += '*';
  char out[kPinNameTextBytes + 8];
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(PinNameMake(out, longest.c_str(), -32768), 1);
  EXPECT_EQ(std::strlen(out), 63u);
  EXPECT_EQ(std::string(out, 63), std::string(62, 'N') + "-");
  EXPECT_EQ(out[kPinNameTextBytes], 'z') << "nothing written past the name";
}

TEST(PinNoChoose, StepsPastUsedNumbersAndStopsWhereItStarted) {
  EnvironTable env{};
  ENV_SetPinNo(&env, 32767);
  auto use = std::make_unique<PinNoUse>();
  // Both ends of the 16-bit range are taken: the search goes from 32767 to -32768 and on to
  // -32767, the first free one.
  use->Add(32767);
  use->Add(-32768);
  EXPECT_EQ(PinNoChoose(&env, *use), -32767) << "wraps at 16 bits";
  // The counter is an int because an int16_t never exceeds 32767 and the loop would not end.
  for (int n = -32768; n <= 32767; ++n) use->Add(static_cast<int16_t>(n));
  ENV_SetPinNo(&env, 10);
  EXPECT_EQ(PinNoChoose(&env, *use), 10) << "all taken: back where it started";
}

}  // namespace
