// HPGL command output: plotter coordinates, the record writer, the arc
// command and the small run services.
#include "editor/plot/hp_commands.h"

#include <gtest/gtest.h>

#include "tests/editor/plot/hp_fixture.h"

namespace {

using hp_test::HpFixture;

// Gives the shared fixture this suite's name; every test starts with its own run state and plot
// request.
struct HpCommands : HpFixture {};

// The source coordinate is rounded to tens, divided by 2500 and cut toward zero. So 2495 becomes
// 2500 and gives 1, where a plain cut would give 0, while 1249 becomes 1250, half a unit, and
// gives 0.
TEST_F(HpCommands, PointsBecomePlotterUnitsRoundedToTensThenCut) {
  struct Case {
    int16_t mirror;
    int32_t rotation;
    int32_t x, y;
    const char* px;
    const char* py;
  };
  // The mirror comes before the quarter turns: with mirror 1, (0, 10000) becomes (0, -10000), and
  // one turn brings it to (10000, 0), which is 4,0. Turning first would give -4,0.
  const Case cases[] = {
      {0, 0, 1249, 0, "0", "0"},        {0, 0, -2500, 2495, "-1", "1"}, {0, 1, 10000, 0, "0", "4"},
      {1, 1, 0, 10000, "4", "0"},       {2, 0, 5000, 0, "-2", "0"},     {0, 2, 5000, 7500, "-2", "-3"},
      {0, 3, 5000, 7500, "3", "-2"},
  };
  for (const Case& c : cases) {
    run.hpMirror = c.mirror;
    run.hpRotation = c.rotation;
    HpPointText(run, c.x, c.y);
    EXPECT_EQ(run.hpXText, c.px) << c.x << "," << c.y << " m" << c.mirror << " r" << c.rotation;
    EXPECT_EQ(run.hpYText, c.py) << c.x << "," << c.y << " m" << c.mirror << " r" << c.rotation;
  }
}

TEST_F(HpCommands, OriginOffsetAndScaleApplyInTheirOrder) {
  HpRunState& r = run;
  r.hpOriginX = 100000, r.hpOriginY = 0;
  r.hpOffsetX = 10000;
  r.hpScale = 2.0;
  // 80000 / 2500 is 32; scaling before the offset is taken off would give 36.
  HpPointText(run, 150000, 2500);  // (50000 - 10000) x 2, 2500 x 2
  EXPECT_EQ(r.hpXText, "32");
  EXPECT_EQ(r.hpYText, "2");
}

TEST_F(HpCommands, VariableRecordsCutAfterTheLastFittingSemicolon) {
  PlotSet s = p.cur;  // variable records, CR LF
  const std::string text = hp_test::HpFixture::Written(s, [&](OutHandle h, const PlotSet& set) {
    run.hpRecordFill = 0;
    ASSERT_EQ(HpWrite(run, h, nullptr, set, std::string(120, 'A')), 1);
    // Two commands of 10 and 9 characters: neither fits the 8 left.
    ASSERT_EQ(HpWrite(run, h, nullptr, set, "PA1234567;PA123456;"), 1);
  });
  EXPECT_EQ(text, std::string(120, 'A') + "\r\nPA1234567;PA123456;");
  // The count restarts with the new record, so it holds only the 10 + 9 characters after the line
  // end.
  EXPECT_EQ(run.hpRecordFill, 19);
  EXPECT_TRUE(run.hpCmd.empty());
}

TEST_F(HpCommands, VariableRecordsKeepTheHeadThatFits) {
  PlotSet s = p.cur;
  s.lineEnd = 2;
  const std::string text = Written(s, [&](OutHandle h, const PlotSet& set) {
    // 109 + 10 + 9 is exactly 128, so both PA commands still fit and only "PU;" moves to the next
    // record. The file itself starts empty; only the count claims 109.
    run.hpRecordFill = 109;
    ASSERT_EQ(HpWrite(run, h, nullptr, set, "PA1234567;PA123456;PU;"), 1);
  });
  EXPECT_EQ(text, "PA1234567;PA123456;\nPU;");
  EXPECT_EQ(run.hpRecordFill, 3);
}

// Without any ";" a long text is cut at the record length instead of being
// handed back unchanged for ever.
TEST_F(HpCommands, VariableRecordsWithoutASemicolonAreCutAtTheRecord) {
  PlotSet s = p.cur;
  const std::string text = Written(
      s, [&](OutHandle h, const PlotSet& set) { ASSERT_EQ(HpWrite(run, h, nullptr, set, std::string(300, 'B')), 1); });
  EXPECT_EQ(text, std::string(128, 'B') + "\r\n" + std::string(128, 'B') + "\r\n" + std::string(44, 'B'));
}

// Records end only between instructions in both modes (a number cut by a
// line end reads as two); a fixed record is filled up with blanks to its
// 128 characters.
TEST_F(HpCommands, RecordsEndBetweenInstructionsAndFixedOnesAreFilledWithBlanks) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "PA1234,5678;";  // 120 characters
  struct Case {
    int16_t recordMode;
    std::string want;
  } cases[] = {
      {0, ten + std::string(8, ' ') + "\r\n" + ten + std::string(8, ' ') + "\r\n" + ten},
      {1, ten + "\r\n" + ten + "\r\n" + ten},
  };
  for (const Case& c : cases) {
    PlotSet s = p.cur;
    s.recordMode = c.recordMode;
    const std::string text = Written(s, [&](OutHandle h, const PlotSet& set) {
      // The run state outlives the first case, whose final fill of 120 would otherwise count
      // against the new file.
      run.hpRecordFill = 0;
      // One text of 240 characters must be split inside the call. The next call then finds 120
      // used, and its first 12-character command does not fit the 8 left.
      ASSERT_EQ(HpWrite(run, h, nullptr, set, ten + ten), 1);
      ASSERT_EQ(HpWrite(run, h, nullptr, set, ten), 1);
    });
    EXPECT_EQ(text, c.want) << c.recordMode;
    EXPECT_EQ(run.hpRecordFill, 120) << c.recordMode;
  }
}

