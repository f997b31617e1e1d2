// The DXF output command and its file frame: which entries are written, the
// log's bytes, the whole file of a design without data on its levels, the
// entity templates' numbers, and the folder the files go to.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "tests/editor/exchange/dxf_out_fixture.h"

namespace {

using namespace dxf_out_test;
using tolva::test::MsgBoxScript;
using tolva::test::ReadFileBytes;
using tolva::test::TempDir;

// Plays the user at the dialog: a test puts a lambda here that fills in the command's entries and
// answers 1 to go on or 0 to cancel. While it is empty, Hook answers 0.
std::function<int(DxfOutParam*)> g_user;
int Hook(DxfOutParam* p) { return g_user ? g_user(p) : 0; }

// Takes the path in the host's own form, as TempDir() gives it, not in the stored form that the
// entries and the log use.
bool Exists(const std::string& native) { return std::ifstream(native).good(); }

struct DxfOutCommand : DxfOutDesign {
  std::string folder;  // stored form, ending in a separator

  void SetUp() override {
    DxfOutDesign::SetUp();
    folder = plat::WindowsPath(TempDir());
    DLG_DXFOUTSetTestHook(Hook);
  }
  // The lambdas in g_user capture locals of the test body by reference, and those are gone by now.
  // Clearing both the hook and the lambda keeps a later run from calling into them.
  void TearDown() override {
    DLG_DXFOUTSetTestHook(nullptr);
    g_user = nullptr;
    DxfOutDesign::TearDown();
  }
  // Replaces the design's folder and file name. The name "board" is what the default outputs are
  // built from, such as board-A.dxf.
  void SetFolder(const std::string& stored) {
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", stored.c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(env, &design);
  }
  // Each box as "caption:text", in the order shown, so a box without a caption starts with the
  // colon.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : MsgBoxScript::Shown()) out.push_back(b.caption + ":" + b.text);
    return out;
  }
  // Reads the log in TempDir() only; a test that moves the design to another folder has to read
  // the log there itself.
  std::string Log() { return ReadFileBytes(TempDir() + "DxfOut.log"); }
};

TEST_F(DxfOutCommand, TheDialogSeesTheDefaultsOfEveryEntry) {
  DxfOutParam seen{};
  g_user = [&](DxfOutParam* p) {
    // Copied, as the checks run only after DxfOutMain has returned.
    seen = *p;
    return 0;
  };
  EXPECT_EQ(DxfOutMain(nullptr, ctx), 0);
  for (int i = 0; i < kDxfOutFiles; ++i) {
    // The entry's index picks the letter, so entry 2 gets board-C.dxf, while the parameter path
    // board.dop is the same for every entry.
    EXPECT_EQ(std::string(seen.files[i].fileName), folder + "board-" + char('A' + i) + ".dxf");
    EXPECT_EQ(std::string(seen.files[i].paramPath), folder + "board.dop");
    EXPECT_EQ(seen.files[i].context, ctx);
    for (int16_t l : seen.files[i].levels) EXPECT_EQ(l, 0);
  }
  // Cancelled: nothing is written, not even the log.
  EXPECT_FALSE(Exists(TempDir() + "DxfOut.log"));
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(DxfOutCommand, WithoutALevelInSlotZeroOnlyAnEmptyLogIsWritten) {
  // With old lines in place, an empty log afterwards shows that the run truncates the file rather
  // than appending to it or leaving it alone.
  tolva::test::WriteFileBytes(TempDir() + "DxfOut.log", "old lines\r\n");
  g_user = [&](DxfOutParam* p) {
    // Slot 0 alone decides whether an entry is written: levels 1 to 7 in the slots after it do not
    // make up for a 0 there.
    for (int s = 1; s < 8; ++s) p->files[1].levels[s] = int16_t(s);  // slot 0 empty
    return 1;
  };
  EXPECT_EQ(DxfOutMain(nullptr, ctx), 1);
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(Exists(TempDir() + "board-B.dxf"));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"DXF: DXF OUT Finished! "});
}

