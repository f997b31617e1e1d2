// The plot dialog's parameter (.hpp), level (.hpl) and pen (.hpn) files:
// what is written, what reading back restores, the older parameter layout,
// how a level file adds settings, and the checks that refuse a pen file.
#include "dialogs/options/plot_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "dialogs/options/plot_model.h"
#include "platform/paths.h"
#include "tests/dialogs/options/plot_fixture.h"
#include "tests/support/test_env.h"

namespace {

using plot_test::Record;
using tolva::test::MsgBoxScript;

// The plot functions get the converted form of the path, while Slurp and Put open the same file by
// its native path, so a name passed to both must be identical.
std::string Stored(const std::string& name) { return plat::WindowsPath(tolva::test::TempDir() + name); }

// Binary mode keeps the CR LF pairs, so the tests can match line ends byte for byte. A file that
// can't be opened gives an empty string.
std::string Slurp(const std::string& name) {
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const std::string& name, const std::string& text) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the code under test opens it.
  std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << text;
}

// Setting i with every saved value away from the defaults and the other settings.
void Distinct(PlotSet* s, int i) {
  // For i = 0 the first four values, 1, 2, 3 and 150000, are matched as text by the round-trip
  // test, so change both together.
  s->format = 1;
  s->mirror = 2;
  s->rotation = 3;
  s->scale = 150000 + i;
  s->recordMode = 0;
  s->singleLine = 1;
  s->viaOverlapCheck = 0;
  s->fillOutline = 1;
  s->offsetX = -1270000 - i;
  s->offsetY = 5 + i;
  s->sortAxis = 1;
  s->sortWidth = 999 + i;
  s->lineEnd = 2;
  s->netPen = 1;
  s->thermalShape = 1;
  s->hatch = 1;
}

class PlotFilesTest : public ::testing::Test {
 protected:
  // Start makes the pen table that Record::Pen dereferences, so it has to succeed before a test
  // body touches a pen.
  void SetUp() override { ASSERT_TRUE(model_.Start()); }
  // n settings, each with an output level.
  void Settings(int n) {
    // The record already has setting 0, so the loop begins at 1: Settings(3) ensures settings 1
    // and 2. A failed assertion here leaves this helper, not the calling test.
    for (int i = 1; i < n; ++i) ASSERT_TRUE(model_.EnsureSetting(i));
  }
  // Declared before model_, whose initializer takes the record's pointer. The record is therefore
  // also destroyed after the model.
  Record rec_;
  zev::PlotModel model_{rec_.p.get()};
};

TEST_F(PlotFilesTest, ParameterFileRoundTripsEveryValueOfEverySetting) {
  Settings(3);
  for (int i = 0; i < 3; ++i) Distinct(&rec_.Set(i), i);
  const std::string path = Stored("a.hpp");
  ASSERT_TRUE(zev::PlotSaveParamFile(*rec_.p, path));
  const std::string text = Slurp("a.hpp");
  // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
  // test.
  EXPECT_EQ(text.rfind("// ", 0), 0u);
  EXPECT_NE(text.find("\r\n//FILE1\r\n1\r\n2\r\n3\r\n150000\r\n"), std::string::npos);
  EXPECT_NE(text.find("//FILE3\r\n"), std::string::npos);
  // Seven characters are the five of the end marker plus CR LF, so nothing may follow the marker.
  EXPECT_EQ(text.substr(text.size() - 7), "//END\r\n");
  PlotSet saved[3] = {rec_.Set(0), rec_.Set(1), rec_.Set(2)};
  // With the settings zeroed, the values compared below can only come from the file.
  for (int i = 0; i < 3; ++i) std::memset(&rec_.Set(i), 0, sizeof(PlotSet));
  ASSERT_EQ(zev::PlotLoadParamFile(rec_.p.get(), path), zev::kPlotLoaded);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&rec_.Set(i), &saved[i], sizeof(PlotSet)), 0) << i;
}

