// The IDF board file and the run's log: a whole run byte for byte, the board
// outline's loops, the outline fill's errors, the drilled holes, the
// placement's sides and rotations, the arcs' included angles, and the
// command's files, messages and clean-up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/shell/main_layout.h"
#include "tests/editor/exchange/idf_design.h"

namespace {

using namespace idf_test;
using plane_test::Contour;
using tolva::test::MsgBoxScript;

// Joins the lines with CR LF after each one, the last included, so the result can be compared with
// a file's bytes directly: {"a", "b"} gives "a\r\nb\r\n".
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

using IdfRun = IdfDesign;

TEST_F(IdfRun, AWholeRunByteForByte) {
  // In units of 1/100000 mm the corners are (0, 0), (1000000, 0), (1000000, 800000) and (0,
  // 800000). The fill's first record and its start record hold the same point, so the outline must
  // show (0, 0) once at the start and once more as the closing line, five lines in all.
  BoardRect(10, 8);
  Place(Shape("SQ", Square()), "RES", "R1", 3 * kMm, 2 * kMm);
  ASSERT_EQ(Run(), 1);
  // The date comes from the clock the fixture has fixed, and the header pads it with zeros
  // (09:05:03). Every space counts here, since the comparison is on the whole text.
  EXPECT_EQ(Emn(), Lines({".HEADER",
                          "BOARD_FILE  3.0  \"Zu-Vorev Layout\"  2026/12/15.09:05:03  1",
                          "\"board\"  MM",
                          ".END_HEADER",
                          ".BOARD_OUTLINE          UNOWNED",
                          "1.600",
                          "0          0.0000         0.0000    0.0000",
                          "0         10.0000         0.0000    0.0000",
                          "0         10.0000         8.0000    0.0000",
                          "0          0.0000         8.0000    0.0000",
                          "0          0.0000         0.0000    0.0000",
                          ".END_BOARD_OUTLINE",
                          ".PLACEMENT",
                          "                 RES                   SQ                   R1",
                          "    3.0000    2.0000       0.0       0.0       TOP    PLACED",
                          ".END_PLACEMENT"}))
      << "the drilled-holes switch is on: no .DRILLED_HOLES section";
  // Square() lists its sides counterclockwise from the lower left corner, while the section walks
  // the same corners the other way round: (-1, -1), (-1, 1), (1, 1), (1, -1). A change in how the
  // records are chained shows up here even when the shape stays the same. The height 1.50 is the
  // 150000 that Shape() uses by default.
  EXPECT_EQ(Emp(), Lines({".HEADER",
                          "LIBRARY_FILE  3.0  \"Zu-Vorev Layout\"  2026/12/15.09:05:03  1",
                          ".END_HEADER",
                          ".ELECTRICAL",
                          "                 RES                   SQ      MM    1.50",
                          "0        -1.0000        -1.0000    0.0000",
                          "0        -1.0000         1.0000    0.0000",
                          "0         1.0000         1.0000    0.0000",
                          "0         1.0000        -1.0000    0.0000",
                          "0        -1.0000        -1.0000    0.0000",
                          ".END_ELECTRICAL"}));
  // The log writes the same time without zeros, 9:5:3, unlike the headers of the two files. The
  // text is compared after conversion from Shift-JIS, and level names are padded with blanks to
  // one width, even when the name is empty.
  EXPECT_EQ(Log(), "[2026/12/15.9:5:3]\r\n"
                   "[TPW名        ]  board\r\n"
                   "[IDFファイル名]  " + Folder() + "board[.emn][.emp]\r\n"
                   "\r\n< 出力レベル >\r\n"
                   "[基板外形レベル  ]    1  BOARD           \r\n"
                   "[部品外形レベル１]    2  OUTLINE         \r\n"
                   "[部品外形レベル２]    0                  \r\n")
      << "an unset part outline level 2 is logged as level 0";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  ExpectReadable();
}

// ---- Board outline loops ----------------------------------------------------

struct OutlineCase {
  // Shown by SCOPED_TRACE when a case fails, as all cases run inside one test.
  const char* name;
  // An arc record holds the centre and the radius, not an end point. The arc starts at the point
  // before it and ends at the next point record, or at the contour's first point when it is the
  // last record.
  std::vector<Contour> contours;
  // Grid origin in 1/100000 mm. An output coordinate is the point plus the contour's offset minus
  // this origin: with offset (2, 1) and origin (1, -1) in mm, the point (4, 3) is written as 4 + 2
  // - 1 = 5 and 3 + 1 + 1 = 5.
  FmtXY origin;
  std::string lines;  // between the thickness line and the end line
};

// All cases share one design, so each pass builds its fill, runs the writers, checks the section
// and then takes the fill out again.
TEST_F(IdfRun, BoardOutlineLoops) {
  const int32_t m = kMm;
  // An arc's line gives its end point and the angle swept to reach it. In the first case the arc
  // runs counterclockwise about (5, 0) from (10, 0) to (0, 0), hence 180. That end is already the
  // loop's first point, so a further closing line would repeat it. A contour of one arc and no
  // other point is a full circle and takes two lines, centre first.
  const std::vector<OutlineCase> cases = {
      {"a contour ending with an arc ends on its first point and is not closed again",
       {Loop(kPzbOutlineHead, {P(kPzbPoint, 0, 0), P(kPzbStartPoint, 0, 0), P(kPzbPoint, 10 * m, 0),
                               P(kPzbArcCcw, 5 * m, 0, 5 * m)})},
       {0, 0},
       Lines({"0          0.0000         0.0000    0.0000", "0         10.0000         0.0000    0.0000",
              "0          0.0000         0.0000  180.0000"})},
      {"a circular outline gives its centre and a point of the circle with 360",
       {Loop(kPzbOutlineHead, {P(kPzbPoint, 5 * m, 0), P(kPzbStartPoint, 5 * m, 0), P(kPzbArcCw, 0, 0, 5 * m)})},
       {0, 0},
       Lines({"0          0.0000         0.0000    0.0000", "0          5.0000         0.0000  360.0000"})},
      {"a corner rounded counterclockwise gives a positive angle",
       {Loop(kPzbOutlineHead, {P(kPzbPoint, 0, 0), P(kPzbStartPoint, 0, 0), P(kPzbPoint, 8 * m, 0),
                               P(kPzbArcCcw, 8 * m, 2 * m, 2 * m), P(kPzbPoint, 10 * m, 2 * m),
                               P(kPzbPoint, 10 * m, 10 * m), P(kPzbPoint, 0, 10 * m)})},
       {0, 0},
       Lines({"0          0.0000         0.0000    0.0000", "0          8.0000         0.0000    0.0000",
              "0         10.0000         2.0000   90.0000", "0         10.0000        10.0000    0.0000",
              "0          0.0000        10.0000    0.0000", "0          0.0000         0.0000    0.0000"})},
      {"a corner rounded clockwise gives a negative angle",
       {Loop(kPzbOutlineHead, {P(kPzbPoint, 0, 0), P(kPzbStartPoint, 0, 0), P(kPzbPoint, 0, 10 * m),
                               P(kPzbPoint, 10 * m, 10 * m), P(kPzbPoint, 10 * m, 2 * m),
                               P(kPzbArcCw, 8 * m, 2 * m, 2 * m), P(kPzbPoint, 8 * m, 0)})},
       {0, 0},
       Lines({"0          0.0000         0.0000    0.0000", "0          0.0000        10.0000    0.0000",
              "0         10.0000        10.0000    0.0000", "0         10.0000         2.0000    0.0000",
              "0          8.0000         0.0000  -90.0000", "0          0.0000         0.0000    0.0000"})},
      {"the grid origin is subtracted and the contour's offset added",
       {Loop(kPzbOutlineHead,
             {P(kPzbPoint, 0, 0), P(kPzbStartPoint, 0, 0), P(kPzbPoint, 4 * m, 0), P(kPzbPoint, 4 * m, 3 * m)},
             2 * m, 1 * m)},
       {1 * m, -1 * m},
       Lines({"0          1.0000         2.0000    0.0000", "0          5.0000         2.0000    0.0000",
              "0          5.0000         5.0000    0.0000", "0          1.0000         2.0000    0.0000"})},
      {"windows are loops 1, 2 in order; a counterclockwise arc of a window has a wider angle field",
       {Loop(kPzbOutlineHead, {P(kPzbPoint, 0, 0), P(kPzbStartPoint, 0, 0), P(kPzbPoint, 20 * m, 0),
                               P(kPzbPoint, 20 * m, 20 * m), P(kPzbPoint, 0, 20 * m)}),
        Loop(kPzbIslandHead,
             {P(kPzbPoint, 6 * m, 5 * m), P(kPzbStartPoint, 6 * m, 5 * m), P(kPzbArcCcw, 5 * m, 5 * m, m)}),
        Loop(kPzbIslandHead, {P(kPzbPoint, 10 * m, 10 * m), P(kPzbStartPoint, 10 * m, 10 * m),
                              P(kPzbPoint, 14 * m, 10 * m), P(kPzbArcCcw, 14 * m, 12 * m, 2 * m),
                              P(kPzbPoint, 16 * m, 12 * m), P(kPzbPoint, 10 * m, 12 * m)}),
        Loop(kPzbIslandHead, {P(kPzbPoint, 2 * m, 15 * m), P(kPzbStartPoint, 2 * m, 15 * m),
                              P(kPzbPoint, 4 * m, 15 * m), P(kPzbArcCw, 3 * m, 15 * m, m)})},
       {0, 0},
       Lines({"0          0.0000         0.0000    0.0000", "0         20.0000         0.0000    0.0000",
              "0         20.0000        20.0000    0.0000", "0          0.0000        20.0000    0.0000",
              "0          0.0000         0.0000    0.0000", "1          5.0000         5.0000    0.0000",
              "1          6.0000         5.0000  360.0000", "2         10.0000        10.0000    0.0000",
              "2         14.0000        10.0000    0.0000", "2         16.0000        12.0000        90.0000",
              "2         10.0000        12.0000    0.0000", "2         10.0000        10.0000    0.0000",
              "3          2.0000        15.0000    0.0000", "3          4.0000        15.0000    0.0000",
              "3          2.0000        15.0000 -180.0000"})},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataPH* fill = Fill(c.contours);
    // Set on every pass, also when it is (0, 0), because the grid block keeps the origin of the
    // case before.
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, c.origin.x, c.origin.y);
    ASSERT_EQ(Run(), 1);
    // The thickness line is part of the compared section; 1.600 is the fixture's 1.6 with three
    // decimals.
    EXPECT_EQ(Section(Emn(), "BOARD_OUTLINE"),
              ".BOARD_OUTLINE          UNOWNED\r\n1.600\r\n" + c.lines + ".END_BOARD_OUTLINE\r\n");
    // A second check that does not rest on the expected text: the reader must accept both files.
    // No part is placed here, so there are no packages to match.
    ExpectReadable();
    // Marking the fill deleted keeps one live fill per pass. Without it the second case would find
    // two fills on the board level and the run would return 0.
    dam_Set_status_of_DataPH(fill, dam_Get_status_of_DataPH(fill) | kPlanePageDeleted);
  }
}

