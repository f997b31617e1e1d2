// The option dialogs' window frame under the entry-point sequence: the close
// box and Cancel give 0, the confirm button 1.
#include "dialogs/options/option_frame_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "dialogs/options/option_frame.h"
#include "tests/support/test_env.h"

namespace {

using K = zev::DlgKind;
constexpr zev::DlgControl kControls[] = {
    {K::DefPushButton, 1, 0, 10, 10, 40, 14},
    {K::PushButton, 2, 0, 60, 10, 40, 14},
};
constexpr zev::DlgTemplate kTemplate{9999, zev::kDlgFontPGothic, 9, 110, 34, 0, kControls, 2};

// Runs the export over a small dialog; 'act' plays the user once it is shown.
int RunWith(void (*act)(zev::OptionDialog*)) {
  const char name[] = "a.tpw";
  return zev::RunOptionExport(name, name, "x", [&] {
    zev::OptionDialog dlg(kTemplate, [](const zev::DlgControl& c) { return c.id == 1 ? "OK" : "Cancel"; });
    QObject::connect(qobject_cast<QPushButton*>(dlg.Control(1)), &QPushButton::clicked, &dlg, &QDialog::accept);
    QTimer::singleShot(0, &dlg, [&] { act(&dlg); });
    return dlg.RunModal();
  });
}

TEST(OptionFrameDialog, CloseBoxAndCancelGiveZeroConfirmGivesOne) {
  EXPECT_EQ(RunWith([](zev::OptionDialog* d) { d->close(); }), 0);
  EXPECT_EQ(RunWith([](zev::OptionDialog* d) { qobject_cast<QPushButton*>(d->Control(2))->click(); }), 0);
  EXPECT_EQ(RunWith([](zev::OptionDialog* d) { qobject_cast<QPushButton*>(d->Control(1))->click(); }), 1);
}

}  // namespace