TEST_F(PlotFilesTest, OlderParameterLayoutsAndExtraSections) {
  // 14 values: thermal and hatching read as 0; a second and third section
  // are not read into a record with one setting.
  std::string text = "// 2024/05/07 09:30\r\n//FILE1\r\n";
  // Value n stands on line n of the section, so a field's expected value is its position: format
  // reads 1 and netPen reads 14.
  for (int v = 1; v <= 14; ++v) text += std::to_string(v) + "\r\n";
  text += "//FILE2\r\n";
  for (int v = 1; v <= 16; ++v) text += "9\r\n";
  text += "//END\r\n";
  Put("old.hpp", text);
  // Both fields start at 1, so the zeros expected below show that the load resets them instead of
  // leaving them alone.
  rec_.Set(0).thermalShape = 1;
  rec_.Set(0).hatch = 1;
  ASSERT_EQ(zev::PlotLoadParamFile(rec_.p.get(), Stored("old.hpp")), zev::kPlotLoaded);
  EXPECT_EQ(rec_.Set(0).format, 1);
  EXPECT_EQ(rec_.Set(0).netPen, 14);
  EXPECT_EQ(rec_.Set(0).thermalShape, 0);
  EXPECT_EQ(rec_.Set(0).hatch, 0);
  // A parameter file doesn't raise the number of settings, unlike a level file. The slot for
  // setting 1 exists in the block and stays zero; a stray write would put 9 there.
  EXPECT_EQ(rec_.p->setCapacity, 1);
  EXPECT_EQ(rec_.Set(1).format, 0);
}

TEST_F(PlotFilesTest, ParameterFileEndingEarlyKeepsWhatWasRead) {
  Put("short.hpp", "// t\r\n//FILE1\r\n1\r\n2\r\n");
  MsgBoxScript::Expect("ファイルの書式が違います");
  // The load fails but isn't rolled back: the two values read before the end of the file stay in
  // the record.
  EXPECT_EQ(zev::PlotLoadParamFile(rec_.p.get(), Stored("short.hpp")), zev::kPlotLoadFailed);
  EXPECT_EQ(rec_.Set(0).format, 1);
  EXPECT_EQ(rec_.Set(0).mirror, 2);
}

TEST_F(PlotFilesTest, LevelFileRoundTripAndEmptySection) {
  Settings(2);
  rec_.p->files[0].viaLevel = 4;
  rec_.p->files[0].levels[0] = 3;
  rec_.p->files[0].levels[1] = 12;
  ASSERT_TRUE(zev::PlotSaveLevelFile(*rec_.p, Stored("a.hpl")));
  const std::string text = Slurp("a.hpl");
  // The comparison starts after the first line end, head + 2, because the heading line isn't fixed
  // text.
  const size_t head = text.find("\r\n");
  // A section holds the VIA level, then the output levels up to the first zero entry. Setting 1
  // has none, so its section is a single 0.
  EXPECT_EQ(text.substr(head + 2), "%FILE1\r\n4\r\n3\r\n12\r\n%FILE2\r\n0\r\n%END\r\n");
  rec_.p->files[0] = {};
  ASSERT_EQ(zev::PlotLoadLevelFile(model_, Stored("a.hpl")), zev::kPlotLoaded);
  EXPECT_EQ(rec_.p->files[0].viaLevel, 4);
  EXPECT_EQ(rec_.p->files[0].levels[1], 12);
  EXPECT_EQ(rec_.p->files[0].levels[2], 0);
}

TEST_F(PlotFilesTest, LevelFileOfThreeSectionsAddsSettings) {
  // Set before the load so that the added settings can be recognized as copies of the first one,
  // pens included.
  rec_.Set(0).mirror = 1;
  rec_.Pen(0, 1).linePen = 7;
  Put("three.hpl", "// t\r\n%FILE1\r\n0\r\n1\r\n%FILE2\r\n2\r\n5\r\n6\r\n%FILE3\r\n0\r\n9\r\n%END\r\n");
  ASSERT_EQ(zev::PlotLoadLevelFile(model_, Stored("three.hpl")), zev::kPlotLoaded);
  EXPECT_EQ(rec_.p->setCapacity, 3);
  // The load makes room for three settings but leaves the count at 1. The two numbers are separate
  // and must not be merged.
  EXPECT_EQ(rec_.p->sets->count, 1);
  EXPECT_EQ(rec_.p->files[1].viaLevel, 2);
  EXPECT_EQ(rec_.p->files[1].levels[1], 6);
  EXPECT_EQ(rec_.p->files[2].levels[0], 9);
  EXPECT_EQ(rec_.Set(2).mirror, 1);
  EXPECT_EQ(rec_.Pen(2, 1).linePen, 7);
  EXPECT_STREQ(rec_.p->files[2].path, "c:\\pcb\\board.H03");
}

