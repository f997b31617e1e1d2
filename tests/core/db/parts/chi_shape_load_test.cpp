// Finding shapes by name and checking part files before they are loaded.
#include "core/db/parts/chi_shape_load.h"

#include <gtest/gtest.h>

#include <string>

#include "core/db/parts/part_records.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

struct ChiShapeLoadTest : parts_test::PartsDesign {
  std::string folder;  // stored form, ending in '\'
  void SetUp() override {
    PartsDesign::SetUp();
    // The loader takes folders in Windows form, while Put writes through the host's path; both
    // name the same directory.
    folder = plat::WindowsPath(tolva::test::TempDir());
  }
  void Put(const std::string& file, const std::string& bytes) {
    // A failed ASSERT here leaves Put only, not the test that called it. The file name is joined
    // without a separator, so the directory path has to end in one.
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + file, bytes));
  }
  // The smallest useful file, a header and one default pad. Its body box is the builder's default,
  // which is where the 3000 and -2000 checked below come from.
  static std::string Image(uint16_t version) {
    chi_test::ChiImage img;
    img.version = version;
    chi_test::Pad p;
    img.pads = {p};
    return img.Build();
  }
};

TEST_F(ChiShapeLoadTest, FileNamesLoseOnlyTheTrailingBlanksOfThePartName) {
  // Blanks inside the name stay; only those at its end are cut.
  EXPECT_EQ(ChiPartFileName("c:\\My Parts\\", "AB CD  "), "c:\\My Parts\\AB CD.chi");
  EXPECT_EQ(ChiPartFileName("c:\\p\\", "R1"), "c:\\p\\R1.chi");
  // Names that would leave the folder name no file.
  for (const char* bad : {"..", "a\\b", "a/b", "   ", ""}) EXPECT_EQ(ChiPartFileName("c:\\p\\", bad), "") << bad;
  // A trail byte 0x5C ("表") is no separator.
  EXPECT_EQ(ChiPartFileName("c:\\p\\", "\x95\x5C"), "c:\\p\\\x95\x5C.chi");
}

TEST_F(ChiShapeLoadTest, HeaderVersionsAndShortHeaders) {
  struct Case {
    uint16_t version;
    int ok;
  };
  // 200 and 250 pass while 199 and 300 fail, yet 0xFFFF passes although it is above 300.
  for (Case c : {Case{199, 0}, Case{200, 1}, Case{250, 1}, Case{300, 0}, Case{0xFFFF, 1}}) {
    const std::string bytes = Image(c.version);
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    EXPECT_EQ(ChiHeaderCheck(&f), c.ok) << c.version;
  }
  MsgBoxScript::Expect("CH Read Error.");
  const std::string shortHeader = Image(200).substr(0, 29);
  ChiFile f = ChiFileOnMemory(shortHeader.data(), shortHeader.size());
  EXPECT_EQ(ChiHeaderCheck(&f), 0);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST_F(ChiShapeLoadTest, FileCheckOpensThePartFileOfTheBlankCutName) {
  Put("R1.chi", Image(250));
  // The padded name must open R1.chi, not a file with blanks in its name.
  EXPECT_EQ(ChiFileCheck(ctx, folder.c_str(), "R1   "), 1);
  Put("OLD.chi", Image(300));
  EXPECT_EQ(ChiFileCheck(ctx, folder.c_str(), "OLD"), 0);
  MsgBoxScript::Expect("");  // the system's text, captioned "開く"
  EXPECT_EQ(ChiFileCheck(ctx, folder.c_str(), "NONE"), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "開く");
}

TEST_F(ChiShapeLoadTest, ALoadedShapeIsReturnedWithoutItsFile) {
  Put("U1.chi", Image(200));
  MinMaxRect header{};
  // Flag 0 returns no shape even on success, so the filled rectangle is the sign that the header
  // was read.
  EXPECT_EQ(ChiShapeLoad(ctx, folder.c_str(), "U1", 0, &header), nullptr);  // the header alone
  EXPECT_EQ(header.maxx, 3000);
  DataPH* shape = ChiShapeLoad(ctx, folder.c_str(), "U1", 1, nullptr);
  ASSERT_NE(shape, nullptr);
  // With the file gone, any call that still succeeds must have found the shape in the design.
  ASSERT_TRUE(plat::os::Unlink(tolva::test::TempDir() + "U1.chi"));
  MinMaxRect rect{};
  // The lookup ignores case and trailing blanks and returns the very same page. The rectangle now
  // comes from the loaded shape.
  EXPECT_EQ(ChiShapeLoad(ctx, folder.c_str(), "u1  ", 1, &rect), shape);
  EXPECT_EQ(rect.miny, -2000);
  // A shape already loaded passes the check without its file being opened.
  EXPECT_EQ(ChiFileCheck(ctx, folder.c_str(), "U1"), 1);
  // Under another shape name the file is read again, and is missing now.
  EXPECT_EQ(ChiShapeLoadForUpdate(ctx, folder.c_str(), "U1", 1, nullptr), shape);
  MsgBoxScript::Expect("");
  // No shape is loaded under this name, so U1.chi has to be opened, which fails with a box.
  EXPECT_EQ(ChiShapeLoadAs(ctx, folder.c_str(), "U1", "********", 1, nullptr), nullptr);
  MsgBoxScript::Expect("ファイルが見つかりません　[");
  EXPECT_EQ(ChiShapeLoadForUpdate(ctx, folder.c_str(), "U2", 1, nullptr), nullptr);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "部品読み込み");
}

}  // namespace
