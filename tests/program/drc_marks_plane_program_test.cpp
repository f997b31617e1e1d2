// The check's marks over the sample's voided ground plane in the running
// program: a VCC trace laid across the plane's copper is found, and its
// marks (a line along the trace, the plane's outline) show over the plane.
// They stay on top when a dialog closed over them (the print dialog, the
// result list) and the view was painted again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTimer>

#include <vector>

#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "editor/drc/drc_result_dialog.h"
#include "tests/program/whole_job_steps.h"

namespace {

using namespace whole_job;
using tolva::program::DifferentPixels;

struct DrcMarksOverPlane : WholeJob {
  // A trace of the net from a to b on the level, written as a routing
  // command leaves it.
  static bool PlantTrace(int32_t net, int16_t level, FmtXY a, FmtXY b) {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    if (!ctx) return false;
    std::vector<char> rec(SigStringBytes(2));
    auto* st = reinterpret_cast<SigStringData*>(rec.data());
    st->length = static_cast<uint16_t>(rec.size());
    st->kind = kSigKindString;
    st->level = level;
    st->lineNo = sb::kTraceRow;
    st->physNet = -1;
    st->capacity = st->used = 2;
    const FmtXY pts[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
      SigPoint* pt = SigStringPoint(rec.data(), i);
      pt->kind = i == 0 ? kSigPointFirst : kSigPointLine;
      pt->x = pts[i].x, pt->y = pts[i].y;
    }
    const bool added = DDM_RegistorSigLine(ctx, rec.data(), net, sb::NetName(net), "") > 0;
    DDM_Close(ctx);
    return added;
  }

  // The menu item run and its modal dialog of that object name closed as
  // soon as it shows, by its button (0: its close box); false when it never
  // showed.
  bool OpenAndClose(const char* menu, const QString& name, int button) {
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (shown || !d || d->objectName() != name) return;
      shown = true;
      if (auto* b = button ? d->findChild<QAbstractButton*>(QString::number(button)) : nullptr)
        b->click();
      else
        d->close();
    });
    poll.start(10);
    if (!editor->Menu(menu) ||
        !tolva::test::PumpEventsUntil([&] { return shown && !QApplication::activeModalWidget(); }))
      return false;
    poll.stop();
    const bool idle = editor->WaitIdle();
    editor->Settle();
    return idle;
  }

  // Whether the error level's magenta shows within a pixel of a point.
  static bool MagentaAt(const QImage& image, QPoint at) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.valid(at + QPoint(dx, dy)) && (image.pixel(at + QPoint(dx, dy)) & 0xFFFFFF) == 0xFF00FF) return true;
    return false;
  }
};

TEST_F(DrcMarksOverPlane, MarksOverAVoidedPlaneStayOnTopWhenDialogsCloseOverThem) {
  ASSERT_NO_FATAL_FAILURE(VoidThePlane());
  // On the plane's level, inside its outline and below the island.
  ASSERT_TRUE(PlantTrace(2, sb::kPlaneLevel, Mm(32, 6), Mm(38, 6)));
  editor->Settle();
  const QPoint onTrace = editor->Pixel(Mm(35, 6).x, Mm(35, 6).y);
  const QPoint onEdge = editor->Pixel(sb::kPlaneOutline.x0, Mm(0, 12).y);
  ASSERT_FALSE(MagentaAt(editor->ViewImage(), onTrace));
  ASSERT_FALSE(MagentaAt(editor->ViewImage(), onEdge));
  ASSERT_NO_FATAL_FAILURE(RunCheck(false));
  editor->Settle();
  const QImage marked = editor->ViewImage();
  EXPECT_TRUE(MagentaAt(marked, onTrace)) << "the trace's mark over the plane";
  EXPECT_TRUE(MagentaAt(marked, onEdge)) << "the plane outline's mark";
  EXPECT_EQ(DifferentPixels(marked, editor->DrawnDesign()), 0);

  struct Closed {
    const char* menu;
    QString dialog;
    int button;
  };
  const Closed dialogs[] = {
      {"プリント", "201", 0},
      {"DRC結果表示", QString::number(kDrcResultTemplate), kDrcResultClose},
  };
  for (const Closed& c : dialogs) {
    SCOPED_TRACE(c.menu);
    ASSERT_TRUE(OpenAndClose(c.menu, c.dialog, c.button));
    EXPECT_EQ(DifferentPixels(editor->ViewImage(), marked), 0) << "the marks as the check left them";
  }
}

}  // namespace
