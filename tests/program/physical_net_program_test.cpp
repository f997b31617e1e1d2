// The physical net display in the running program: chosen from the menu,
// the net picked by name in the real net-name dialog from the panel's
// button, the question about the logical net answered, the other physical
// nets' data flagged away in the design, and all of it taken down at the
// finish.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/nets/sig_string.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/program/net_name_choice.h"
#include "tests/program/nets_program_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;
using tolva::test::MsgBoxScript;
constexpr uint16_t kOutside = 0x2;  // string point mark of data flagged away

// Net 5 "N" on the checked level 1: a string of physical net 5 along y =
// 10 mm and one of physical net 7 (which no net carries) along y = 20 mm.
bool Board(DDMContext* ctx) {
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{15 * kMm, 15 * kMm});
  return nets_program::SignalLevelsAndNet(ctx) && nets_program::AddString(ctx, {{10, 10}, {20, 10}}, 1, 5) &&
         nets_program::AddString(ctx, {{10, 20}, {20, 20}}, 1, 7);
}

// The outside marks of the two strings, by physical net.
std::vector<bool> Outside() {
  std::vector<bool> out(2);
  nets_program::ForEachNetString(
      [&](SigStringData* s) { out[s->physNet == 5 ? 0 : 1] = (SigStringPoint(s, 0)->marks & kOutside) != 0; });
  return out;
}

TEST(ProgramPhysicalNet, TheNetChosenInThePanelIsShownAloneUntilTheFinish) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(nets_program::StartFromMenu(editor, 40344));
  editor.Settle();
  auto* panel = static_cast<QWidget*>(PANEL_ActiveWindow(MAIN_GetState()));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->objectName(), "306");

  MsgBoxScript::Clear();
  MsgBoxScript::Expect("同じネット名の論理ネットを表示しますか？", plat::IDNO);
  int rows = 0;
  ChooseNetWhenAsked(&rows, "N");
  panel->findChild<QAbstractButton*>("1730")->click();
  editor.Settle();
  EXPECT_EQ(rows, 2) << "N and 7";
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(panel->findChild<QLineEdit*>("1729")->text().toStdString(), "N");
  EXPECT_EQ(Outside(), (std::vector<bool>{false, true}));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);

  editor.Click(editor.Pixel(15 * kMm, 15 * kMm), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Outside(), (std::vector<bool>{false, false}));
}

}  // namespace