TEST_F(IdfRun, TheOutlineIsTheOneLiveFillOfTheBoardLevel) {
  struct Case {
    const char* name;
    // Called inside the loop, after the fills of earlier cases are marked deleted, so a case sees
    // only what it builds itself.
    std::function<void()> build;
    // The value expected from IdfOutWrite: 1 for a finished run, 0 for one that stops at the
    // outline.
    int result;
    // The first line of the expected message box; empty when the run is to succeed without a box.
    std::string message;
    int16_t level = kBoardLevel;  // the board outline level chosen
  };
  const std::string none = "外形レベルに外形用塗り込みがありません。\r\n";
  const std::string many = "外形レベルに外形用塗り込みが複数あります。\r\n";
  const std::vector<Case> cases = {
      {"no fill", [] {}, 0, none},
      {"a fill on another level only", [] { BoardRect(5, 5); }, 0, none, 3},
      {"two fills",
       [] {
         BoardRect(5, 5);
         BoardRect(6, 6);
       },
       0, many},
      {"a deleted fill beside a live one",
       [] {
         // The deleted fill is made first, so a search that took the first fill it met without
         // looking at the status would pick the wrong one.
         DataPH* gone = BoardRect(5, 5);
         dam_Set_status_of_DataPH(gone, dam_Get_status_of_DataPH(gone) | kPlanePageDeleted);
         BoardRect(6, 6);
       },
       1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a design of its own: the fills of the level so far deleted.
    for (DataPH* f = dam_NextPage(nullptr, kKindPlanes, 0, 0); f; f = dam_NextPage(f, kKindPlanes, 0, 0))
      dam_Set_status_of_DataPH(f, dam_Get_status_of_DataPH(f) | kPlanePageDeleted);
    // Set for every case, since p outlives the pass and the level 3 of one case would otherwise
    // carry over to the next.
    p.boardLevel = c.level;
    c.build();
    // Boxes shown for the case before must be gone, because the number of boxes is checked below.
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    EXPECT_EQ(Run(), c.result);
    if (c.result) {
      EXPECT_TRUE(MsgBoxScript::Shown().empty());
      continue;
    }
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "IDF出力");
    // What is wrong, then the level by number and where the outline is set.
    const std::string& text = MsgBoxScript::Shown()[0].text;
    // rfind with position 0 tests whether the text begins with the given string. For the case on
    // level 3 that is the message followed by the level line with the number 3.
    EXPECT_EQ(text.rfind(c.message + "基板外形レベル：" + std::to_string(c.level), 0), 0u) << text;
    EXPECT_NE(text.find("IDF出力の設定で基板外形レベルを選び直してください。"), std::string::npos) << text;
    EXPECT_NE(MsgBoxScript::Shown()[0].type & plat::MB_ICONERROR, 0u);
    // Checked with ASSERT before the subtraction below: the sizes are unsigned, so a log shorter
    // than the message would wrap round to a huge offset. The log must end with exactly the text
    // of the box.
    ASSERT_GE(Log().size(), text.size());
    EXPECT_EQ(Log().substr(Log().size() - text.size()), text);
    // Called directly, the writers leave what they had written up to the stop: the section is
    // opened, the thickness is there and no end line follows. Keeping such a file from the user is
    // the command's work, tested with IdfCommand below.
    const std::string emn = Emn(), end = ".BOARD_OUTLINE          UNOWNED\r\n1.600\r\n";
    ASSERT_GE(emn.size(), end.size());
    EXPECT_EQ(emn.substr(emn.size() - end.size()), end) << "the board file ends after the thickness";
    EXPECT_EQ(Emp(), "") << "the library file stays empty";
  }
}

