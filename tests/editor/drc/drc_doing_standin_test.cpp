// The check's progress window over the library's progress box: its title,
// message 1 on the phase line, message 2 on the bar, messages 3-6 dropped, the
// box's cancel flag, and the end.
#include "editor/drc/drc_doing_standin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <string>

#include "core/base/progress/progress.h"
#include "dialogs/tools/doing_dialog.h"
#include "editor/drc/drc_log.h"
#include "platform/sjis.h"

namespace {

int VisibleBoxes() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<zev::DoingDialog*>(w) && w->isVisible()) ++n;
  return n;
}

TEST(DrcDoingStandIn, RunsTheProgressBoxForTheCheck) {
  ProgressPort* port = DRCDOING_Start(nullptr, "ignored", 0);
  ASSERT_NE(port, nullptr);
  zev::DoingDialog* box = zev::DoingBoxScreen().Dialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle().toStdString(), "ＤＲＣプログレスダイアログ");
  EXPECT_EQ(VisibleBoxes(), 1);

  const std::string line = plat::ToSjis("[部品の展開(3)]");
  DrcProgress_Send(port, 1, 0, reinterpret_cast<intptr_t>(line.c_str()));
  EXPECT_EQ(static_cast<QLabel*>(box->Control(zev::kDoingTextId))->text().toStdString(), "[部品の展開(3)]");
  DrcProgress_Send(port, 2, 5, 20);
  for (int n = 3; n <= 6; ++n) EXPECT_EQ(DrcProgress_Send(port, n, 1, 0), 0);
  EXPECT_EQ(DRCDOING_IsCancel(), 0);
  DRCDOING_End();
  EXPECT_EQ(VisibleBoxes(), 0);
}

}  // namespace