TEST_F(HpCommands, WithoutLineEndRecordsAreStillCountedAndCut) {
  PlotSet s = p.cur;
  s.recordMode = 0;
  s.lineEnd = 0;
  const std::string text = Written(
      s, [&](OutHandle h, const PlotSet& set) { ASSERT_EQ(HpWrite(run, h, nullptr, set, std::string(200, 'C')), 1); });
  EXPECT_EQ(text, std::string(200, 'C'));
  // 200 - 128: the count wraps at the record length even though nothing is written at the cut.
  EXPECT_EQ(run.hpRecordFill, 72);
}

TEST_F(HpCommands, ArcSweepAndChordAngle) {
  HpRunState& r = run;
  r.hpMirror = 1;
  r.hpArcSweep = 360.0;
  HpAA(run, 1000000, 0, 0, 0, 1);  // radius exactly 1000000: chord angle 3
  // The last argument 1 wraps the arc in PD and PU; 0 below leaves the pen commands out. Mirror 1
  // leaves a full circle's sweep positive but turns 90 into -90.
  EXPECT_EQ(r.hpCmd, "PA400,0;PD;AA0,0,360.00,3;PU;");
  r.hpCmd.clear();
  r.hpArcSweep = 90.0;
  // One below the limit gives chord angle 5. The start is still 400, because 999999 is rounded to
  // 1000000 before the division; a plain cut would give 399.
  HpAA(run, 999999, 0, 0, 0, 0);
  EXPECT_EQ(r.hpCmd, "PA400,0;AA0,0,-90.000,5;");
  EXPECT_EQ(r.hpArcSweep, -90.0);  // kept negated
  struct Case {
    double r;
    int chord;
  };
  // Each pair sits on both sides of a limit, and the limit itself already takes the finer angle.
  for (const Case c : {Case{49999999, 3}, Case{50000000, 2}, Case{99999999, 2}, Case{100000000, 1}})
    EXPECT_EQ(HpChordAngle(run, c.r), c.chord) << c.r;
}

TEST_F(HpCommands, SizeSelectHalvesTheSquareShapesWithoutY) {
  PlotSizeTbl* t = static_cast<PlotSizeTbl*>(std::calloc(1, sizeof(PlotSizeTbl) + 3 * sizeof(PlotSizeRow)));
  t->count = 3;
  // The odd width shows the half being cut: 20001 / 2 gives 10000, and the square takes it for y
  // too.
  t->rows[1] = hp_test::Size(1, 20001, 10, 1, 0, 1);  // square, outer y 0
  t->rows[2] = hp_test::Size(2, 30000, 10, 1, 0, 0);  // round
  t->rows[3] = hp_test::Size(3, 30000, 10, 1, 0, 3);
  t->rows[3].outY = 10000;
  HpSizeSelect(run, t, 1);
  EXPECT_EQ(run.hpHalfX, 10000);
  EXPECT_EQ(run.hpHalfY, 10000);
  HpSizeSelect(run, t, 2);
  EXPECT_EQ(run.hpHalfY, 0);
  HpSizeSelect(run, t, 3);
  EXPECT_EQ(run.hpHalfY, 5000);
  EXPECT_EQ(run.hpHalfOff, 15000);
  std::free(t);
}

// Four calls make three entries: only the repeated call under the same pen raises a count, since
// the current pen is part of what tells entries apart.
TEST_F(HpCommands, CountsPenListAndNetPens) {
  PlotCountTbl counts;
  run.hpPen = 2;
  HpCountAdd(run, &counts, 5, 2);
  HpCountAdd(run, &counts, 5, 2);
  HpCountAdd(run, &counts, 5, 3);
  run.hpPen = 3;
  HpCountAdd(run, &counts, 5, 2);
  ASSERT_EQ(counts.entries.size(), 3u);
  EXPECT_EQ(counts.entries[0].count, 2);

  for (int16_t pen : {3, 1, 3, 8}) HpPenListAdd(run, pen);
  HpPenListSort(run);
  // The second 3 is dropped and the rest ends up ascending.
  EXPECT_EQ(run.hpPenList, (std::vector<int16_t>{1, 3, 8}));

  PlotNetTbl* nets = HpNetListNew(3);
  // Entries start at index 1, and count leaves out those without a pen. It is therefore 2 although
  // index 3 is in use, and a lookup that stopped at index 2 would miss net 9.
  nets->count = 2;
  nets->entries[1] = {7, "A", 0, 0};  // no pen: not counted
  nets->entries[2] = {8, "B", 4, 0};
  nets->entries[3] = {9, "C", 5, 1};
  EXPECT_EQ(HpNetPenLookup(nets, 8), 4);
  // A set width flag adds 1000 to the pen: 5 becomes 1005.
  EXPECT_EQ(HpNetPenLookup(nets, 9), 1005);
  // An entry without a pen reads the same as having no list: 0.
  EXPECT_EQ(HpNetPenLookup(nets, 7), 0);
  EXPECT_EQ(HpNetPenLookup(nullptr, 8), 0);
  MemFree(nullptr, nets, nullptr);
}

}  // namespace
