// The check options' window in the running program: "DRC設定" from the menu
// opens dialog 158 over the command's copies; what the user changes there
// (a check box, the tolerances of the nested dialog 178) reaches the design
// after "閉じる", and nothing does after a confirmed "ｷｬﾝｾﾙ".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <functional>

#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/drc_options_model.h"
#include "dialogs/options/limit_model.h"
#include "dialogs/tables/zev_message.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "tests/core/editops/rt_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Only the routing parts check is on, so the cross flag starts clear and one click on its box is a
// visible change.
bool BuildBoard(DDMContext* ctx) {
  rt_board::Board b{ctx};
  b.Build();
  b.Rule(1).kind = 1;
  b.Param()->flags = kDrcRoutingParts;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(env, &design);
  return true;
}

// Opens the work store for itself and copies the record out by value before closing it, so the
// result stays valid after DDM_Close. The copy is all zeros when the store or the record can't be
// opened.
DRCParam PageCopy() {
  DRCParam out{};
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (const DRCParam* p = ctx ? DDM_Open_DRCParam(ctx) : nullptr) out = *p;
  if (ctx) DDM_Close(ctx);
  return out;
}

struct ProgramDrcOptions : testing::Test {
  std::unique_ptr<Editor> editor;

  void TearDown() override {
    // The editor goes first, then any scripted answer a failed test left unused, so that the next
    // test starts without it.
    editor.reset();
    quillet::ClearScript();
  }
  void Start() {
    ASSERT_TRUE(MakeWorkFile(&BuildBoard));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    editor->Settle();
  }
  // Runs the command; 'act' plays each modal window that opens (by its
  // template id) and must end it.
  void RunWith(const std::function<void(int id, QWidget* dlg)>& act) {
    // The timer ticks every 10 ms while a window stays open; remembering the last one hands it to
    // 'act' once, not at each tick.
    QWidget* last = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d == last) return;
      last = d;
      act(d->objectName().toInt(), d);
    });
    poll.start(10);
    ASSERT_TRUE(editor->MenuId(40246));
    ASSERT_TRUE(editor->WaitIdle(60000));
    poll.stop();
  }
  static void Click(QWidget* dlg, int id) {
    auto* b = dlg->findChild<QAbstractButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
    // A failed assertion leaves only Click; the calling script goes on with its next line.
    ASSERT_NE(b, nullptr) << id;
    b->click();
  }
};

TEST_F(ProgramDrcOptions, WhatTheUserSetsReachesTheDesignAfterClose) {
  Start();
  std::vector<int> seen;
  RunWith([&](int id, QWidget* d) {
    seen.push_back(id);
    ASSERT_EQ(id, zev::kDrcDialogId);
    EXPECT_EQ(d->windowTitle().toStdString(), "ZU-VOREV DRC");
    Click(d, zev::kDrcCrossBox);
    // The tolerances open from the options and end before them.
    QTimer::singleShot(0, [&seen] {
      QWidget* lim = QApplication::activeModalWidget();
      ASSERT_NE(lim, nullptr);
      seen.push_back(lim->objectName().toInt());
      // The answer is queued before the field gets the focus, and the event rounds below let it be
      // taken in before the button spreads it to all the tolerances.
      quillet::ScriptAnswer({{"0.1"}});
      QApplication::setActiveWindow(lim);
      lim->findChild<QWidget*>(QString::number(zev::kLimitAllField))->setFocus(Qt::MouseFocusReason);
      QApplication::processEvents();
      QApplication::processEvents();
      Click(lim, zev::kLimitAllButton);
      Click(lim, 1);
    });
    // Click returns only after the tolerances dialog has ended, so the script for that dialog had
    // to be queued above; its zero timer fires while this call is still waiting.
    Click(d, zev::kDrcTolerances);
    Click(d, zev::kDrcClose);
  });
  // Also catches a window that never opened, since the checks inside the scripts would then not
  // run at all.
  EXPECT_EQ(seen, (std::vector<int>{zev::kDrcDialogId, zev::kLimitDialogId}));
  const DRCParam page = PageCopy();
  EXPECT_TRUE(page.flags & kDrcCross);
  // The bound is the number of tolerances, not the button id of the same name in zev. The 0.1
  // typed once is 0.1 mm, at 100000 units per mm 10000 in each entry.
  for (int i = 0; i < kDrcTolerances; ++i) EXPECT_EQ(page.tolerance[i], 10000) << i;
}

TEST_F(ProgramDrcOptions, ACancelledDialogLeavesTheDesignAsItWas) {
  Start();
  const DRCParam before = PageCopy();
  MsgBoxScript::Expect(zev::ZevMessageText(zev::kMsgDiscardChanges), plat::IDYES);
  RunWith([&](int id, QWidget* d) {
    ASSERT_EQ(id, zev::kDrcDialogId);
    // Changes something first, so that the cancel has an edit to discard and asks the question
    // expected above.
    Click(d, zev::kDrcCrossBox);
    Click(d, zev::kDrcCancel);
  });
  const DRCParam after = PageCopy();
  EXPECT_EQ(after.flags, before.flags);
  EXPECT_EQ(after.entryCount, before.entryCount);
}

}  // namespace
