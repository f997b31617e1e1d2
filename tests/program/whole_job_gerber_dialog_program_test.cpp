// The level page of the Gerber and the plot dialog, played with the mouse as
// a user plays it: TOP clicked into the output levels, then VIA出力レベル
// chosen and TOP double-clicked, which fills the VIA fields and lists TOP
// once. The Gerber of the sample's top copper written so (RS-274X, GB作成,
// 処理開始) flashes every pad and via of the top.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <string>

#include "dialogs/options/gbout_confirm_dialog.h"
#include "dialogs/options/gbout_dialog.h"
#include "dialogs/options/plot_dialog.h"
#include "tests/program/whole_job_steps.h"
#include "tests/support/gerber_read.h"

namespace {

using namespace whole_job;

QString Text(QWidget* page, int id) { return static_cast<QLabel*>(page->findChild<QWidget*>(QString::number(id)))->text(); }

QStringList Items(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text().simplified();
  return out;
}

// Whether the file flashes something at the design point.
bool FlashedAt(const gerber_read::File& file, FmtXY at) {
  for (const gerber_read::Object& o : file.objects)
    if (o.flash && std::abs(o.x2 - at.x) < 2 && std::abs(o.y2 - at.y) < 2) return true;
  return false;
}

// TOP clicked as an output level, VIA出力レベル chosen, TOP double-clicked
// (as the window system gives it: a click, then the second press as a
// double click); the VIA number shown and the output levels listed after.
void PlayTheViaLevel(QWidget* levels, QString* viaNumber, QStringList* outputsAfter) {
  auto* list = levels->findChild<QListWidget*>(QString::number(zev::kGbLevelList));
  ASSERT_GE(list->count(), sb::kTopLevel);
  const QPoint top = list->visualItemRect(list->item(sb::kTopLevel - 1)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, top);
  QTest::mouseClick(levels->findChild<QAbstractButton*>(QString::number(zev::kGbOpVia)), Qt::LeftButton);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, top);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, top);
  *viaNumber = Text(levels, zev::kGbViaNumber);
  *outputsAfter = Items(levels->findChild<QListWidget*>(QString::number(zev::kGbOutList)));
}

void ExpectTopAsTheViaLevelAndListedOnce(const QString& viaNumber, const QStringList& outputs) {
  EXPECT_EQ(viaNumber, QString::number(sb::kTopLevel));
  ASSERT_EQ(outputs.size(), 1);
  EXPECT_TRUE(outputs[0].startsWith(QString::number(sb::kTopLevel) + " ")) << outputs[0].toStdString();
}

TEST_F(WholeJob, TheViaLevelDoubleClickedInTheGerberDialogPutsTheViasIntoTheCopperFile) {
  const std::string g01 = base + ".G01";
  fs::remove(g01);
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  QStringList outputsAfterPicks;
  QString viaNumber;
  bool closed = false;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::GbOutDialog>();
    if (!dlg || closed) return;
    player.stop();
    QWidget* basic = dlg->PageWidget(zev::kGbBasicPageId);
    QTest::mouseClick(basic->findChild<QAbstractButton*>(QString::number(zev::kGbRs274x)), Qt::LeftButton);
    auto* varLen = basic->findChild<QAbstractButton*>(QString::number(zev::kGbVarLen));
    if (!varLen->isChecked()) QTest::mouseClick(varLen, Qt::LeftButton);

    dlg->Tabs()->setCurrentIndex(1);
    PlayTheViaLevel(dlg->PageWidget(zev::kGbLevelsPageId), &viaNumber, &outputsAfterPicks);

    QTimer::singleShot(0, [] {
      if (auto* confirm = tolva::test::OpenDialogOf<zev::GbConfirmDialog>()) tolva::test::Click(confirm, zev::kGbConfirmStart);
    });
    tolva::test::Click(dlg, zev::kGbRun);
    closed = true;
    tolva::test::Click(dlg, zev::kGbCancel);
  });
  player.start();
  ASSERT_TRUE(editor->MenuId(40233));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return closed; }, 20000));
  ASSERT_TRUE(editor->WaitIdle());

  ExpectTopAsTheViaLevelAndListedOnce(viaNumber, outputsAfterPicks);

  const std::string text = Read(g01);
  ASSERT_FALSE(text.empty()) << plat::FromSjis(Read(base + ".gbs"));
  gerber_read::File file;
  try {
    file = gerber_read::Parse(text);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  for (const sb::Via& v : sb::kVias) EXPECT_TRUE(FlashedAt(file, {v.x, v.y})) << "via at " << v.x << "," << v.y;
  for (const sb::Part& p : sb::kParts)
    for (int k = 0; k < p.pins; ++k)
      EXPECT_TRUE(FlashedAt(file, sb::PinPosition(p, k))) << p.name << " pin " << k + 1;
}

TEST_F(WholeJob, TheViaLevelDoubleClickedInThePlotDialogIsTaken) {
  QStringList outputs;
  QString viaNumber;
  bool closed = false;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::PlotDialog>();
    if (!dlg || closed) return;
    player.stop();
    dlg->Tabs()->setCurrentIndex(1);
    PlayTheViaLevel(dlg->PageWidget(zev::kPlotLevelsPageId), &viaNumber, &outputs);
    closed = true;
    tolva::test::Click(dlg, zev::kPlotCancel);
  });
  player.start();
  ASSERT_TRUE(editor->MenuId(40234));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return closed; }, 20000));
  ASSERT_TRUE(editor->WaitIdle());
  ExpectTopAsTheViaLevelAndListedOnce(viaNumber, outputs);
}

}  // namespace