// ---- Drilled holes and placement ---------------------------------------------

TEST_F(IdfRun, DrilledHolesOfPinsAndUnplatedFigureVias) {
  BoardRect(10, 10);
  // 80000 is 0.8 mm. Shape() puts both pads on via row 5, half a millimetre left and right of the
  // part's origin, so the part at (3, 2) has holes at x = 2.5 and 3.5. With the grid origin at x =
  // 1 they are written as 1.5 and 2.5.
  Hole(1, 80000, kHoleTypeThrough, 5);   // the pins' via row
  Hole(2, 320000, kHoleTypeNonThrough, 7);
  Hole(3, 100000, kHoleTypeThrough, 8);
  // Via row 9 is unplated like row 7, so the zero diameter alone must keep its figure out of the
  // section.
  Hole(4, 0, kHoleTypeNonThrough, 9);    // no diameter
  Place(Shape("SQ", Square()), "RES", "R1", 3 * kMm, 2 * kMm);
  FigVia(5 * kMm, 5 * kMm, 7);
  FigVia(6 * kMm, 6 * kMm, 8);  // plated: not a board hole
  FigVia(7 * kMm, 7 * kMm, 9);
  // The same via row as the figure that is written, so only the deleted status can leave this one
  // out.
  FigVia(8 * kMm, 8 * kMm, 7, kFigDeleted);
  GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, kMm, 0);
  // The fixture sets this switch to 1, which drops the whole section; 0 asks for it.
  p.noDrilledHoles = 0;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Section(Emn(), "DRILLED_HOLES"),
            Lines({".DRILLED_HOLES",
                   "  0.8000          1.5000          2.0000     PTH      R1     PIN   UNOWNED",
                   "  0.8000          2.5000          2.0000     PTH      R1     PIN   UNOWNED",
                   "  3.2000          4.0000          5.0000     NPTH      BOARD   VIA   UNOWNED",
                   ".END_DRILLED_HOLES"}));
  // The sections must come in the order outline, holes, placement. The search for ".DRILLED_HOLES"
  // cannot hit the end line, where an underscore and not a dot stands before the word.
  EXPECT_LT(Emn().find(".END_BOARD_OUTLINE"), Emn().find(".DRILLED_HOLES"));
  EXPECT_LT(Emn().find(".END_DRILLED_HOLES"), Emn().find(".PLACEMENT"));
  ExpectReadable();
}

