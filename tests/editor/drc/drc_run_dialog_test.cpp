// The run's two small dialogs and the message popup over Qt: their texts and
// buttons, what each button answers, and where they stand over the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "editor/drc/drc_log.h"
#include "editor/drc/drc_run.h"
#include "editor/shell/progress_msg.h"

namespace {

// Matches the whole caption exactly and gives null when no button has it, so callers assert the
// result before they click.
QPushButton* Button(QDialog* dlg, const QString& text) {
  for (QPushButton* b : dlg->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// A missing label yields "(none)", so the text comparison fails readably instead of dereferencing
// null.
QString Label(QDialog* dlg, const char* name) {
  auto* l = dlg->findChild<QLabel*>(name);
  return l ? l->text() : QString("(none)");
}

// The dialog's top-left corner as the check's centring helper places it.
QPoint CentredOn(const QWidget& view, const QWidget& dlg) {
  // A dialog's pos() is in screen coordinates, so the view's origin is mapped to the screen before
  // the two are compared.
  const QPoint o = view.mapToGlobal(QPoint(0, 0));
  const LtrbRect at = DrcDlg_CentreOnView({o.x(), o.y(), o.x() + view.width(), o.y() + view.height()},
                                          {0, 0, dlg.width(), dlg.height()});
  return {at.left, at.top};
}

struct RunDialogs : ::testing::Test {
  QWidget view;
  void SetUp() override {
    view.setGeometry(100, 80, 700, 500);
    view.show();
  }
  // Runs 'check' on the modal dialog once it is up; false when none came.
  template <typename Fn>
  static void OnModal(bool* seen, Fn check) {
    // The timer is queued before the dialog opens and fires inside the dialog's own event loop,
    // because the modal call blocks the test until the box closes. 'check' therefore has to close
    // the dialog, and 'seen' has to outlive the timer.
    QTimer::singleShot(0, [seen, check] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      *seen = dlg != nullptr;
      if (dlg) check(dlg);
    });
  }
};

TEST_F(RunDialogs, TheNetCountWarningGoesOnOnlyByItsFirstButton) {
  for (const bool goOn : {true, false}) {
    bool seen = false;
    OnModal(&seen, [this, goOn](QDialog* dlg) {
      EXPECT_EQ(dlg->objectName(), "417");
      EXPECT_EQ(dlg->windowTitle(), "DRC");
      EXPECT_EQ(Label(dlg, "lines"), "a\nb\n");
      EXPECT_EQ(Label(dlg, "question"), "ＤＲＣを継続しますか？");
      EXPECT_EQ(dlg->pos(), CentredOn(view, *dlg));
      QPushButton* go = Button(dlg, "継続");
      QPushButton* stop = Button(dlg, "中止");
      ASSERT_TRUE(go && stop);
      // Enter on the untouched box means going on.
      EXPECT_TRUE(go->isDefault());
      (goOn ? go : stop)->click();
    });
    EXPECT_EQ(DrcRunDlg_AskManyNets(&view, "a\nb\n"), goOn);
    EXPECT_TRUE(seen);
  }
  bool seen = false;
  OnModal(&seen, [](QDialog* dlg) { dlg->reject(); });  // closing the box stops too
  EXPECT_FALSE(DrcRunDlg_AskManyNets(&view, "x"));
  EXPECT_TRUE(seen);
}

TEST_F(RunDialogs, TheStopNoticeSaysSoAndCloses) {
  bool seen = false;
  OnModal(&seen, [this](QDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), "414");
    EXPECT_EQ(dlg->windowTitle(), "DRC");
    EXPECT_EQ(Label(dlg, "text"), "DRCを中止しました。");
    EXPECT_EQ(dlg->pos(), CentredOn(view, *dlg));
    QPushButton* close = Button(dlg, "閉じる");
    ASSERT_NE(close, nullptr);
    close->click();
  });
  DrcRunDlg_ShowStopped(&view);
  EXPECT_TRUE(seen);
  // The notice must be gone by the time the call returns.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ProgressMsg, ShowsItsTextAfterABlankUntilClosed) {
  QWidget owner;
  void* popup = ProgressMsg_Open(&owner);
  ASSERT_NE(popup, nullptr);
  // The handle is opaque to callers; the cast relies on it pointing to a QWidget.
  auto* w = static_cast<QWidget*>(popup);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ProgressMsg_SetText(&owner, popup, "塗り込みデータ検証中"), 1);
  auto* label = w->findChild<QLabel*>("ProgressMsgText");
  ASSERT_NE(label, nullptr);
  // The leading blank comes from ProgressMsg_SetText, not from the text passed in.
  EXPECT_EQ(label->text(), " 塗り込みデータ検証中");
  ProgressMsg_Close(&owner, popup);
  // topLevelWidgets() also lists hidden windows, so merely hiding the popup would fail here. 'w'
  // and 'label' must not be used after the close.
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_NE(top->objectName(), "ProgressMsg");
  // Closing a null handle has to be harmless; the test passes by getting through the call.
  ProgressMsg_Close(&owner, nullptr);
}

}  // namespace
