// The start hint on the offscreen platform: its texts, and 1 however it is
// closed.
#include "dialogs/tools/hint_pcb_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialogs/tools/tools_dialogs.h"

namespace {

using zev::HintPcbDialog;

// Runs HintPcbDLG while 'act' handles the shown dialog; the result.
int RunHint(const std::function<void(HintPcbDialog*)>& act) {
  // Runs HintPcbDLG while 'act' works on the dialog. HintPcbDLG returns only after the dialog is
  // closed, so 'act' is queued first as a zero timer, which fires once the dialog's event loop
  // runs. Nothing here closes a dialog that 'act' leaves open, so 'act' has to close it itself.
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<HintPcbDialog*>(QApplication::activeModalWidget());
    shown = dlg != nullptr;
    if (dlg) act(dlg);
  });
  int result = HintPcbDLG();
  // Stays false when no modal widget was up or it was of another type; without this check the
  // expectations inside 'act' would be skipped unnoticed.
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the hint is closed";
  return result;
}

TEST(HintPcb, ShowsTheTextsOfItsTemplate) {
  RunHint([](HintPcbDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "ヒント：ファイル選択");
    EXPECT_EQ(dlg->objectName(), "308");
    EXPECT_EQ(dlg->size(), dlg->ToPixels(0, 0, 231, 243).size());
    auto* close = static_cast<QPushButton*>(dlg->Control(1));
    EXPECT_EQ(close->text(), "閉じる");
    EXPECT_TRUE(close->isDefault());
    EXPECT_EQ(close->geometry(), dlg->ToPixels(158, 208, 50, 22));
    QStringList groups;
    for (auto* g : dlg->findChildren<QGroupBox*>()) groups << g->title();
    EXPECT_EQ(groups, (QStringList{"\u3000継続して設計する", "\u3000新規に設計を開始する", "\u3000ＰＣＢファイルを選択する"}));
    auto text = [dlg](int id) { return static_cast<QLabel*>(dlg->Control(id))->text(); };
    EXPECT_EQ(text(1681), "\n 前回TOLVAを終了した状態のデータ（ワークデータ）を呼び出します");
    EXPECT_EQ(text(2), "\n 新規にTPWを作成します\n ※ワークデータは破棄されます");
    EXPECT_EQ(text(1682), "\n 過去に作成したTPWやQN-OrnixⅡのＰＣＢを読み込みます\n ※ワークデータは破棄されます");
    // Adds 1 for a label named "-1" only if it is both hidden and without text, so one that shows
    // or carries text leaves the sum short of 2.
    int hidden = 0;
    for (auto* l : dlg->findChildren<QLabel*>())
      if (l->objectName() == "-1") hidden += l->isHidden() && l->text().isEmpty();
    EXPECT_EQ(hidden, 2);
    dlg->reject();
  });
}

TEST(HintPcb, AnswersOneHoweverItIsClosed) {
  // The button, Escape, Return and the window's own close take different routes out of the dialog,
  // yet each has to give 1, so a caller cannot tell them apart.
  const std::function<void(HintPcbDialog*)> ways[] = {
      [](HintPcbDialog* d) { QTest::mouseClick(d->Control(1), Qt::LeftButton); },
      [](HintPcbDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
      [](HintPcbDialog* d) { QTest::keyClick(d, Qt::Key_Return); },
      [](HintPcbDialog* d) { d->close(); },
  };
  for (const auto& way : ways) EXPECT_EQ(RunHint(way), 1);
}

}  // namespace