TEST_F(IdfRun, PlacementSideAndRotation) {
  struct Case {
    int32_t degrees;
    bool bottom;
    const char* line;
  };
  // On the top side the angle is written as placed. On the bottom it is 360 minus the angle, so 90
  // becomes 270 and 270 becomes 90, while 0 and 180 stay as they are; 0 must not come out as 360.
  const Case cases[] = {
      {90, true, "    4.0000    3.0000       0.0     270.0    BOTTOM    PLACED"},
      {0, true, "    4.0000    3.0000       0.0       0.0    BOTTOM    PLACED"},
      {180, true, "    4.0000    3.0000       0.0     180.0    BOTTOM    PLACED"},
      {270, true, "    4.0000    3.0000       0.0      90.0    BOTTOM    PLACED"},
      {90, false, "    4.0000    3.0000       0.0      90.0       TOP    PLACED"},
  };
  BoardRect(10, 10);
  DataPH* shape = Shape("SQ", Square());
  // The part at (5, 2) mm is written relative to the origin (1, -1): 5 - 1 = 4 and 2 + 1 = 3. The
  // position is the same in every case, also on the bottom side.
  GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, kMm, -kMm);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + (c.bottom ? " bottom" : " top"));
    DataPH* part = Place(shape, "RES", "R1", 5 * kMm, 2 * kMm, Angle(c.degrees, c.bottom));
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(Section(Emn(), "PLACEMENT"),
              Lines({".PLACEMENT", "                 RES                   SQ                   R1", c.line,
                     ".END_PLACEMENT"}));
    ExpectReadable();
    // The next pass places another R1. Deleting this one keeps the section at a single part, which
    // the comparison needs.
    static_cast<SymbolRec*>(DAM_GetPageData(part))->head |= kPdpDeleted;
  }
}