TEST_F(DxfOutCommand, ChosenEntriesAreWrittenInOrderAndTheirLevelsLoggedInSlotOrder) {
  FigRec(1, LineRec(0, 0, kMm, 0));
  g_user = [&](DxfOutParam* p) {
    // Zeros between the levels are skipped and do not end the list, and nothing is sorted: these
    // slots are logged as 3, 1, 2. Entry 2 is filled in before entry 0, yet board-A still comes
    // first in the log.
    const int16_t c[8] = {3, 0, 1, 0, 0, 0, 0, 2};
    std::memcpy(p->files[2].levels, c, sizeof c);
    p->files[0].levels[0] = 1;
    return 1;
  };
  EXPECT_EQ(DxfOutMain(nullptr, ctx), 1);
  EXPECT_EQ(Log(), "  " + folder + "board-A.dxf\r\nlevel  1\r\n  " + folder +
                       "board-C.dxf\r\nlevel  3\r\nlevel  1\r\nlevel  2\r\n");
  EXPECT_FALSE(Exists(TempDir() + "board-B.dxf"));
  for (const char* name : {"board-A.dxf", "board-C.dxf"})
    EXPECT_EQ(EntitiesOf(ReadFileBytes(TempDir() + name)),
              std::vector<std::string>{"POLY 0.200000 0.000000,0.000000 1.000000,0.000000"})
        << name;
  EXPECT_EQ(Boxes(), std::vector<std::string>{"DXF: DXF OUT Finished! "});
}

// The second entry's folder does not exist. The run answers 0 there, does not try the third entry
// and shows the open error as its only box, without the "Finished" one. The log has no line for
// the second entry either, so a name is logged only once its file is open.
TEST_F(DxfOutCommand, AFileThatCannotBeCreatedStopsTheRunAndKeepsTheFilesBefore) {
  g_user = [&](DxfOutParam* p) {
    p->files[0].levels[0] = 1;
    std::snprintf(p->files[1].fileName, sizeof p->files[1].fileName, "%sno such folder\\b.dxf", folder.c_str());
    p->files[1].levels[0] = 1;
    p->files[2].levels[0] = 1;
    return 1;
  };
  EXPECT_EQ(DxfOutMain(nullptr, ctx), 0);
  EXPECT_TRUE(Exists(TempDir() + "board-A.dxf"));
  EXPECT_FALSE(Exists(TempDir() + "board-C.dxf"));
  EXPECT_EQ(Log(), "  " + folder + "board-A.dxf\r\nlevel  1\r\n");
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ファイルオープンエラー");
}

TEST_F(DxfOutCommand, AFileWhoseHeaderCannotBeWrittenGetsNoLevelLinesAndTheRunGoesOn) {
  // The command answers what the last file gave, and ends with its box.
  struct Case {
    int fullEntry;  // the entry whose file takes no bytes
    int result;
  };
  // With entry 1 failing, entry 2 is written last and the answer is 1; with entry 2 failing, the
  // answer is 0 although entry 1 was written.
  for (const Case c : {Case{1, 1}, Case{2, 0}}) {
    SCOPED_TRACE(c.fullEntry);
    // Both cases share one SetUp, so the boxes of the first would otherwise be counted in the
    // second.
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    g_user = [&](DxfOutParam* p) {
      // The device /dev/full in stored form: it opens like a file, but writes to it fail for lack
      // of space. This gets past the open error and reaches the write error.
      std::snprintf(p->files[c.fullEntry].fileName, sizeof p->files[c.fullEntry].fileName, "z:\\dev\\full");
      p->files[1].levels[0] = p->files[2].levels[0] = 1;
      return 1;
    };
    EXPECT_EQ(DxfOutMain(nullptr, ctx), c.result);
    const std::string full = "  z:\\dev\\full\r\n", written = "  " + folder + "board-B.dxf\r\nlevel  1\r\n";
    // The failing file still has its name line, as that is logged before the header is written;
    // its level lines would come after the header.
    EXPECT_EQ(Log(), c.fullEntry == 1 ? full + "  " + folder + "board-C.dxf\r\nlevel  1\r\n" : written + full);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{":DRC File Write Error.", "DXF: DXF OUT Finished! "}));
  }
}

