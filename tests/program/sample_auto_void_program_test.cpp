// The automatic void on the sample design's ground plane (bottom level, an
// island and a via inside) while the top level is active, with the void
// panel as it comes: the dialog offers the plane's level as the output, the
// result lies there, and neither the fill check nor the hatch check that open
// a run of the design rule check finds anything in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_plane_verify.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/sample_board_editor.h"

namespace {

using tolva::program::SampleBoardEditor;
namespace sb = sample_board;

// The live planes of the copper levels (the board-area fill that the IDF
// output reads lies on a level of its own).
std::vector<DataPH*> LivePlanes() {
  std::vector<DataPH*> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
    if (!(p->status & kPlanePageDeleted) && dam_Get_key_of_DataPH(p, 1) != sb::kBoardAreaLevel) out.push_back(p);
  return out;
}

std::string Log(const char* name) {
  std::ifstream in(plat::NativePath(DrcPlane_LogPath(name)), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return plat::FromSjis(s.str());
}

struct ProgramSampleAutoVoid : SampleBoardEditor {};

TEST_F(ProgramSampleAutoVoid, TheVoidedGroundPlaneStaysOnItsLevelAndPassesTheFillAndHatchChecks) {
  TLV_SetActiveLevel(TLV_Get_TlvClass(), 1);
  ASSERT_EQ(LivePlanes().size(), 1u);
  ASSERT_EQ(dam_Get_key_of_DataPH(LivePlanes()[0], 1), sb::kPlaneLevel);
  ASSERT_TRUE(editor->MenuId(40238));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  QString source, output;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "307") return;
    poll->stop();
    poll->deleteLater();
    source = d->findChild<QLabel*>("1769")->text();
    output = d->findChild<QLabel*>("1705")->text();
    d->findChild<QPushButton*>("1")->click();  // 実行
  });
  poll->start(20);
  const int32_t y = (sb::kPlaneOutline.y0 + sb::kPlaneOutline.y1) / 2;
  editor->Click(editor->Pixel(sb::kPlaneOutline.x0, y));  // the plane's left side
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] {
    const auto live = LivePlanes();
    return !live.empty() && !(live[0]->status & 0x6000u) && live[0]->cnt > 20;
  }));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(source.contains("BOTTOM")) << source.toStdString();
  EXPECT_EQ(output, source);
  for (DataPH* p : LivePlanes()) EXPECT_EQ(dam_Get_key_of_DataPH(p, 1), sb::kPlaneLevel);

  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  int32_t findings = 0;
  EXPECT_EQ(DrcPlane_FillCheck(ctx, editor->View(), nullptr, &findings), 0) << Log(kDrcFillLogName);
  // Hatch strokes run beside the round void round the via: overlapping its
  // edge stroke is not a fault, only a centre line that crosses it.
  EXPECT_EQ(DrcPlane_HatchCheck(ctx, editor->View(), nullptr, &findings), 0) << Log(kDrcHatchLogName);
  DDM_Close(ctx);
  editor->Click(editor->Pixel(0, 0), true, true);  // finish
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace
