// The copy-by-kind panel in the running program while the command holds its
// selection: the kind boxes and the chain radio are off, and a count typed in
// the copy-count box (which refreshes the panel) leaves them off.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/centred_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int kCopyKindPanel = 50;
constexpr const char* kKindBoxes[] = {"1605", "1606", "1607", "1608", "1609"};

TEST(ProgramCopyByKind, TheKindBoxesStayOffWhileTheCommandHoldsItsSelection) {
  ASSERT_TRUE(MakeCentredBoard());
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  PanelRecord* p = PANEL_Record(MAIN_GetState(), kCopyKindPanel);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout& l = *SelPanelLayoutOf(254);
  edit_panel::Set(p, l.kinds + kSelVia, 1);
  edit_panel::Set(p, l.kinds + kSelLine, 1);
  edit_panel::Set(p, l.mode, kSelBox);

  ASSERT_TRUE(editor.MenuId(40221));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  auto* panel = static_cast<QWidget*>(PANEL_ActiveWindow(MAIN_GetState()));
  ASSERT_NE(panel, nullptr);
  auto enabled = [&](const char* id) { return panel->findChild<QAbstractButton*>(id)->isEnabled(); };
  EXPECT_TRUE(enabled("1605")) << "free before the selection";

  editor.Click(editor.Pixel(kViaX - kMm / 2, kViaY - kMm / 2));
  editor.Click(editor.Pixel(kViaX + kMm / 2, kViaY + kMm / 2));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));  // the base point: the selection is held
  editor.Settle();
  for (const char* id : kKindBoxes) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_FALSE(enabled("1614")) << "chain";

  quillet::ScriptAnswer({{"2"}});  // two copies typed in the count box
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(panel->findChild<QLineEdit*>("1610"), &in);
  editor.Settle();
  quillet::ClearScript();
  for (const char* id : kKindBoxes) EXPECT_FALSE(enabled(id)) << id << " after the count box";
  EXPECT_FALSE(enabled("1614")) << "chain after the count box";

  editor.Click(editor.Pixel(kViaX, kViaY), true, true);  // finish
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(enabled("1605")) << "free again after the command";
}

}  // namespace