// A y of -1000 mm or below fills its field: it stays apart from x.
TEST_F(IdfRun, APlacementFarBelowTheOriginKeepsItsFieldsApart) {
  BoardRect(10, 10);
  Place(Shape("SQ", Square()), "RES", "R1", 5 * kMm, -1200 * kMm);
  ASSERT_EQ(Run(), 1);
  // -1200.0000 takes all ten columns that the shorter values are padded to, so only a separate
  // blank keeps it from touching the x value.
  EXPECT_NE(Emn().find("    5.0000 -1200.0000       0.0       0.0       TOP    PLACED\r\n"), std::string::npos) << Emn();
  // The reader refuses numbers that run together, so this fails as well if the blank is lost.
  ExpectReadable();
}

// The same two points give different angles by sense: from (0, 100) to (100, 0) about the origin,
// kind 306 goes the long way round counterclockwise for 270, and kind 305 the short way clockwise
// for -90. The sign tells the sense, and the size is the full sweep, not the smaller of the two
// angles.
TEST(IdfArcAngle, IncludedAngleBySenseAndSweep) {
  struct Case {
    int kind;
    FmtXY from, to;
    double angle;
  };
  const Case cases[] = {
      {306, {100, 0}, {0, 100}, 90},    {306, {0, 100}, {100, 0}, 270},  {305, {0, 100}, {100, 0}, -90},
      {305, {100, 0}, {0, 100}, -270}, {306, {100, 0}, {-100, 0}, 180}, {305, {100, 0}, {-100, 0}, -180},
      {306, {0, -100}, {100, 0}, 90},   {305, {100, 0}, {0, -100}, -90},
  };
  for (const Case& c : cases) {
    // A start value that no case expects, so a call that returned 1 without setting the angle
    // would fail.
    double angle = 1e9;
    EXPECT_EQ(IdfArcAngle(c.kind, {0, 0}, c.from, c.to, &angle), 1);
    EXPECT_DOUBLE_EQ(angle, c.angle) << c.kind << " (" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", "
                                     << c.to.y << ")";
  }
}

// ---- The command ---------------------------------------------------------------

std::function<int(IdfOutParam*)> g_user;
// One fixed function stands in for the dialog and passes the call on to g_user, so a test can
// change the answer, even with a lambda that captures, without setting the hook again. With no
// g_user it returns 0, the answer of a cancelled dialog.
int Hook(IdfOutParam* p) { return g_user ? g_user(p) : 0; }

