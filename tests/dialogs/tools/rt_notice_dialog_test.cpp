// The real-time check's notice on the offscreen platform: its texts and icon,
// its place at the pointer, and that only "OK" closes it.
#include "dialogs/tools/rt_notice_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/tools/rt_notice_model.h"
#include "dialogs/tools/tools_dialogs.h"

namespace {

using zev::RtNoticeDialog;

// Opens the notice through RunRealTimeNotice, which returns only once the box is closed, and
// inspects it from a zero-delay timer that fires inside that modal loop. The flag shown tells
// afterwards whether the timer met the expected dialog at all.
TEST(RtNotice, ShowsTheCheckTextsAtThePointerAndOnlyOkClosesIt) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<RtNoticeDialog*>(QApplication::activeModalWidget());
    shown = dlg != nullptr;
    if (!dlg) return;
    EXPECT_EQ(dlg->windowTitle(), "リアルタイムＤＲＣ");
    EXPECT_EQ(dlg->objectName(), "105");
    EXPECT_EQ(static_cast<QLabel*>(dlg->Control(zev::kRtNoticeTextId))->text(), "クリアランスが設定されていません！");
    EXPECT_FALSE(static_cast<QLabel*>(dlg->Control(zev::kRtNoticeIconId))->pixmap().isNull());
    auto* ok = static_cast<QPushButton*>(dlg->Control(zev::kRtNoticeOkId));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dlg->pos(), QCursor::pos());
    // Escape rejects a plain QDialog, so the box has to be still visible here; the click on OK
    // then ends the modal loop and lets the call below return.
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    ok->click();
  });
  zev::RunRealTimeNotice(nullptr, "リアルタイムＤＲＣ", "クリアランスが設定されていません！");
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
