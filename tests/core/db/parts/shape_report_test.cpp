// The range check's report of the shapes that placed parts use.
#include <gtest/gtest.h>

#include <string>

#include "core/db/figures/table_no_check.h"
#include "core/db/store/page_lists.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A design without tables: every number lies outside its table.
using ShapeReport = parts_test::PartsDesign;

TEST_F(ShapeReport, ShapesOfPlacedPartsAreReportedOnceWithoutRepair) {
  DataPH* shape = MakeShape("S ", {{1, "P1", 0, 0}});
  Place(shape, "U1", "P");
  Place(shape, "U2", "P");
  const std::string native = tolva::test::TempDir() + "read_err.log";
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, plat::WindowsPath(native).c_str()), 0);
  std::string log;
  ASSERT_TRUE(plat::os::ReadWholeFile(native, &log));
  log = plat::FromSjis(log);
  EXPECT_EQ(Occurrences(log, "シンボル　S、ライン　レベル 1 のライン番号 1 は不正\r\n"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "シンボル　S、ライン　レベル 1 は不正\r\n"), 1u);
  EXPECT_EQ(Occurrences(log, "シンボル　S、ピン　P1のＶＩＡ番号 1 は不正\r\n"), 1u);
  const QNFigRec* line = PdpRecords<QNFigRec>(dam_NextPage(nullptr, kKindShapeLine, 4, shape->key[3].value));
  EXPECT_EQ(line->tableNo, 1);  // reported, not repaired
}

// The pad's table word: defined-via number high, via number low. A design
// without defined vias checks every pad; a number of 1024 or more without a
// defined via is told once per page.
TEST_F(ShapeReport, PadViaNumbersAreCheckedByTheDefinedViaRule) {
  for (auto [name, word] : {std::pair{"S ", (5 << 16) | 1}, std::pair{"T ", 1500}}) {
    DataPH* shape = MakeShape(name, {{1, "P1", 0, 0}, {2, "P2", 100, 0}});
    Place(shape, name[0] == 'S' ? "U1" : "U2", "P");
    DataPH* pads = dam_NextPage(nullptr, kKindShapeVia, 4, shape->key[3].value);
    ASSERT_NE(pads, nullptr);
    for (int k = 0; k < 2; ++k) PdpRecords<QNFigRec>(pads)[k].tableNo = word;
  }
  const std::string native = tolva::test::TempDir() + "read_err.log";
  EXPECT_EQ(DDM_TabalNoCheck(ctx, nullptr, plat::WindowsPath(native).c_str()), 0);
  std::string log;
  ASSERT_TRUE(plat::os::ReadWholeFile(native, &log));
  log = plat::FromSjis(log);
  EXPECT_EQ(Occurrences(log, "シンボル　S、ピン　P1のＶＩＡ番号 1 は不正\r\n"), 1u) << log;
  EXPECT_EQ(Occurrences(log, "シンボル　S、ピン　P2のＶＩＡ番号 1 は不正\r\n"), 1u);
  EXPECT_EQ(Occurrences(log, "シンボル　T、ＶＩＡ番号 1500  定義VIA番号 0 が存在します。正しい部品で更新してください\r\n"), 1u);
}

}  // namespace