TEST_F(DxfOutCommand, AnInnerBlankOfTheFolderStaysAndTrailingBlanksGo) {
  const std::string inner = TempDir() + "my designs/";
  // The quotes keep the shell from splitting the path at its blank into two folders.
  ASSERT_EQ(std::system(("mkdir -p '" + inner + "'").c_str()), 0);
  SetFolder(plat::WindowsPath(inner) + "  ");
  g_user = [&](DxfOutParam* p) {
    p->files[0].levels[0] = 1;
    return 1;
  };
  EXPECT_EQ(DxfOutMain(nullptr, ctx), 1);
  EXPECT_TRUE(Exists(inner + "board-A.dxf"));
  EXPECT_EQ(ReadFileBytes(inner + "DxfOut.log"), "  " + plat::WindowsPath(inner) + "board-A.dxf\r\nlevel  1\r\n");
}

TEST_F(DxfOutCommand, AFolderWithoutAnEndingSeparatorGetsOneBeforeTheLog) {
  std::string bare = folder;
  // Drops the separator that folder ends in. Unless the command puts it back, the log's name would
  // run on from the folder's last name and the file would land outside the folder.
  bare.pop_back();
  SetFolder(bare);
  g_user = [](DxfOutParam*) { return 1; };
  EXPECT_EQ(DxfOutMain(nullptr, ctx), 1);
  EXPECT_TRUE(Exists(TempDir() + "DxfOut.log"));
}

// ---- The file frame ---------------------------------------------------------

TEST_F(DxfOutDesign, ADesignWithoutDataOnItsLevelsKeepsTheStartExtentsSoTheMaximumLiesBelow) {
  const std::string expected =
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n"
      "  9\r\n$LIMMAX\r\n 10\r\n-1500.000000\r\n 20\r\n-1500.000000\r\n"
      "  9\r\n$LIMMIN\r\n 10\r\n1500.000000\r\n 20\r\n1500.000000\r\n"
      "  9\r\n$EXTMAX\r\n 10\r\n-1500.000000\r\n 20\r\n-1500.000000\r\n"
      "  9\r\n$EXTMIN\r\n 10\r\n1500.000000\r\n 20\r\n1500.000000\r\n"
      "  9\r\n$HANDSEED\r\n  5\r\n1\r\n"
      "  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLTYPE\r\n 70\r\n7\r\n"
      "  0\r\nLTYPE\r\n  2\r\nCONTINUOUS\r\n"
      " 70\r\n0\r\n  3\r\nSolid line\r\n 72\r\n65\r\n 73\r\n0\r\n 40\r\n0.000000\r\n  0\r\nENDTAB\r\n"
      "  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
      "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  FigRec(2, LineRec(0, 0, kMm, 0));  // not on the file's level
  EXPECT_EQ(WriteFile({3}), expected);
  ExpectEzdxfReads({});
}

TEST_F(DxfOutDesign, TheExtentIsMadeRelativeToTheGridOrigin) {
  FigRec(1, LineRec(1000000, -500000, 1100000, -400000));
  // Writes the file anew at each call, so the same figure can be measured before and after the
  // grid origin moves. The result is maximum x, maximum y, minimum x, minimum y.
  auto limits = [&] {
    const std::string dxf = WriteFile({1});
    double v[4] = {};
    const size_t max = dxf.find("$LIMMAX"), min = dxf.find("$LIMMIN");
    EXPECT_EQ(std::sscanf(dxf.c_str() + max, "$LIMMAX\r\n 10\r\n%lf\r\n 20\r\n%lf", &v[0], &v[1]), 2) << dxf;
    EXPECT_EQ(std::sscanf(dxf.c_str() + min, "$LIMMIN\r\n 10\r\n%lf\r\n 20\r\n%lf", &v[2], &v[3]), 2) << dxf;
    return std::vector<double>(v, v + 4);
  };
  const std::vector<double> at0 = limits();
  EXPECT_GT(at0[0], 11.0);  // past the line's end at (11, -4) mm
  EXPECT_LT(at0[2], 10.0);
  // The new origin is (10, -5) mm at 100000 units to the millimetre. Subtracting it lowers both x
  // limits by 10 and raises both y limits by 5.
  GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 1000000, -500000);
  const std::vector<double> moved = limits();
  EXPECT_NEAR(moved[0], at0[0] - 10, 1e-9);
  EXPECT_NEAR(moved[1], at0[1] + 5, 1e-9);
  EXPECT_NEAR(moved[2], at0[2] - 10, 1e-9);
  EXPECT_NEAR(moved[3], at0[3] + 5, 1e-9);
}