// Runs the whole command, IdfOutMain, with the hook answering for the dialog. Unlike the fixture's
// own Run(), the command builds its own record, opens the files itself and shows the closing
// message.
struct IdfCommand : IdfDesign {
  void SetUp() override {
    IdfDesign::SetUp();
    DLG_IDFOUTSetTestHook(Hook);
    // The user's choice: rows 0 and 1 of the level list.
    g_user = [](IdfOutParam* q) {
      // The dialog's record holds rows counted from 0, whereas the writers' record holds level
      // numbers: row 0 becomes level 1 and row 1 becomes level 2. Giving level numbers here would
      // choose the wrong levels.
      q->boardLevel = 0;
      q->partLevel1 = 1;
      return 1;
    };
  }
  void TearDown() override {
    DLG_IDFOUTSetTestHook(nullptr);
    // g_user is global and may hold a lambda that refers to a finished test's local variables, so
    // it is emptied before the next test can call it.
    g_user = nullptr;
    IdfDesign::TearDown();
  }
  // True for a folder as well as for a file, which matters in the test that blocks a file name
  // with a folder.
  static bool Exists(const std::string& name) {
    struct stat st {};
    return ::stat((tolva::test::TempDir() + name).c_str(), &st) == 0;
  }
  // The names in the test folder that begin with the prefix.
  static std::string ExistsLike(const std::string& prefix) {
    // Names are joined with a blank after each, so an empty string means no match and a failed
    // check prints what was found.
    std::string found;
    for (const auto& e : std::filesystem::directory_iterator(tolva::test::TempDir()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) found += e.path().filename().string() + " ";
    return found;
  }
};

TEST_F(IdfCommand, WritesBothFilesAndTheLogAndLeavesTheDesignAsItWas) {
  BoardRect(10, 8);
  Place(Shape("SQ", Square()), "RES", "R1", 3 * kMm, 2 * kMm);
  IdfOutParam seen{};
  g_user = [&](IdfOutParam* q) {
    // Copied before the choice is filled in, so the checks below see the record as the command
    // hands it to the dialog.
    seen = *q;
    q->boardLevel = 0;
    q->partLevel1 = 1;
    return 1;
  };
  // Taken after the board and the part are built, so that only changes made by the command can
  // show up as a difference.
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(store);
  // The call returns the kind that was set before. Setting 0 here gives a known start, and the
  // later call both puts the old kind back and tells what the command left behind, which must be 0
  // again.
  const int cursor = MAIN_SetCursorKind(0);
  ASSERT_EQ(IdfOutMain(nullptr, ctx), 1);
  EXPECT_EQ(MAIN_SetCursorKind(cursor), 0) << "the cursor is put back";
  EXPECT_EQ(std::string(seen.outName), Folder() + "board");
  EXPECT_EQ(seen.context, ctx);
  EXPECT_EQ(seen.thickness, 1.6);
  EXPECT_EQ(seen.noDrilledHoles, 1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"IDF:  IDF OUT Finished! "});
  ExpectReadable();
  EXPECT_NE(Log().find("[基板外形レベル  ]    1  BOARD"), std::string::npos) << "row 0 is level 1";
  EXPECT_NE(Log().find("[部品外形レベル１]    2  OUTLINE"), std::string::npos);
  EXPECT_EQ(Log().find("処理を中止しました"), std::string::npos);
  const tolva::test::StoreImage after = tolva::test::SnapshotStore(store);
  // Equal counts, together with every earlier page being found again, mean that no page was added
  // or removed; the loop then compares the contents.
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [no, page] : before) {
    ASSERT_TRUE(after.count(no));
    EXPECT_EQ(page.data, after.at(no).data) << "page " << no;
  }
}

