// The confirmation before a comparing run: its text by the option, its
// answers, and the plain form whose text button paints nothing.
#include "editor/drc/drc_confirm_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include "core/db/pages/drc_param.h"

namespace {

struct Shown {
  QImage text;  // the text button as it paints itself
  int result = -1;
};

// Runs the dialog, grabs its text button and presses the button 'press'.
Shown RunAndPress(int (*run)(plat::Hwnd, const DRCParam*), uint32_t flags, int press) {
  DRCParam param{};
  param.flags = flags;
  Shown s;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) return;
    if (auto* text = d->findChild<QAbstractButton*>("text")) s.text = text->grab().toImage();
    d->findChild<QPushButton*>(QString::number(press))->click();
  });
  s.result = run(nullptr, &param);
  return s;
}

int Coloured(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

TEST(DrcConfirmDialog, OkRunsCancelStopsAndTheOptionShowsInRed) {
  const Shown on = RunAndPress(DrcConfirmDlg_Run, kDrcNoUnroutedPins, plat::IDOK);
  EXPECT_EQ(on.result, 0);
  EXPECT_GT(Coloured(on.text, qRgb(255, 0, 0)), 0) << "the option on: red text";
  const Shown off = RunAndPress(DrcConfirmDlg_Run, 0, plat::IDCANCEL);
  EXPECT_EQ(off.result, 1);
  EXPECT_EQ(Coloured(off.text, qRgb(255, 0, 0)), 0);
  EXPECT_GT(Coloured(off.text, qRgb(0, 0, 0)), 0) << "the option off: black text";
}

TEST(DrcConfirmDialog, ThePlainFormAnswersAlikeAndPaintsNoText) {
  const Shown plain = RunAndPress(DrcConfirmPlainDlg_Run, kDrcNoUnroutedPins, plat::IDOK);
  EXPECT_EQ(plain.result, 0);
  EXPECT_EQ(Coloured(plain.text, qRgb(255, 0, 0)), 0);
  EXPECT_EQ(RunAndPress(DrcConfirmPlainDlg_Run, 0, plat::IDCANCEL).result, 1);
}

}  // namespace
