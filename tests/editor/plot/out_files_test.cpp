// Output files, summary lines and arc points of the photoplot outputs.
#include "editor/plot/out_files.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/os_file.h"
#include "tests/editor/plot/gb_fixture.h"

namespace {

using gb_test::GbFixture;
using gb_test::ReadFile;

// At equal x the answer is a quarter turn only when the point's y is greater than the centre's.
// The centre itself has no direction and so shares the value of straight below.
TEST(OutPointAngle, GivesTheDirectionFromZeroToTwoPi) {
  const struct {
    double px, py, angle;
  } cases[] = {
      {10, 20, 1.570796326794897},      // straight above
      {10, 0, 4.7123889803846915},      // straight below
      {10, 10, 4.7123889803846915},     // at the centre
      {15, 10, 0.0},                    // on the +x side
      {0, 10, 3.141592653589794},       // on the -x side
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(OutPointAngle(10, 10, c.px, c.py), c.angle) << c.px << "," << c.py;
  // Just under the +x axis the angle wraps to the top of the range instead of going negative:
  // -0.001 over 10 is about -0.0001, which gives 6.28309.
  const double justBelow = OutPointAngle(0, 0, 10, -0.001);
  EXPECT_LT(justBelow, 6.283185307179588);
  EXPECT_GT(justBelow, 6.28);
}

// The shift is 0.0000005, half a unit of the sixth decimal. Zero counts as positive, so it moves
// up, while -2 moves down to -2.0000005.
TEST(OutPointToReal, MovesEachValueAwayFromZero) {
  double x = 1, y = 1;
  OutPointToReal(0.0, 0.0, 0.0, 0.0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 0.0000005);
  EXPECT_DOUBLE_EQ(y, 0.0000005);
  OutPointToReal(3.141592653589794, 0.0, 0.0, 2.0, &x, &y);
  EXPECT_DOUBLE_EQ(x, -2.0000005);
}

TEST(OutArcFitEnds, MovesTheStartOntoTheLargerCircleKeepingAngles) {
  // Centre (0,0); start at 1 mm on +x, end 3 units further out on +y.
  int32_t sx = 100000, sy = 0, ex = 0, ey = 100003;
  OutArcFitEnds(0, 0, &sx, &sy, &ex, &ey);
  EXPECT_EQ(sx, 100003);
  EXPECT_EQ(sy, 0);
  EXPECT_EQ(ex, 0);
  EXPECT_EQ(ey, 100003);
  // A start at 45 degrees keeps its angle on the larger circle.
  sx = 70711, sy = 70711, ex = -100010, ey = 0;
  OutArcFitEnds(0, 0, &sx, &sy, &ex, &ey);
  EXPECT_NEAR(std::atan2(sy, sx), 0.785398, 1e-4);
  // The start goes from radius 100000.46 to 100010. Coordinates are whole units, so an error below
  // one unit in each can move the radius by up to about 1.41, hence the tolerance of 1.5.
  EXPECT_NEAR(std::hypot(sx, sy), 100010, 1.5);
  EXPECT_EQ(ex, -100010);
}

using OutFiles = GbFixture;

// Closing without a file counts as success, so a caller can close on every path without testing
// the handle first.
TEST_F(OutFiles, NullHandlesCloseSilently) {
  EXPECT_EQ(OutCloseFile(run, nullptr, kOutNoFile, 0), 1);
  EXPECT_EQ(OutCloseSummary(nullptr, kOutNoFile, 1), 1);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
}

TEST_F(OutFiles, AnErrorBitIsReportedOncePerRun) {
  SummaryAt("B1.gbs");
  EXPECT_EQ(GbReportError(run, kGbErrDigits), 1);
  // A repeated bit still returns 1 but adds no summary line, because run.gbError already holds it.
  EXPECT_EQ(GbReportError(run, kGbErrDigits), 1);
  EXPECT_EQ(GbReportError(run, kGbErrDisk), 1);
  EXPECT_EQ(Utf8(Summary()), "指定された整数部桁数で出力できません\r\nディスクに空き領域がありません\r\n");
  EXPECT_EQ(run.gbError, kGbErrDigits | kGbErrDisk);
}

TEST_F(OutFiles, AFailedWriteShowsItsTextClosesAndSetsTheDiskBit) {
  SummaryAt("B1.gbs");
  const std::string path = Native("ro.G01");
  { std::ofstream(path) << "x"; }
  const int fd = plat::os::OpenRead(path);  // writes to it fail
  ASSERT_GE(fd, 0);
  EXPECT_EQ(OutWriteFile(run, nullptr, fd, "G01*", 0), 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "ガーバーファイル書き込み中にエラーが発生しました");
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "警告");
  EXPECT_EQ(run.gbError & kGbErrDisk, kGbErrDisk);
  // The failed write has taken the handle from its caller. Closing it again later could hit an
  // unrelated file that was given the same number.
  EXPECT_FALSE(plat::os::CloseFile(fd));  // already closed by the failed write
  EXPECT_EQ(Utf8(Summary()), "ディスクに空き領域がありません\r\n");
}

TEST_F(OutFiles, BufferedWritesReachTheFileAtTheEndAndFailAsAnyWrite) {
  SummaryAt("B1.gbs");
  const std::string path = Native("buf.G01");
  const OutHandle h = OutCreateFile(nullptr, (Folder() + "buf.G01").c_str(), OutAccess::kWrite,
                                    OutDisposition::kCreateAlways);
  ASSERT_NE(h, kOutNoFile);
  OutBufferBegin(run, h);
  EXPECT_EQ(OutWriteFile(run, nullptr, h, "G01*", 0), 1);
  EXPECT_EQ(OutWriteFile(run, nullptr, h, "M00*", 0), 1);
  // Until OutBufferEnd the text is held in memory, so a result of 1 from a buffered write does not
  // mean that it is on disk.
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(OutBufferEnd(run, nullptr, h, 0), 1);
  EXPECT_EQ(ReadFile(path), "G01*M00*");
  EXPECT_EQ(OutCloseFile(run, nullptr, h, 0), 1);
  // A block that cannot be written: the failed-write report at the end.
  const int fd = plat::os::OpenRead(path);
  ASSERT_GE(fd, 0);
  OutBufferBegin(run, fd);
  // Even a handle that cannot be written accepts the text here. The failure shows only in the
  // result of OutBufferEnd, which then closes the file; after a success the file stays open for
  // OutCloseFile.
  EXPECT_EQ(OutWriteFile(run, nullptr, fd, "G01*", 0), 1);
  EXPECT_EQ(OutBufferEnd(run, nullptr, fd, 0), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ガーバーファイル書き込み中にエラーが発生しました"});
  EXPECT_EQ(run.gbError & kGbErrDisk, kGbErrDisk);
  EXPECT_FALSE(plat::os::CloseFile(fd));
}

TEST_F(OutFiles, WritesAppendAtTheEndAndCountBytes) {
  const std::string path = Folder() + "w.bin";
  const OutHandle h = OutCreateFile(nullptr, path.c_str(), OutAccess::kWrite, OutDisposition::kCreateAlways);
  ASSERT_NE(h, kOutNoFile);
  EXPECT_EQ(OutWriteFile(run, nullptr, h, "AB", 0), 1);
  // The explicit length carries the zero byte through; text handled as a C string would end after
  // "C".
  EXPECT_EQ(OutWriteBytes(run, nullptr, h, "C\0D", 3, 0), 1);
  EXPECT_EQ(OutCloseFile(run, nullptr, h, 0), 1);
  EXPECT_EQ(ReadFile(Native("w.bin")), std::string("ABC\0D", 5));
}

TEST_F(OutFiles, ASummaryThatCannotBeOpenedIsReported) {
  SummaryAt("missing_folder\\B1.gbs");
  EXPECT_EQ(OutSummaryAppend(run, "x", 0), 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "GB summary FileOpenError");
}

// A failed write of the plot run whose summary cannot be opened either: each
// box carries the plot's caption, none the Gerber one.
TEST_F(OutFiles, APlotWriteFailureReportsWithThePlotCaptions) {
  SummaryAt("missing_folder\\B1.hps");
  const std::string path = Native("ro.H01");
  { std::ofstream(path) << "x"; }
  const int fd = plat::os::OpenRead(path);  // writes to it fail
  ASSERT_GE(fd, 0);
  // The last argument, 1 here and 0 in the Gerber tests, picks the wording. It is passed on to the
  // summary line that the failure triggers, so the second box follows it too.
  EXPECT_EQ(OutWriteFile(run, nullptr, fd, "PA0,0;", 1), 0);
  std::vector<std::string> captions;
  for (const auto& b : tolva::test::MsgBoxScript::Shown()) captions.push_back(b.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"警告", "HP summary FileOpenError"}));
  // The first caption is the same for both outputs, so only this text shows that the plot wording
  // was used.
  EXPECT_EQ(BoxTexts()[0], "プロットファイル書き込み中にエラーが発生しました");
}

}  // namespace