TEST_F(IdfCommand, ACancelledDialogWritesNothing) {
  BoardRect(10, 8);
  // A 0 from the dialog ends the command before it creates a file, the log included, and without a
  // message.
  g_user = [](IdfOutParam*) { return 0; };
  EXPECT_EQ(IdfOutMain(nullptr, ctx), 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_FALSE(Exists("board.emn") || Exists("board.emp") || Exists("IdfOut.log"));
}

TEST_F(IdfCommand, TheDialogEndsOnlyWithBothRequiredLevels) {
  BoardRect(10, 8);
  g_user = [](IdfOutParam* q) {
    // The hook returns 1 as if confirmed, but the command still returns 0 and writes no board
    // file, because part outline level 1 is required too.
    q->boardLevel = 0;  // part outline level 1 left unset
    return 1;
  };
  EXPECT_EQ(IdfOutMain(nullptr, ctx), 0);
  EXPECT_FALSE(Exists("board.emn"));
}

TEST_F(IdfCommand, TheNameIsCutAtTheFirstDotOfItsFileNameOnly) {
  BoardRect(10, 8);
  // The folder has a dot of its own. Cutting the whole path at its first dot would give "v1" and
  // lose the file name; cutting only the last part turns "out.rev.a" into "out".
  ASSERT_EQ(::mkdir((tolva::test::TempDir() + "v1.2").c_str(), 0700), 0);
  g_user = [](IdfOutParam* q) {
    std::snprintf(q->outName, sizeof q->outName, "%sv1.2\\out.rev.a", Folder().c_str());
    q->boardLevel = 0;
    q->partLevel1 = 1;
    return 1;
  };
  ASSERT_EQ(IdfOutMain(nullptr, ctx), 1);
  EXPECT_TRUE(Exists("v1.2/out.emn"));
  EXPECT_TRUE(Exists("v1.2/out.emp"));
  EXPECT_TRUE(Exists("IdfOut.log")) << "the log lies beside the design";
  EXPECT_NE(Log().find("[IDFファイル名]  " + Folder() + "v1.2\\out[.emn][.emp]\r\n"), std::string::npos);
}

// A run that stops says what is missing and where it is set, logs it, and
// leaves the files of the run before whole (or none when there was none):
// never a cut board file or an empty library file.
TEST_F(IdfCommand, AStoppedRunShowsTheStopAndLogsIt) {
  const std::string why =
      "外形レベルに外形用塗り込みがありません。\r\n基板外形レベル：1 [BOARD]\r\n"
      "このレベルに基板外形の塗り込みを1つ作るか、IDF出力の設定で基板外形レベルを選び直してください。\r\n";
  EXPECT_EQ(IdfOutMain(nullptr, ctx), 0);  // no outline fill
  // Two boxes in this order: the writers' reason, then the command's notice that it stops. The log
  // repeats the reason and ends with its own stop line.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"IDF出力: " + why, "IDF:  処理を中止します　 "}));
  const std::string tail = why + "処理を中止しました\r\n";
  const std::string log = Log();
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  EXPECT_FALSE(Exists("board.emn"));
  EXPECT_FALSE(Exists("board.emp"));

  // After a good run, a stopped one keeps its pair byte for byte.
  BoardRect(10, 8);
  Place(Shape("SQ", Square()), "RES", "R1", 3 * kMm, 2 * kMm);
  ASSERT_EQ(IdfOutMain(nullptr, ctx), 1);
  const std::string emn = Emn(), emp = Emp();
  // Makes sure the first run left a library with a part in it, so that the comparison after the
  // stopped run is not one of two empty files.
  ASSERT_NE(emp.find(".ELECTRICAL"), std::string::npos);
  BoardRect(20, 8);  // a second fill: the outline is no longer unique
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  EXPECT_EQ(IdfOutMain(nullptr, ctx), 0);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("外形レベルに外形用塗り込みが複数あります。"), std::string::npos);
  EXPECT_EQ(Emn(), emn);
  EXPECT_EQ(Emp(), emp);
  // Temporary files are looked for under a dot followed by the final name, such as ".board.emn"
  // with anything after it.
  for (const char* f : {"board.emn", "board.emp"}) {
    const std::string leftover = ExistsLike(std::string(".") + f);
    EXPECT_EQ(leftover, "") << "no temporary file is left";
  }
}

// A file that cannot be created: the files made for the run are removed, the
// cursor is put back and nothing is shown but the open error.
TEST_F(IdfCommand, AFileThatCannotBeCreatedLeavesNothingBehind) {
  BoardRect(10, 8);
  // Each of the three files is blocked in turn, so a failure is met before, between and after the
  // opening of the others.
  for (const char* blocked : {"board.emn", "board.emp", "IdfOut.log"}) {
    SCOPED_TRACE(blocked);
    // Clears what the pass before left, which includes the folder under the name blocked then.
    // Both calls are made for every name because it may be a file, a folder or absent; their
    // results do not matter.
    for (const char* f : {"board.emn", "board.emp", "IdfOut.log"}) {
      ::remove((tolva::test::TempDir() + f).c_str());
      ::rmdir((tolva::test::TempDir() + f).c_str());
    }
    // A folder of the file's name cannot be opened as the file.
    ASSERT_EQ(::mkdir((tolva::test::TempDir() + blocked).c_str(), 0700), 0);
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    const int cursor = MAIN_SetCursorKind(0);
    EXPECT_EQ(IdfOutMain(nullptr, ctx), 0);
    EXPECT_EQ(MAIN_SetCursorKind(cursor), 0);
    // Exactly one box: the notice of a stopped run must not follow the open error.
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ファイルオープンエラー");
    for (const char* f : {"board.emn", "board.emp", "IdfOut.log"}) {
      // The blocked name is skipped because its folder is still there and Exists() would report
      // it.
      if (std::string(f) != blocked) {
        EXPECT_FALSE(Exists(f)) << f;
      }
    }
  }
}

}  // namespace

