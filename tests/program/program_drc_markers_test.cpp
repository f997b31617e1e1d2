// The check's error marks in the running program: "DRC設定" from the menu,
// "DRC実行" in the real options dialog and OK in the confirmation, on a board
// with two traces of two nets too close together. The marks of the finding
// are figures on the error level and the view shows them; the next run,
// with the rule relaxed so that nothing is found, takes them away again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "dialogs/options/drc_options_model.h"
#include "editor/drc/drc_confirm_dialog.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/core/editops/rt_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;
constexpr int16_t kErrorLevel = 3;

bool BuildBoard(DDMContext* ctx) {
  rt_board::Board b{ctx};
  b.Build();
  b.Rule(1).kind = 1;
  b.SetLevel(kErrorLevel, 0, 1, false);  // a figure level the check does not check: where marks go
  // Marks in a colour of their own, over the traces they name.
  b.Levels()[1].colour = 1;
  b.Levels()[kErrorLevel].colour = 4;
  for (int32_t net : {3, 4}) {
    const std::string name = "N" + std::to_string(net);
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, name.c_str(), "", 0));
  }
  // 0.05 mm of copper between the traces under a 0.1 mm rule.
  const int32_t gap = rt_board::kLineWidth + 5000;
  b.AddString(3, 1, {{10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}});
  b.AddString(4, 1, {{10 * kMm, 10 * kMm + gap}, {20 * kMm, 10 * kMm + gap}});
  DRCParam* param = b.Param();
  param->flags = kDrcRoutingParts | kDrcCommonLevel;
  param->commonErrorLevel = param->netCompareErrorLevel = kErrorLevel;
  param->errorLine = 1;
  param->errorMax = 1000;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ENV_SetCenter(env, FmtXY{15 * kMm, 10 * kMm});
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "marks");
  ENV_SetPCBpathfile(env, &design);
  return true;
}

// Live marks on the error level.
int Marks() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  int n = 0;
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, kErrorLevel); page;
       page = dam_NextPage(page, kKindFigLines, 1, kErrorLevel)) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0; i < FigPageRecordCount(page, sizeof(QNFigRec)); ++i)
      if (!FigIsDeleted(recs[i]) && (recs[i].status & 0x80000u)) ++n;
  }
  DDM_Close(ctx);
  return n;
}

struct ProgramDrcMarkers : testing::Test {
  std::unique_ptr<Editor> editor;

  void TearDown() override { editor.reset(); }

  // The command from the menu, "DRC実行" in the options and OK in the
  // confirmation; no result list afterwards.
  void RunFromTheOptions() {
    std::vector<int> seen;
    QWidget* last = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d == last) return;
      last = d;
      const int id = d->objectName().toInt();
      seen.push_back(id);
      const int button = id == zev::kDrcDialogId ? zev::kDrcRun : id == kDrcConfirmTemplate ? plat::IDOK : 0;
      if (auto* b = button ? d->findChild<QAbstractButton*>(QString::number(button)) : nullptr) b->click();

    });
    poll.start(10);
    MsgBoxScript::AllowAll(plat::IDOK);
    ASSERT_TRUE(editor->MenuId(40246));
    ASSERT_TRUE(editor->WaitIdle(60000));
    poll.stop();
    ASSERT_GE(seen.size(), 1u);
    EXPECT_EQ(seen[0], zev::kDrcDialogId);
    editor->Settle();
  }
};

TEST_F(ProgramDrcMarkers, TheMarksOfAFindingAreDrawnOnTheErrorLevelAndTheNextRunClearsThem) {
  ASSERT_TRUE(MakeWorkFile(&BuildBoard));
  editor = std::make_unique<Editor>();
  ASSERT_TRUE(editor->Started());
  editor->Settle();
  const QImage before = editor->ViewImage();

  RunFromTheOptions();
  EXPECT_EQ(Marks(), 2) << "one mark for each trace of the finding";

  const QImage marked = editor->ViewImage();
  EXPECT_GT(DifferentPixels(before, marked), 50) << "the marks are drawn where the traces are";
  EXPECT_EQ(DifferentPixels(marked, editor->DrawnDesign()), 0) << "the view shows the design as it now is";

  // Relax the rule: the next run finds nothing and takes the marks away.
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    rt_board::Board b{ctx};
    b.SetClearance(1, 32, 32, 1000);
    DDM_Close(ctx);
  }
  RunFromTheOptions();
  EXPECT_EQ(Marks(), 0);
  EXPECT_EQ(DifferentPixels(before, editor->ViewImage()), 0) << "the view is as it was before the first run";
}

}  // namespace
