// The palette dialog as the editor opens it (DLG_Palette on the work file):
// its swatches, a colour chosen through the scripted colour chooser, the
// limit level, and its layout.
// The core's headers first: their records have fields named as Qt's keywords.
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/display/draw_tools.h"
#include "core/tables/system_table.h"
#include "dialogs/tables/palette_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include "platform/colour_dialog.h"
#include "platform/dc_recording.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using zev::PaletteDialog;

// Fixture that opens a design in memory and replaces the colour chooser with a script. A test puts
// its answers in answers_ and reads back from calls_ what the dialog asked for.
class PaletteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = WPS_OpenInMemory(8 * 1048576);
    ctx_ = DDM_Open(store_);
    ASSERT_NE(ctx_, nullptr);
    ASSERT_EQ(SYS_ModuleInit(ctx_, 0), 1);
    ASSERT_EQ(ENV_Initialize(ctx_), 1);
    // Drops notices left from before, so a test can compare the whole list it takes later.
    TZMC_TestTakeDialogNotices();
    // A call is recorded before an answer is looked for, so a cancelled chooser counts in calls_
    // too. Answers are used up from the front; with none left the hook returns false, which the
    // dialog sees as Cancel.
    plat::SetColourDialogHook([this](const plat::ColourDialogCall& call, plat::ColorRef* chosen) {
      calls_.push_back(call);
      if (answers_.empty()) return false;
      *chosen = answers_.front();
      answers_.erase(answers_.begin());
      return true;
    });
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    plat::SetColourDialogHook({});
    TZMC_TestSetDlgLimitLevel(0);
    DDM_Close(ctx_);
    WPS_Close(store_);
  }
  // Runs DLG_Palette while act handles the shown dialog; the export's result.
  int Run(const std::function<void(PaletteDialog*)>& act) {
    bool shown = false;
    // Queued before DLG_Palette because that call blocks until the dialog closes; the timer then
    // fires inside the dialog's own event loop. act has to close the dialog, or Run does not
    // return.
    QTimer::singleShot(0, [&] {
      auto* dlg = dynamic_cast<PaletteDialog*>(QApplication::activeModalWidget());
      shown = dlg != nullptr;
      if (dlg) act(dlg);
    });
    const int result = DLG_Palette(store_);
    EXPECT_TRUE(shown);
    return result;
  }
  // Reads the colour from the system table itself, as a check independent of DDM_GetRealRGB.
  uint32_t TableColour(int n) { return DDM_Open_SystemTable(ctx_)->palette[n].colour; }

  WpsHeader* store_ = nullptr;
  DDMContext* ctx_ = nullptr;
  std::vector<plat::ColourDialogCall> calls_;
  std::vector<plat::ColorRef> answers_;
};

TEST_F(PaletteDialogTest, SwatchesShowColours4To99WithTheirNumbers) {
  // Entry n is addressed as 0x1000000 | n, the same form that shows up below as SetBkColor
  // 0x01000004 for swatch 4.
  ASSERT_EQ(DDM_SetRealRGB(ctx_, 0x1000000 | 99, plat::Rgb(10, 200, 30), 99), 1);
  Run([&](PaletteDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "パレットの設定");
    // Control ids run parallel to the colours, colour = id - 1837: 1841 is colour 4 and 1936 is
    // colour 99.
    for (auto [id, n] : {std::pair{1841, 4}, std::pair{1936, 99}}) {
      QWidget* swatch = dlg->Control(id);
      ASSERT_NE(swatch, nullptr) << id;
      const QImage image = swatch->grab().toImage();
      // Away from the bevel and the number: the palette colour of n.
      const uint32_t rgb = DDM_GetRealRGB(ctx_, 0x1000000 | n);
      const QColor pixel = image.pixelColor(3, image.height() - 4);
      EXPECT_EQ(plat::Rgb(pixel.red(), pixel.green(), pixel.blue()), rgb) << id;
    }
    EXPECT_EQ(dlg->focusWidget(), dlg->Control(1));
    dlg->accept();
  });
  // The number, black and written twice a pixel apart; the raised bevel.
  plat::RecordingDc dc;
  zev::DrawPaletteSwatch(&dc, {0, 0, 30, 20}, 4, false);
  std::vector<std::string> drawn;
  for (const std::string& c : dc.Calls())
    if (c.rfind("DrawText", 0) == 0 || c.rfind("Rectangle", 0) == 0 || c.rfind("SetBkColor", 0) == 0)
      drawn.push_back(c);
  // The calls are compared in order: the face colour is set before the face is filled, and the
  // number comes last so that nothing covers it.
  EXPECT_EQ(drawn, (std::vector<std::string>{"SetBkColor 0x01000004", "Rectangle 0 0 29 19", "Rectangle 0 0 30 20",
                                             "Rectangle -1 -1 30 20",
                                             "DrawText \"4\" {0,0,30,20} CENTER|VCENTER|SINGLELINE|NOPREFIX",
                                             "DrawText \"4\" {1,0,31,20} CENTER|VCENTER|SINGLELINE|NOPREFIX"}));
  EXPECT_EQ(dc.State().text_color, 0u);
  plat::RecordingDc pressed;
  zev::DrawPaletteSwatch(&pressed, {0, 0, 30, 20}, 99, true);
  drawn.clear();
  // Background colours are left out of this list; it compares geometry and text only. Pressed, the
  // face starts at 1,1 instead of 0,0 and the number's box moves by one pixel each way, from
  // {0,0,30,20} to {1,1,31,21}.
  for (const std::string& c : pressed.Calls())
    if (c.rfind("DrawText", 0) == 0 || c.rfind("Rectangle", 0) == 0) drawn.push_back(c);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Rectangle 1 1 30 20", "Rectangle 0 0 30 20", "Rectangle 0 0 31 21",
                                             "DrawText \"99\" {1,1,31,21} CENTER|VCENTER|SINGLELINE|NOPREFIX",
                                             "DrawText \"99\" {2,1,32,21} CENTER|VCENTER|SINGLELINE|NOPREFIX"}));
}

