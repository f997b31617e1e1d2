// The check's message window: modeless with its two lines and a disabled
// "中止", ended by Enter and Escape, destroyed by its close.
#include "editor/drc/drc_msg_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

TEST(DrcMsgWindow, ShowsModelessWithADisabledStopAndEndsOnEnterAndEscape) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    auto* w = static_cast<QDialog*>(DrcMsgWnd_Open(nullptr));
    ASSERT_NE(w, nullptr);
    QPointer<QDialog> guard(w);
    EXPECT_EQ(w->objectName(), QString("221"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal()) << "the caller goes on while it shows";
    EXPECT_NE(w->findChild<QLabel*>("1000"), nullptr);
    EXPECT_NE(w->findChild<QLabel*>("1001"), nullptr);
    auto* stop = w->findChild<QPushButton*>(QString::number(plat::IDCANCEL));
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), QString("中止"));
    EXPECT_FALSE(stop->isEnabled());
    QTest::keyClick(w, key);
    EXPECT_FALSE(w->isVisible()) << key;
    DrcMsgWnd_Close(0, w);
    EXPECT_TRUE(guard.isNull()) << "closing destroys it";
  }
  DrcMsgWnd_Close(0, nullptr);  // nothing to close
}

}  // namespace
