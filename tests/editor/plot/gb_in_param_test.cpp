// The Gerber input's parameter record: the fill from the open design and
// its defaults, afresh at every start.
#include "editor/plot/gb_in_param.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "tests/editor/plot/gb_in_fixture.h"

namespace {

// Checks how the input record is filled from the paths held in the session's environment. SetUp
// stores a board folder with trailing blanks, a board name and a templates folder, and the tests
// then call GbInParam_Fill on q and compare paths and settings. A filled record owns its sets
// table, so it goes back through GbInParam_Free before the base fixture is torn down.
struct GbInParamFill : gbin_test::GbInFixture {
  GbInParam q{};
  void SetUp() override {
    GbInFixture::SetUp();
    EnvPathFile design{};
    std::strcpy(design.folder, "C:\\boards\\   ");
    std::strcpy(design.file, "board");
    ENV_SetPCBpathfile(ENV_Of(DDM_SessionContext()), &design);
    EnvPathFile templates{};
    std::strcpy(templates.folder, "C:\\tqp\\  ");
    ENV_SetTQPpathfile(ENV_Of(DDM_SessionContext()), &templates);
  }
  void TearDown() override {
    GbInParam_Free(&q);
    GbInFixture::TearDown();
  }
};

TEST_F(GbInParamFill, PathsLoseTheFolderBlanks) {
  ASSERT_EQ(GbInParam_Fill(&q), 1);
  EXPECT_EQ(q.runProc, &GbInExec);
  EXPECT_STREQ(q.boardName, "board");
  EXPECT_STREQ(q.boardFolder, "C:\\boards\\");
  EXPECT_STREQ(q.fileFilter, "*.g*");
  EXPECT_STREQ(q.summaryPath, "C:\\boards\\board.gis");
  EXPECT_STREQ(q.paramFilePath, "C:\\tqp\\board.gip");
}

TEST_F(GbInParamFill, ASecondFillStartsFromTheDefaultsWithOneEmptySlot) {
  ASSERT_EQ(GbInParam_Fill(&q), 1);
  // These values all differ from the defaults, so any one surviving the second fill would show up
  // below.
  q.cur.unit = 1, q.cur.mirror = 3, q.cur.scale = 7, q.fileCount = 5;
  q.sets->count = 5;
  std::strcpy(q.sets->sets[0].fileName, "old.g01");
  GbInParam_Free(&q);
  ASSERT_EQ(GbInParam_Fill(&q), 1);
  // Nothing initialises want here, so the byte comparison holds only if GbInSet_Default writes the
  // whole structure.
  GbInSet want;
  GbInSet_Default(&want, 1);
  EXPECT_EQ(std::memcmp(&q.cur, &want, sizeof want), 0);
  EXPECT_EQ(q.cur.charCode, 1);
  EXPECT_EQ(q.cur.coordMode, 0);
  EXPECT_EQ(q.cur.unit, 0);
  // One number covers both digit counts: 3 whole and 4 decimal digits give 3 * 10 + 4 = 34.
  EXPECT_EQ(q.cur.intDigits * 10 + q.cur.decDigits, 34);
  EXPECT_EQ(q.cur.zeroSuppress, 1);
  EXPECT_EQ(q.cur.mirror + q.cur.rotation + q.cur.offsetX + q.cur.offsetY, 0);
  EXPECT_EQ(q.cur.scale, 100000);
  EXPECT_EQ(q.cur.eobStar, 1);
  EXPECT_STREQ(q.cur.eobOtherText, "*");
  EXPECT_EQ(q.fileCount, 1);
  ASSERT_NE(q.sets, nullptr);
  EXPECT_EQ(q.sets->count, 1);
  EXPECT_STREQ(q.sets->sets[0].fileName, "");
}

TEST_F(GbInParamFill, TheDefaultFlagZeroChangesNothing) {
  GbInSet s;
  std::memset(&s, 0x5A, sizeof s);
  EXPECT_EQ(GbInSet_Default(&s, 0), 1);
  // The level still holds two fill bytes, 0x5A and 0x5A, so the call reported success without
  // writing it.
  EXPECT_EQ(s.level, 0x5A5A);
}

}  // namespace