TEST_F(PaletteDialogTest, AChosenColourStaysAfterEscape) {
  const uint32_t before = DDM_GetRealRGB(ctx_, 0x1000007);
  // One answer for two clicks: the first chooser gets this colour, the second finds the list empty
  // and is cancelled.
  answers_ = {plat::Rgb(1, 2, 3)};
  const int result = Run([&](PaletteDialog* dlg) {
    tolva::test::Click(dlg, 1844);  // colour 7
    // A second chooser cancelled changes nothing.
    tolva::test::Click(dlg, 1845);
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  // Escape gives 0, yet the new colour is in the design below: a choice is written at once and not
  // held back for OK.
  EXPECT_EQ(result, 0);
  ASSERT_EQ(calls_.size(), 2u);
  // The chooser opens on the swatch's present colour, hence the reading taken before the dialog
  // ran.
  EXPECT_EQ(calls_[0].initial, before);
  for (plat::ColorRef c : calls_[0].custom) EXPECT_EQ(c, plat::Rgb(255, 255, 255));
  EXPECT_EQ(DDM_GetRealRGB(ctx_, 0x1000007), plat::Rgb(1, 2, 3));
  EXPECT_EQ(TableColour(7), plat::Rgb(1, 2, 3));
  EXPECT_NE(TableColour(8), plat::Rgb(1, 2, 3));
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty()) << "nothing pending: no question";
  std::vector<std::pair<int, int>> notices;
  for (const TzmcDialogNotice& n : TZMC_TestTakeDialogNotices()) notices.push_back({n.entering, n.dialogId});
  // One notice on entering and one on leaving, both with the dialog's id 365; the choosers add
  // none.
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{1, 365}, {0, 365}}));
}

TEST_F(PaletteDialogTest, UnderTheLimitEverySwatchIsDisabledAndCloseStillConfirms) {
  TZMC_TestSetDlgLimitLevel(1);
  const TzcTablesHeldByAnother held;  // its tables are another designer's now
  const int result = Run([&](PaletteDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "パレットの設定 : 操作制限中");
    int enabled = 0;
    // isEnabled adds 0 or 1 for each of the 96 swatches, so a sum of 0 means that not one is
    // enabled.
    for (int id = 1841; id <= 1936; ++id) enabled += dlg->Control(id)->isEnabled();
    EXPECT_EQ(enabled, 0);
    // A click on a disabled swatch must not reach the chooser, which the empty calls_ shows
    // afterwards. Control 1 still closes the dialog with result 1.
    tolva::test::Click(dlg, 1844);
    tolva::test::Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(PaletteDialogTest, LaysOutCleanly) {
  Run([&](PaletteDialog* dlg) {
    tolva::test::ExpectCleanLayout(dlg);
    // Ends the modal loop, without which Run would wait for ever.
    dlg->reject();
  });
}

}  // namespace
