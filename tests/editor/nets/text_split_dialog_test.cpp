// The text split dialog's window run modally: clicks anywhere in the text
// split it only between characters, OK without two pieces warns and stays,
// OK with two splits, ｷｬﾝｾﾙ leaves the text; the dialog keeps clear of the
// text on a fixed virtual screen.
#include "editor/nets/text_split_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

#include "platform/screen.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

struct TextSplitDialog : ::testing::Test {
  void SetUp() override {
    const plat::ScreenSize screen{1600, 1000};
    plat::SetVirtualScreenSizeForTest(&screen);
  }
  void TearDown() override {
    plat::SetVirtualScreenSizeForTest(nullptr);
    MsgBoxScript::Clear();
  }
  // Runs the dialog on the text with the steps played on it once it is up.
  static TextSplitParam Run(const std::string& sjis, const std::function<void(QWidget*)>& steps,
                            const FmtXY (&outline)[4] = kNoOutline) {
    TextSplitParam p;
    p.text = sjis;
    std::copy(outline, outline + 4, p.outline);
    TextSplit_Init(p);
    bool played = false;
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      steps(d);
      played = true;
      if (d->isVisible()) Button(d, kSplitCancel)->click();
    });
    EXPECT_EQ(TextSplitDlg_Run(nullptr, &p), 1);
    EXPECT_TRUE(played);
    return p;
  }
  static QPushButton* Button(QWidget* d, int id) { return d->findChild<QPushButton*>(QString::number(id)); }
  static QLineEdit* Edit(QWidget* d, int id) { return d->findChild<QLineEdit*>(QString::number(id)); }
  static void ClickAt(QWidget* d, int x) {
    QLineEdit* whole = Edit(d, kSplitWhole);
    QTest::mouseClick(whole, Qt::LeftButton, {}, QPoint(x, whole->height() / 2));
  }
  static constexpr FmtXY kNoOutline[4] = {{-100, -100}, {-90, -100}, {-90, -90}, {-100, -90}};
};

TEST_F(TextSplitDialog, AClickAnywhereSplitsOnlyBetweenCharacters) {
  const std::string text = "A\x82\xA0\x82\xA2" "BC";  // A, two double-byte characters, B, C
  std::set<size_t> firsts;
  Run(text, [&](QWidget* d) {
    QLineEdit* whole = Edit(d, kSplitWhole);
    ASSERT_NE(whole, nullptr);
    for (int x = 0; x < whole->width(); ++x) {
      ClickAt(d, x);
      const std::string first = Edit(d, kSplitFirst)->text().toStdString();
      firsts.insert(first.size());
    }
    // Keys do nothing to the text.
    QTest::keyClicks(whole, "xyz");
    EXPECT_EQ(whole->text().size(), 5);
  });
  // Pieces in UTF-8 here: A is one byte, each double-byte character three.
  EXPECT_EQ(firsts, (std::set<size_t>{0, 1, 4, 7, 8, 9}));
}

TEST_F(TextSplitDialog, OkWithoutTwoPiecesWarnsAndStaysOkWithTwoSplits) {
  const TextSplitParam p = Run("ABCDE", [](QWidget* d) {
    ClickAt(d, 0);
    EXPECT_EQ(Edit(d, kSplitSecond)->text(), "ABCDE");
    MsgBoxScript::Expect("分割位置を指定して下さい");
    Button(d, kSplitOk)->click();
    EXPECT_TRUE(d->isVisible()) << "the dialog stays";
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "文字分割");
    // Somewhere in the middle.
    for (int x = 0; Edit(d, kSplitFirst)->text().size() < 2 && x < 400; ++x) ClickAt(d, x);
    Button(d, kSplitOk)->click();
  });
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.first, "AB");
  EXPECT_EQ(p.second, "CDE");
}

TEST_F(TextSplitDialog, CancelLeavesTheResultZero) {
  const TextSplitParam p = Run("ABCDE", [](QWidget* d) {
    ClickAt(d, 10);
    Button(d, kSplitCancel)->click();
  });
  EXPECT_EQ(p.result, 0);
}

TEST_F(TextSplitDialog, TheDialogKeepsClearOfTheText) {
  // A text over the top left of the screen.
  const FmtXY outline[4] = {{0, 0}, {700, 0}, {700, 300}, {0, 300}};
  Run("ABCDE", [&](QWidget* d) {
    const QRect r = d->frameGeometry();
    EXPECT_TRUE(r.left() > 700 || r.top() > 300) << r.left() << "," << r.top();
    EXPECT_LE(r.right(), 1600);
  }, outline);
}

}  // namespace