namespace {

// The outside check has teeth: the reader refuses files that break the format.
TEST(IdfReader, RefusesWhatTheFormatDoesNot) {
  const std::string head = Lines({".HEADER", "BOARD_FILE 3.0 \"src\" 2026/12/15.09:05:03 1", "b MM", ".END_HEADER"});
  // A closed triangle: the fourth point repeats the first. The outline cases below each change one
  // detail of it or of the lines around it.
  const std::string square =
      Lines({".BOARD_OUTLINE UNOWNED", "1.6", "0 0 0 0", "0 1 0 0", "0 1 1 0", "0 0 0 0", ".END_BOARD_OUTLINE"});
  idf_test::IdfBoard ok;
  // The unchanged text must be accepted first. Otherwise a refusal below could come from the
  // header or the outline and not from the detail that the case breaks.
  ASSERT_EQ(idf_test::ReadBoard(head + square, &ok), "");
  struct Case {
    const char* name;
    std::string text;
  };
  // In the case of the label out of order the loops themselves are sound: the outline is closed
  // and the cutout is a full circle about (1, 1). Only the jump from label 0 to 2 is wrong. The
  // date without zeros is the form the log uses, which a header may not have.
  const Case cases[] = {
      {"an open loop", head + Lines({".BOARD_OUTLINE UNOWNED", "1.6", "0 0 0 0", "0 1 0 0", "0 1 1 0",
                                     ".END_BOARD_OUTLINE"})},
      {"a loop left for another label", head + Lines({".BOARD_OUTLINE UNOWNED", "1.6", "0 0 0 0", "0 1 0 0",
                                                      "1 1 1 0", ".END_BOARD_OUTLINE"})},
      {"a cutout labelled out of order",
       head + Lines({".BOARD_OUTLINE UNOWNED", "1.6", "0 0 0 0", "0 9 0 0", "0 9 9 0", "0 0 0 0", "2 1 1 0",
                     "2 2 1 360", ".END_BOARD_OUTLINE"})},
      {"a section without its end", head + Lines({".BOARD_OUTLINE UNOWNED", "1.6", "0 0 0 0"})},
      {"a bad date", Lines({".HEADER", "BOARD_FILE 3.0 \"src\" 2026/13/15.09:05:03 1", "b MM", ".END_HEADER"}) + square},
      {"a date without its zeros",
       Lines({".HEADER", "BOARD_FILE 3.0 \"src\" 2026/12/15.9:5:3 1", "b MM", ".END_HEADER"}) + square},
      {"a number with a comma", head + Lines({".BOARD_OUTLINE UNOWNED", "1,6", "0 0 0 0", "0 1 0 0", "0 1 1 0",
                                              "0 0 0 0", ".END_BOARD_OUTLINE"})},
      {"a placement on no side", head + square + Lines({".PLACEMENT", "P S R1", "1 1 0 0 SIDE PLACED",
                                                        ".END_PLACEMENT"})},
      {"fields run together", head + square + Lines({".PLACEMENT", "P S R1", "1000.0000-100.0000 0 0 TOP PLACED",
                                                     ".END_PLACEMENT"})},
  };
  for (const Case& c : cases) {
    // A new board for each case, so nothing read from an earlier text can affect the result.
    idf_test::IdfBoard board;
    EXPECT_NE(idf_test::ReadBoard(c.text, &board), "") << c.name;
  }
  idf_test::IdfLibrary lib;
  // A library the reader accepts: the outline is a full circle given by its centre and a point
  // with 360. Its one part has the name Q and the shape S.
  ASSERT_EQ(idf_test::ReadLibrary(Lines({".HEADER", "LIBRARY_FILE 3.0 \"src\" 2026/12/15.09:05:03 1", ".END_HEADER",
                                         ".ELECTRICAL", "Q S MM 1", "0 0 0 0", "0 1 0 360", ".END_ELECTRICAL"}),
                                  &lib),
            "");
  idf_test::IdfBoard placed;
  ASSERT_EQ(idf_test::ReadBoard(head + square + Lines({".PLACEMENT", "P S R1", "1 1 0 0 TOP PLACED",
                                                       ".END_PLACEMENT"}),
                                &placed),
            "");
  // Both files are readable on their own and the shape S is in both, so the check must go by the
  // part name: P is placed, but only Q is defined.
  EXPECT_NE(idf_test::CheckPackages(placed, lib), "") << "package P is not in the library";
}

}  // namespace
