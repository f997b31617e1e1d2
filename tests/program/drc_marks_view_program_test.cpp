// The check's marks and result list in the running program, on two traces of
// two nets too close together over a fill of another level: the marks stay
// on top when part of the view is painted again (after a dialog closed), and
// a double-click on a finding in the result list centres the view on its
// place with the list moved aside, not over it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "dialogs/options/drc_options_model.h"
#include "editor/drc/drc_confirm_dialog.h"
#include "editor/drc/drc_result_dialog.h"
#include "editor/drc/drc_result_model.h"
#include "platform/paths.h"
#include "tests/core/editops/rt_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;
constexpr int16_t kErrorLevel = 3;
constexpr int32_t kTraceY = 10 * kMm;

bool BuildBoard(DDMContext* ctx) {
  rt_board::Board b{ctx};
  b.Build();
  b.Rule(1).kind = 1;
  b.SetLevel(kErrorLevel, 0, 1, false);  // a figure level the check does not check: where marks go
  b.Levels()[1].colour = 1;
  b.Levels()[2].colour = 5;
  b.Levels()[kErrorLevel].colour = 4;
  for (int32_t net : {3, 4}) {
    const std::string name = "N" + std::to_string(net);
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, name.c_str(), "", 0));
  }
  // 0.05 mm of copper between the traces under a 0.1 mm rule, a fill of
  // level 2 under both.
  const int32_t gap = rt_board::kLineWidth + 5000;
  b.AddString(3, 1, {{10 * kMm, kTraceY}, {20 * kMm, kTraceY}});
  b.AddString(4, 1, {{10 * kMm, kTraceY + gap}, {20 * kMm, kTraceY + gap}});
  b.AddFill(2, 3, 5 * kMm, 5 * kMm, 25 * kMm, 15 * kMm);
  DRCParam* param = b.Param();
  param->flags = kDrcRoutingParts | kDrcCommonLevel;
  param->commonErrorLevel = param->netCompareErrorLevel = kErrorLevel;
  param->errorLine = 1;
  param->errorMax = 1000;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ENV_SetCenter(env, FmtXY{15 * kMm, kTraceY});
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "marks");
  ENV_SetPCBpathfile(env, &design);
  return true;
}

struct ProgramDrcView : testing::Test {
  std::unique_ptr<Editor> editor;

  void SetUp() override {
    DrcResultModel::ResetForTest();
    ASSERT_TRUE(MakeWorkFile(&BuildBoard));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    editor->Settle();
  }
  void TearDown() override { editor.reset(); }

  // The command from the menu, "DRC実行" in the options, OK in the
  // confirmation; the end box answered 'endAnswer' (IDYES shows the result
  // list, which 'onList' then works).
  void Run(int endAnswer, const std::function<void(QWidget*)>& onList = nullptr) {
    QWidget* last = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d == last) return;
      last = d;
      const int id = d->objectName().toInt();
      if (id == kDrcResultTemplate && onList) return onList(d);
      const int button = id == zev::kDrcDialogId ? zev::kDrcRun : id == kDrcConfirmTemplate ? plat::IDOK : 0;
      if (auto* b = button ? d->findChild<QAbstractButton*>(QString::number(button)) : nullptr) b->click();
    });
    poll.start(10);
    MsgBoxScript::AllowAll(endAnswer);
    ASSERT_TRUE(editor->MenuId(40246));
    ASSERT_TRUE(editor->WaitIdle(60000));
    poll.stop();
    editor->Settle();
  }
};

TEST_F(ProgramDrcView, MarksStayOnTopWhenAClosedDialogsPlaceIsPaintedAgain) {
  ASSERT_NO_FATAL_FAILURE(Run(plat::IDNO));
  // The marks shown; then the print dialog opened over them and closed.
  const QImage full = editor->DrawnDesign();
  ASSERT_EQ(DifferentPixels(editor->ViewImage(), full), 0);
  bool shown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "201") return;
    shown = true;
    d->close();
  });
  poll.start(10);
  ASSERT_TRUE(editor->Menu("プリント"));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return shown && !QApplication::activeModalWidget(); }));
  poll.stop();
  ASSERT_TRUE(editor->WaitIdle());
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), full), 0) << "the repaint shows the design as a full redraw does";
}

// Whether the marks' colour (the error level's, cyan on this board) shows
// within a few pixels of a point.
bool MarkNear(const QImage& image, QPoint at) {
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (image.valid(at + QPoint(dx, dy)) && (image.pixel(at + QPoint(dx, dy)) & 0xFFFFFF) == 0x00FFFF) return true;
  return false;
}

// How much of a window lies on the screen, in pixels.
qint64 OnScreen(const QRect& frame, const QRect& screen) {
  const QRect on = frame & screen;
  return qint64(on.width()) * on.height();
}

// The list is too large to move aside on this screen (the view's middle
// leaves no side with its room): it is not pushed off the screen, and the
// view shows the finding's place, with its marks, where the list is not.
TEST_F(ProgramDrcView, ADoubleClickedFindingIsLeftInSight) {
  DrcResultEntry entry;
  QRect opened, frame, screen;
  QPoint place;  // the entry's middle on the screen after the double-click
  bool seen = false;  // its marks shown while the list is open
  ASSERT_NO_FATAL_FAILURE(Run(plat::IDYES, [&](QWidget* d) {
    DrcResultModel model;
    auto* list = d->findChild<QListWidget*>(QString::number(kDrcResultList));
    if (list && model.Open(DrcResult_ReportPath()) == DrcResultStatus::kOk) {
      opened = d->frameGeometry();
      for (int row = 0; row < list->count() && entry.kind != 1; ++row) {
        const DrcResultEntry* e = model.EntryAtRow(row);
        if (!e || e->kind != 1) continue;
        entry = *e;
        // A user's double-click: the press and release of the first click come first.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
      }
      frame = d->frameGeometry();
      screen = d->screen()->availableGeometry();
      const int32_t* r = entry.place;
      const QPoint at = editor->Pixel(r[0] + (r[2] - r[0]) / 2, r[1] + (r[3] - r[1]) / 2);
      place = editor->View()->mapToGlobal(at);
      seen = tolva::test::PumpEventsUntil([&] { return MarkNear(editor->ViewImage(), at); }, 2000);
    }
    d->findChild<QAbstractButton*>(QString::number(kDrcResultClose))->click();
  }));
  ASSERT_EQ(entry.kind, 1) << "a finding with a place";
  const QRect view(editor->View()->mapToGlobal(QPoint(0, 0)), editor->View()->size());
  EXPECT_GE(OnScreen(frame, screen), OnScreen(opened, screen))
      << "the list at (" << frame.x() << ", " << frame.y() << ") " << frame.width() << " x " << frame.height()
      << " left the screen from (" << opened.x() << ", " << opened.y() << ")";
  const QRect room(place - QPoint(40, 40), QSize(80, 80));
  EXPECT_TRUE(view.contains(room)) << "the place at (" << place.x() << ", " << place.y() << ") is off the view";
  EXPECT_FALSE(frame.intersects(room)) << "the list at (" << frame.x() << ", " << frame.y() << ") " << frame.width()
                                       << " x " << frame.height() << " covers the place at (" << place.x() << ", "
                                       << place.y() << ")";
  EXPECT_TRUE(seen) << "the view shows the place's marks while the list is open";
}

}  // namespace