TEST_F(PlotFilesTest, LevelButtonShowsTheNewCount) {
  Put("three.hpl", "// t\r\n%FILE1\r\n0\r\n1\r\n%FILE2\r\n0\r\n2\r\n%FILE3\r\n0\r\n3\r\n%END\r\n");
  model_.SetBox(zev::kPlotLevelFile, Stored("three.hpl"));
  ASSERT_TRUE(model_.LoadLevel());
  EXPECT_EQ(model_.Status(), " 1／3");
  // Loading the named file disables its button; naming a different file enables it again.
  EXPECT_FALSE(model_.LoadEnabled(zev::kPlotLevelLoad));
  model_.SetBox(zev::kPlotLevelFile, Stored("other.hpl"));
  EXPECT_TRUE(model_.LoadEnabled(zev::kPlotLevelLoad));
}

TEST_F(PlotFilesTest, LevelFileWithoutEndMarker) {
  // The section itself is complete, so the missing end marker alone makes the load fail.
  Put("noend.hpl", "// t\r\n%FILE1\r\n0\r\n1\r\n");
  MsgBoxScript::Expect("ファイルの書式が違います");
  EXPECT_EQ(zev::PlotLoadLevelFile(model_, Stored("noend.hpl")), zev::kPlotLoadFailed);
}

TEST_F(PlotFilesTest, PenFileRoundTrip) {
  Settings(2);
  // The order is line pen, flash pen, mark, width flag, the same as after the row number in the
  // file: row 3 becomes 3,5,6,44,0.
  rec_.Pen(1, 3) = {5, 6, 44, 0};
  rec_.Pen(0, 0).mark = 3;
  ASSERT_TRUE(zev::PlotSavePenFile(*rec_.p, Stored("a.hpn")));
  const std::string text = Slurp("a.hpn");
  EXPECT_NE(text.find("\r\n%FILE1\r\n0,1,1,3,1\r\n1,1,0,0,1\r\n"), std::string::npos);
  EXPECT_NE(text.find("3,5,6,44,0\r\n%END\r\n"), std::string::npos);
  rec_.Pen(1, 3) = {};
  rec_.Pen(0, 0) = {};
  ASSERT_EQ(zev::PlotLoadPenFile(rec_.p.get(), Stored("a.hpn")), zev::kPlotLoaded);
  EXPECT_EQ(rec_.Pen(1, 3).mark, 44);
  EXPECT_EQ(rec_.Pen(1, 3).flashPen, 6);
  EXPECT_EQ(rec_.Pen(0, 0).mark, 3);
}

TEST_F(PlotFilesTest, PenFilesThatDoNotFitTheSizesChangeNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* notice;
  };
  // Three sizes: rows 0-3; row 1 line-only, row 2 flash-only.
  const Case cases[] = {
      {"few.hpn", "// t\r\n%FILE1\r\n0,1,1,0,1\r\n1,9,0,0,1\r\n2,0,1,0,0\r\n%END\r\n", "設定数が一致しません"},
      {"flash.hpn", "// t\r\n%FILE1\r\n0,1,1,0,1\r\n1,9,2,0,1\r\n2,0,1,0,0\r\n3,1,1,0,1\r\n%END\r\n", "( No.1 )"},
      {"line.hpn", "// t\r\n%FILE1\r\n0,1,1,0,1\r\n1,9,0,0,1\r\n2,3,1,0,0\r\n3,1,1,0,1\r\n%END\r\n", "( No.2 )"},
      // A later section longer than the sizes: no row past the size list.
      {"long.hpn",
       "// t\r\n%FILE1\r\n0,1,1,0,1\r\n1,9,0,0,1\r\n2,0,1,0,0\r\n3,1,1,0,1\r\n%FILE2\r\n0,1,1,0,1\r\n1,9,0,0,1\r\n"
       "2,0,1,0,0\r\n3,1,1,0,1\r\n4,1,1,0,1\r\n%END\r\n",
       "設定数が一致しません"},
  };
  for (const Case& c : cases) {
    Put(c.name, c.text);
    // The number in the notice is the row, not the size number: flash.hpn gives line-only row 1 a
    // flash pen, line.hpn gives flash-only row 2 a line pen.
    MsgBoxScript::Expect(c.notice);
    EXPECT_EQ(zev::PlotLoadPenFile(rec_.p.get(), Stored(c.name)), zev::kPlotRefused) << c.name;
    // Each file holds line pen 9 for row 1, yet the default 1 must remain. The whole file has to
    // be checked before the first write, even when, as in long.hpn, the first section fits.
    EXPECT_EQ(rec_.Pen(0, 1).linePen, 1) << c.name;
  }
}

