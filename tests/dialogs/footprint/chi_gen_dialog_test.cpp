// The generators' dialog windows: the layout of each template, the value
// fields that open the keyboard box, the lists, and the exports' results.
#include "tests/dialogs/footprint/chi_gen_design.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "dialogs/footprint/chi_gen_dialog.h"
#include "dialogs/tools/sel_folder_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"

namespace {

using namespace zev;

class ChiGenDialogTest : public tolva::test::ChiGenDesignTest {};

TEST_F(ChiGenDialogTest, EachDialogLaysOutCleanly) {
  for (ChiGenKind kind : {ChiGenKind::Qfp, ChiGenKind::Sop, ChiGenKind::Chip, ChiGenKind::Bga}) {
    param_ = ChiGenParam{};
    param_.contextToken = 1;
    QfpValues();
    ChiGenModel model(kind, &param_, ctx_);
    model.Start();
    ChiGenDialog dlg(model);
    dlg.show();
    tolva::test::ExpectCleanLayout(&dlg);
    EXPECT_EQ(dlg.objectName().toInt(), model.Frame().dialogId);
    // Nothing lies over a control: a click lands on it.
    for (QWidget* w : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!w->isVisible() || w->objectName().toInt() <= 0 || qobject_cast<QGroupBox*>(w)) continue;
      QWidget* hit = dlg.childAt(w->geometry().center());
      while (hit && hit->parentWidget() != &dlg) hit = hit->parentWidget();
      EXPECT_EQ(hit, w) << w->objectName().toStdString();
    }
  }
}

TEST_F(ChiGenDialogTest, FieldsListsAndModeFollowTheModel) {
  QfpValues();
  ChiGenModel model(ChiGenKind::Qfp, &param_, ctx_);
  model.Start();
  ChiGenDialog dlg(model);
  dlg.show();
  auto* pitch = static_cast<QLineEdit*>(dlg.Control(kChiPitch));
  EXPECT_EQ(pitch->text(), "0.500");
  EXPECT_TRUE(pitch->isReadOnly());
  auto* line = static_cast<QComboBox*>(dlg.Control(kChiTermLine));
  EXPECT_EQ(line->currentIndex(), 0);
  EXPECT_TRUE(line->isEnabled());
  EXPECT_FALSE(dlg.Control(kChiTermWidth)->isEnabled());
  // "塗込" swaps the enabled controls.
  QTest::mouseClick(static_cast<QRadioButton*>(dlg.Control(kChiFillMode)), Qt::LeftButton);
  EXPECT_EQ(param_.padMode, 1);
  EXPECT_FALSE(line->isEnabled());
  EXPECT_TRUE(dlg.Control(kChiTermWidth)->isEnabled());
  // A list's selection goes into its field.
  auto* silk = static_cast<QComboBox*>(dlg.Control(kChiSilkLevel));
  silk->setCurrentIndex(2);
  EXPECT_EQ(param_.silkLevel, 2);
  // A value field opens the keyboard box when it takes the focus.
  Type("0.65");
  pitch->setFocus();
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return param_.pitch == 0.65; }, 3000));
  EXPECT_EQ(pitch->text(), "0.650");
  // "クリア" shows every field again.
  tolva::test::Click(&dlg, kChiClear);
  EXPECT_EQ(pitch->text(), " ");
  EXPECT_EQ(silk->currentIndex(), 0);
  EXPECT_TRUE(static_cast<QRadioButton*>(dlg.Control(kChiLineMode))->isChecked());
}

TEST_F(ChiGenDialogTest, CancelGivesZeroAndKeepsWhatWasEntered) {
  QfpValues();
  ChiGenSetDialogHook([](ChiGenModel& m) {
    quillet::ScriptAnswer({{"0.8"}});
    m.Enter(kChiPitch, nullptr);
    return 0;  // "ｷｬﾝｾﾙ"
  });
  EXPECT_EQ(DLG_CHIQFP(nullptr, &param_), 0);
  EXPECT_EQ(param_.pitch, 0.8);
}

TEST_F(ChiGenDialogTest, BrowseButtonsFillTheFolderAndTheParameterFile) {
  std::filesystem::create_directories(tolva::test::TempDir() + "parts/sub");
  ChiGenModel model(ChiGenKind::Sop, &param_, ctx_);
  model.Start();
  ChiGenDialog dlg(model);
  dlg.show();
  const std::string chosen = plat::WindowsPath(tolva::test::TempDir()) + "other.amc";
  tolva::test::FileDialogScript::Answer(chosen);
  tolva::test::Click(&dlg, kChiParamBrowse);
  EXPECT_EQ(std::string(param_.paramFile), chosen);
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(kChiParamFile))->text().toStdString(), plat::DisplayPath(chosen));
  ASSERT_FALSE(tolva::test::FileDialogScript::Shown().empty());
  EXPECT_EQ(tolva::test::FileDialogScript::Shown().back().name, "*.amc");
  // The folder picker's choice is shown; the record takes it when a part is written.
  DLG_SelFolderSetTestHook([](SelFolderModel& m) {
    m.Open(m.Selected());
    return 1;
  });
  tolva::test::Click(&dlg, kChiFolderBrowse);
  DLG_SelFolderSetTestHook(nullptr);
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(kChiFolder))->text().toStdString(),
            plat::DisplayPath(PartsFolder() + "sub\\"));
  EXPECT_EQ(std::string(param_.folder), PartsFolder());
}

}  // namespace
