// The via-number conversion wizard's windows on the offscreen platform: the
// layout of the host and both pages, and one run through the pages by clicks
// (Next refused without a choice, Back keeps the rows, Execute converts).
#include "dialogs/footprint/child_conv_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/db/parts/chi_format.h"
#include "platform/paths.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::TempDir;

// Only the header and the vias: {2, 2, 3} gives 30 + 3 * 32 = 126 bytes. Fields not set here are
// zero, the defined via among them, so a converted value stands out.
std::string Part(const std::vector<uint16_t>& vias) {
  ChiHeader h{};
  h.version = 100;
  h.viaCount = static_cast<int16_t>(vias.size());
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  for (uint16_t v : vias) {
    ChiViaRec r{};
    r.viaNo = v;
    b.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return b;
}

// Returns an empty string if the file cannot be opened.
std::string ReadAll(const std::string& native) {
  std::ifstream f(native, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct ChildConvDialogTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = TempDir() + "parts/";
    std::filesystem::create_directories(dir);
    // Three vias but two distinct numbers, so page two has to show two rows. The unnamed stream
    // closes with the statement, so the file is complete before a model reads it.
    std::ofstream(dir + "dip14.chi", std::ios::binary) << Part({2, 2, 3});
    std::ofstream(dir + "sop8.chi", std::ios::binary) << Part({4});
    // Drops boxes announced or shown earlier, so that each test starts with an empty script.
    MsgBoxScript::Clear();
  }
};

// Page two is checked only after the model has moved on, so that it is laid out with rows in it.
TEST_F(ChildConvDialogTest, HostAndPagesLayOutCleanly) {
  zev::ChildConvModel model(plat::WindowsPath(dir), 10, 10);
  zev::ChildConvDialog dlg(model, nullptr);
  dlg.show();
  EXPECT_EQ(dlg.objectName(), "175");
  tolva::test::ExpectCleanLayout(&dlg);
  tolva::test::ExpectCleanLayout(dlg.Page1());
  model.Choose(0);
  ASSERT_TRUE(model.Next());
  dlg.Step(1, 1);
  tolva::test::ExpectCleanLayout(dlg.Page2());
}

TEST_F(ChildConvDialogTest, EachPageShowsItsPicturesWhereItsTemplatePutsThem) {
  zev::ChildConvModel model(plat::WindowsPath(dir), 10, 10);
  zev::ChildConvDialog dlg(model, nullptr);
  // Picture 358 stands on both pages at different places, so a picture has to be looked up on its
  // own page.
  const struct {
    int page, resource, x, y;  // dialog units
    QSize size;
  } cases[] = {
      {1, 358, 58, 94, {32, 32}},  {1, 352, 6, 132, {64, 112}}, {2, 358, 62, 100, {32, 32}},
      {2, 313, 0, 50, {64, 56}},   {2, 312, 10, 138, {40, 160}},
  };
  for (const auto& c : cases) {
    zev::TemplateDialog* page = c.page == 1 ? dlg.Page1() : dlg.Page2();
    QLabel* pic = tolva::test::Picture(page, c.resource);
    ASSERT_NE(pic, nullptr) << "page " << c.page << ", picture " << c.resource;
    EXPECT_EQ(pic->pixmap().size(), c.size) << c.resource;
    // Only the position is converted from dialog units to pixels; the size must stay that of the
    // picture itself.
    EXPECT_EQ(pic->geometry(), QRect(page->ToPixels(c.x, c.y, 0, 0).topLeft(), c.size)) << c.resource;
    // The dialog is never shown in this test, so isVisible() would be false in any case;
    // isHidden() tells whether the label itself was hidden.
    EXPECT_FALSE(pic->isHidden()) << c.resource;
  }
}

// Follows the wizard by clicks alone, through both refusals and one Back, and ends by reading the
// converted file.
TEST_F(ChildConvDialogTest, ClicksThroughBothPagesConvert) {
  zev::ChildConvModel model(plat::WindowsPath(dir), 10, 10);
  zev::ChildConvDialog dlg(model, nullptr);
  // Needed for the isVisible() checks below, which are true only while the parent window is shown
  // too.
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "定義VIA番号設定");
  auto* parts = static_cast<QListWidget*>(dlg.Page1()->Control(zev::kCcParts));
  ASSERT_EQ(parts->count(), 2);
  EXPECT_EQ(static_cast<QLabel*>(dlg.Page1()->Control(zev::kCcFolder))->toolTip().toStdString(), dir)
      << "the whole folder, whether or not the label has room for it";

  MsgBoxScript::Expect("部品が選択されていません。");
  Click(dlg.Page1(), 1);
  EXPECT_TRUE(dlg.Page1()->isVisible());

  parts->item(0)->setSelected(true);
  Click(dlg.Page1(), 1);
  ASSERT_TRUE(dlg.Page2()->isVisible());
  EXPECT_FALSE(dlg.Page1()->isVisible());
  // Page two writes VIA in full-width letters, page one in half-width ones.
  EXPECT_EQ(dlg.windowTitle(), "定義ＶＩＡ番号設定");
  auto* rows = static_cast<QListWidget*>(dlg.Page2()->Control(zev::kCcRows));
  ASSERT_EQ(rows->count(), 2);
  // The via number, a full-width blank for a defined via not yet set, and how many vias use the
  // number.
  EXPECT_EQ(rows->item(0)->text().toStdString(), "      2      　        2");

  Click(dlg.Page2(), zev::kCcRowDown);  // the first row
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Page2()->Control(zev::kCcViaNo))->text(), "2");
  Click(dlg.Page2(), zev::kCcRowMinus1);
  EXPECT_EQ(rows->item(0)->text().toStdString(), "      2     A-1        2");
  // Via 3 still has no defined via, so Execute is refused and the dialog stays open.
  MsgBoxScript::Expect("未設定の定義VIAがあります。");
  Click(dlg.Page2(), 1);
  EXPECT_TRUE(dlg.isVisible());

  Click(dlg.Page2(), 2);  // back and forth keeps the row
  EXPECT_TRUE(dlg.Page1()->isVisible());
  parts->item(0)->setSelected(true);
  Click(dlg.Page1(), 1);
  EXPECT_EQ(rows->item(0)->text().toStdString(), "      2     A-1        2");
  // Coming back to page two drops the selection: the first click lands on the row of via 2, the
  // second on that of via 3.
  Click(dlg.Page2(), zev::kCcRowDown);
  Click(dlg.Page2(), zev::kCcRowDown);
  Click(dlg.Page2(), zev::kCcRowMinus1);
  Click(dlg.Page2(), 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  const std::string out = ReadAll(dir + "dip14.chi");
  int16_t def;
  // The third via's defined number: a 30-byte header, two 32-byte records, then byte 16 of the
  // record, which is offset 110. memcpy because that address need not be aligned.
  std::memcpy(&def, out.data() + 30 + 32 * 2 + 16, 2);
  EXPECT_EQ(def, -1);
  // The backup holds the part as it was before the conversion.
  EXPECT_EQ(ReadAll(dir + "TEMP.$$$"), Part({2, 2, 3}));
}

}  // namespace