TEST_F(PlotFilesTest, PenFileRowThreeLineOnlyWithFlashPen) {
  // Rows 1, 2 and 4 are flash-only and row 3 is line-only, so flash pen 2 on row 3 is the one
  // mismatch.
  Record rec({1, 1, 0, 1});
  zev::PlotModel model(rec.p.get());
  ASSERT_TRUE(model.Start());
  Put("r3.hpn", "// t\r\n%FILE1\r\n0,1,1,0,1\r\n1,0,1,0,0\r\n2,0,1,0,0\r\n3,1,2,0,1\r\n4,0,1,0,0\r\n%END\r\n");
  MsgBoxScript::Expect("基準サイズ表とペン設定が一致しません( No.3 )");
  EXPECT_EQ(zev::PlotLoadPenFile(rec.p.get(), Stored("r3.hpn")), zev::kPlotRefused);
}

TEST_F(PlotFilesTest, PensAboveTheCountRaiseItAndShortLinesKeepTheRest) {
  Put("p12.hpn", "// t\r\n%FILE1\r\n0,1,1,0,1\r\n1,12\r\n2,0,3,7,0\r\n3,1,1,0,1\r\n%END\r\n");
  rec_.Pen(0, 1).widthFlag = 1;
  ASSERT_EQ(zev::PlotLoadPenFile(rec_.p.get(), Stored("p12.hpn")), zev::kPlotLoaded);
  // Line pen 12 exceeds the default count of 8, so the count rises to 12. The row that ends after
  // it keeps its width flag.
  EXPECT_EQ(rec_.p->penTbls[0]->pens, 12);
  EXPECT_EQ(rec_.Pen(0, 1).linePen, 12);
  EXPECT_EQ(rec_.Pen(0, 1).widthFlag, 1);
  EXPECT_EQ(rec_.Pen(0, 2).mark, 7);
}

TEST_F(PlotFilesTest, PenFileOfMoreSectionsThanSettingsFillsOnlyTheSettings) {
  Put("two.hpn",
      "// t\r\n%FILE1\r\n0,1,1,0,1\r\n1,2,0,0,1\r\n2,0,1,0,0\r\n3,1,1,0,1\r\n%FILE2\r\n0,1,1,0,1\r\n1,40,0,0,1\r\n"
      "2,0,1,0,0\r\n3,1,1,0,1\r\n%END\r\n");
  ASSERT_EQ(zev::PlotLoadPenFile(rec_.p.get(), Stored("two.hpn")), zev::kPlotLoaded);
  EXPECT_EQ(rec_.Pen(0, 1).linePen, 2);
  // Pen 40 stands in the second section, which has no setting here, so it must not raise the
  // count.
  EXPECT_EQ(rec_.p->penTbls[0]->pens, 8);
  EXPECT_EQ(rec_.p->penTbls[1], nullptr);
}

TEST_F(PlotFilesTest, NoToOverwriteWritesNothing) {
  Put("keep.hpp", "old");
  MsgBoxScript::Expect("", plat::IDNO);
  EXPECT_FALSE(zev::PlotSaveParamFile(*rec_.p, Stored("keep.hpp")));
  // The old text also shows that the file isn't truncated before the question is answered.
  EXPECT_EQ(Slurp("keep.hpp"), "old");
}

TEST_F(PlotFilesTest, StartReadsHpoutBesideTheParameterFile) {
  // SetUp has already made tables, and another Start would drop their pointers without freeing
  // them.
  rec_.FreeTables();
  std::string text = "// t\r\n//FILE1\r\n";
  for (int v = 1; v <= 16; ++v) text += "1\r\n";
  text += "//END\r\n";
  Put("hpout.hpp", text);
  // The record names board.hpp, but the test writes only hpout.hpp in that directory. A scale of 1
  // instead of 200000 shows that it was read.
  std::snprintf(rec_.p->paramFilePath, sizeof rec_.p->paramFilePath, "%s", Stored("board.hpp").c_str());
  zev::PlotModel m(rec_.p.get());
  ASSERT_TRUE(m.Start());
  EXPECT_EQ(rec_.Set(0).scale, 1);
  EXPECT_TRUE(m.Basic().Checked(zev::kPlotHpgl2));
  EXPECT_FALSE(m.LoadEnabled(zev::kPlotParamLoad));
}

}  // namespace
