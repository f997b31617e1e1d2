// The import panel's procedure on its record and the error display's lines
// and extent.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QListWidget>
#include <QWidget>

#include <map>
#include <string>

#include "editor/exchange/spin_error_dialog.h"
#include "editor/exchange/spin_error_dialog_model.h"
#include "editor/exchange/spin_panel_model.h"
#include "editor/exchange/spin_panel_window.h"
#include "editor/shell/panel_proc.h"
#include "platform/paths.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Controls held in memory: only check marks are kept, and the other calls do nothing or return
// empty values, so the procedure runs without a window.
struct Controls : PanelControls {
  std::map<int, bool> checks;
  void SetText(int, const std::string&) override {}
  void SetCheck(int id, bool on) override { checks[id] = on; }
  // An id never set reads as unchecked, and asking does not add it to the map.
  bool Checked(int id) const override { return checks.count(id) && checks.at(id); }
  void Enable(int, bool) override {}
  void SetList(int, const std::vector<std::string>&, const std::vector<bool>&) override {}
  std::vector<bool> ListSelection(int) const override { return {}; }
  void FocusTo(int) override {}
  plat::Hwnd Window() override { return nullptr; }
};

// The procedure and SpinPanel_Settings work on the same record, so each command sent through the
// controls is checked by what it left in that record.
TEST(SpinPanel, TheRadioButtonsSetTheMappingAndTheBoxShowsTheFlagAtEveryShowing) {
  SpinPanelWindow_Register();
  const PanelWindowDef* def = PANEL_WindowOf(kSpinPanelTemplate);
  ASSERT_NE(def, nullptr);
  PanelRecord rec{};
  rec.words[1] = 1;
  auto proc = def->make(kSpinPanelNo, &rec);
  Controls c;
  proc->Create(c);
  EXPECT_EQ(SpinPanel_Settings(&rec).readProtected, 0);
  EXPECT_TRUE(c.checks[kSpinLayerButton]);
  proc->Command(c, kSpinDbConvButton, kPanelClicked);
  EXPECT_EQ(SpinPanel_Settings(&rec).mapping, 1);
  proc->Command(c, kSpinLayerButton, kPanelSelChanged);  // not a click: nothing
  EXPECT_EQ(SpinPanel_Settings(&rec).mapping, 1);
  proc->Command(c, kSpinLayerButton, kPanelClicked);
  EXPECT_EQ(SpinPanel_Settings(&rec).mapping, 0);
  // The flag starts at 0, so three clicks make it true, false and true again.
  for (bool expected : {true, false, true}) {
    proc->Command(c, kSpinReadProtect, kPanelClicked);
    // Puts the wrong mark in the box first, so the check passes only if Shown writes the flag's
    // state itself.
    c.checks[kSpinReadProtect] = !expected;
    proc->Shown(c, true);
    EXPECT_EQ(c.checks[kSpinReadProtect], expected);
  }
}

// Every call overwrites the same file in the test folder and returns its path in Windows form, as
// the loader and the dialog take it.
std::string Write(const std::string& bytes) {
  tolva::test::WriteFileBytes(tolva::test::TempDir() + "SpIn.sum", bytes);
  return plat::WindowsPath(tolva::test::TempDir() + "SpIn.sum");
}

TEST(SpinErrorDisplay, LinesWithoutLineEndsAndTheExtentOfTheLongest) {
  std::string text;
  // 299 numbered lines and the long one make 300; the tail without a line feed is expected to be
  // left out, so the long line is last, at index 299.
  for (int i = 0; i < 299; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += std::string(200, 'x') + "\r\n";
  text += "no line feed";
  SpinErrorList list;
  EXPECT_EQ(SpinErrorList_Load(nullptr, Write(text).c_str(), &list), 1);
  ASSERT_EQ(list.lines.size(), 300u);
  EXPECT_EQ(list.lines[0], "line 0");
  EXPECT_EQ(list.lines[299], std::string(200, 'x'));
  // The longest line has 200 characters, at 7 each 1400.
  EXPECT_EQ(list.Extent(7), 1400);
  // The window shows the same lines and extent.
  auto* w = static_cast<QWidget*>(SpinErrorDlg_Create(nullptr, Write(text).c_str()));
  auto* box = w->findChild<QListWidget*>("1451");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 300);
  // The width comes from the box's own font, so the expected extent holds whatever font the
  // machine provides.
  EXPECT_EQ(box->property("horizontalExtent").toInt(), 200 * QFontMetrics(box->font()).averageCharWidth());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("ｽﾍﾟｸﾄﾗｲﾝ ｴﾗｰ表示"));
  w->close();
}

TEST(SpinErrorDisplay, AFileThatCannotBeOpenedShowsItsMessage) {
  // Set before the load because the message comes up during that call; the count below then proves
  // it was shown exactly once.
  MsgBoxScript::Expect("ファイルがオープンできません。");
  SpinErrorList list;
  EXPECT_EQ(SpinErrorList_Load(nullptr, plat::WindowsPath(tolva::test::TempDir() + "none.sum").c_str(), &list), 0);
  EXPECT_TRUE(list.lines.empty());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＤＲＣエラー");
}

}  // namespace