// Every POLYLINE, VERTEX and SEQEND record has a handle of its own, and the
// header's seed is the first handle after them, so a reader that adds its own
// objects gives them fresh handles and keeps every one of ours.
TEST_F(DxfOutDesign, EveryPolylineRecordHasItsOwnHandleAndTheSeedComesAfterThem) {
  FigRec(1, LineRec(0, 0, kMm, 0));
  FigRec(1, ArcRec(kFigKindArcCcw, {kMm, 0}, {0, kMm}, {0, 0}, kMm));
  FigRec(1, LineRec(0, 0, 0, kMm));
  const std::string dxf = WriteFile({1});
  std::vector<std::string> handles;
  std::string seed;
  // Finds each group code 5 on its line; the pattern is 7 characters long, so the value starts at
  // match + 7.
  for (size_t at = dxf.find("\r\n  5\r\n"); at != std::string::npos; at = dxf.find("\r\n  5\r\n", at + 1)) {
    const size_t value = at + 7;
    const std::string h = dxf.substr(value, dxf.find("\r\n", value) - value);
    (dxf.compare(at - 9, 9, "$HANDSEED") == 0 ? seed : handles.emplace_back()) = h;
  }
  // Three polylines of four records each, numbered from 1 in hexadecimal.
  EXPECT_EQ(handles, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"}));
  EXPECT_EQ(seed, "D");
  ExpectEzdxfReads(EntitiesOf(dxf));
}

// One template's entity, written at an origin, read back by us and by ezdxf.
struct TemplateCase {
  const char* name;
  FmtXY origin;
  // The entity writer under test; the loop below opens the file, sets the origin and writes the
  // frame around it.
  int (*write)(DxfOutFile&, const QNFigRec&);
  QNFigRec rec;
  std::string expected;
};

// DXF arcs run counter-clockwise, so the clockwise arc from 0° to 90° is written with its angles
// swapped. A wide arc becomes a polyline whose bulge is the tangent of a quarter of its sweep,
// negative when clockwise: 270° gives -tan(67.5°) = -2.414214, 90° gives tan(22.5°) = 0.414214. An
// arc whose start equals its end becomes a CIRCLE, which carries no width even from the wide
// template.
TEST_F(DxfOutDesign, TemplatesWriteTheirNumbersRelativeToTheOrigin) {
  const FmtXY o{0, 0};
  const FmtXY s{100000, 0}, e{0, 100000}, c{0, 0};
  const TemplateCase cases[] = {
      {"line at an origin", {1000000, -500000}, DxfWriteLine, LineRec(1000000, -500000, 1100000, -400000),
       "LINE 0.000000 0.000000 1.000000 1.000000"},
      {"clockwise arc", o, DxfWriteArc, ArcRec(kFigKindArcCw, s, e, c, 100000),
       "ARC 0.000000 0.000000 1.000000 90.000000 0.000000"},
      {"counter-clockwise arc", o, DxfWriteArc, ArcRec(kFigKindArcCcw, s, e, c, 100000),
       "ARC 0.000000 0.000000 1.000000 0.000000 90.000000"},
      {"wide clockwise arc", o, DxfWriteWideArc, ArcRec(kFigKindArcCw, s, e, c, 100000),
       "POLY 0.200000 1.000000,0.000000,-2.414214 0.000000,1.000000,-2.414214"},
      {"wide counter-clockwise arc", o, DxfWriteWideArc, ArcRec(kFigKindArcCcw, s, e, c, 100000),
       "POLY 0.200000 1.000000,0.000000,0.414214 0.000000,1.000000,0.414214"},
      {"full circle", o, DxfWriteArc, ArcRec(kFigKindArcCcw, s, s, c, 100000), "CIRCLE 0.000000 0.000000 1.000000"},
      {"wide full circle", o, DxfWriteWideArc, ArcRec(kFigKindArcCw, s, s, c, 100000),
       "CIRCLE 0.000000 0.000000 1.000000"},
      {"wide line", {-100000, 0}, DxfWriteWideLine, LineRec(0, 0, 0, 250000),
       "POLY 0.200000 1.000000,0.000000 1.000000,2.500000"},
      {"text stroke", o, DxfWriteTextStroke, LineRec(0, 0, 50000, 0, kTextRow),
       "POLY 0.100000 0.000000,0.000000 0.500000,0.000000"},
  };
  std::vector<std::string> files;
  std::vector<std::vector<std::string>> written;
  for (const TemplateCase& t : cases) {
    SCOPED_TRACE(t.name);
    files.push_back(TempDir() + "t" + std::to_string(files.size()) + ".dxf");
    DxfOutFile f;
    f.design = ctx;
    f.h = DrcFile_Open(nullptr, plat::WindowsPath(files.back()).c_str(), true);
    ASSERT_NE(f.h, nullptr);
    f.originX = t.origin.x;
    f.originY = t.origin.y;
    EXPECT_EQ(DxfBeginEntities(f), 1);
    EXPECT_EQ(t.write(f, t.rec), 1);
    EXPECT_EQ(DxfEndFile(f), 1);
    // Closed before it is read back, so that the bytes compared are those of the finished file.
    DrcFile_Close(nullptr, f.h);
    written.push_back(EntitiesOf(ReadFileBytes(files.back())));
    EXPECT_EQ(written.back(), std::vector<std::string>{t.expected});
  }
  // Runs once over all the files, which relies on files and written having been filled in step.
  dxf_out_test::ExpectEzdxfReads(files, written);
}

TEST_F(DxfOutDesign, CoordinatesPrintAsPrintfPrintsTheirMillimetres) {
  const int32_t values[] = {0, 1, -1, 5, -5, 99999, -99999, 100000, -100000, 123456789, -123456789,
                            2147483647, -2147483647 - 1};
  // The second origin takes the differences past 32 bits: 2147483647 - (-2147483648) = 4294967295,
  // which must print as 42949.672950. The subtraction therefore has to be done in 64 bits.
  const FmtXY origins[] = {{0, 0}, {-2147483647 - 1, 2147483647}};
  for (const FmtXY o : origins) {
    DxfOutFile f;
    f.originX = o.x, f.originY = o.y;
    // This limit is never reached, so the text stays in pending and no file has to be opened.
    f.flushAt = size_t(-1);
    for (const int32_t v : values) {
      // Leaves only this value's entity to compare.
      f.pending.clear();
      ASSERT_EQ(DxfWriteSegment(f, {v, v}, {v, v}), 1);
      char x[64], y[64];
      std::snprintf(x, sizeof x, "%lf", double(int64_t(v) - o.x) / 100000);
      std::snprintf(y, sizeof y, "%lf", double(int64_t(v) - o.y) / 100000);
      // pending holds the bare entity, so the section's name is put in front for EntitiesOf.
      EXPECT_EQ(EntitiesOf("  2\r\nENTITIES\r\n" + f.pending),
                std::vector<std::string>{"LINE " + std::string(x) + " " + y + " " + x + " " + y})
          << v;
    }
  }
}

TEST_F(DxfOutDesign, AFailedWriteIsReportedOnceForEveryText) {
  DxfOutFile f;
  // Sends each text to the file at once. If it were held in pending, the failure would not show in
  // the writer's own answer.
  f.flushAt = 0;
  f.h = DrcFile_Open(nullptr, "z:\\dev\\full", true);
  ASSERT_NE(f.h, nullptr);
  EXPECT_EQ(DxfWriteLine(f, LineRec(0, 0, 1, 1)), 0);
  EXPECT_EQ(DxfWriteWideLine(f, LineRec(0, 0, 1, 1)), 0);  // stops at its head
  DrcFile_Close(nullptr, f.h);
  // One box for each writer: the wide line consists of several texts, but gives up after the first
  // one fails.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].text, "DRC File Write Error.");
}

}  // namespace
