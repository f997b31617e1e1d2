// The layout check itself: a sound template passes, and each kind of fault it
// is there to find is found.
#include "tests/dialogs/layout_check.h"

#include <gtest/gtest.h>

#include "dialogs/template_dialog.h"

namespace {

using zev::DlgControl;
using zev::DlgKind;
using zev::DlgTemplate;

// Texts by control: "OK" for buttons, a long text for id 77.
std::string TextOf(const DlgControl& c) {
  // Only id 77 gets a text too long for its control; the empty texts keep other controls from
  // raising width faults.
  if (c.id == 77) return "とても長いテキストが入ります";
  if (c.kind == DlgKind::GroupBox) return "枠";
  return c.id == 1 ? "OK" : "";
}

// controls is taken by value, so the array the template points into outlives the dialog.
std::vector<std::string> FaultsOf(std::vector<DlgControl> controls) {
  const DlgTemplate t{900, zev::kDlgFontPGothic, 9, 200, 100, 0, controls.data(), static_cast<int>(controls.size())};
  zev::TemplateDialog dlg(t, nullptr, Qt::Dialog, TextOf);
  return tolva::test::LayoutFaults(&dlg);
}

TEST(LayoutCheck, FindsClippedOverlappingAndCutControls) {
  const DlgControl ok{DlgKind::DefPushButton, 1, 0, 140, 80, 50, 14};
  // Spans 5 to 105 across and 5 to 65 down, fully enclosing the edit at 10 to 50 and 20 to 32.
  const DlgControl group{DlgKind::GroupBox, 10, 0, 5, 5, 100, 60};
  const DlgControl inGroup{DlgKind::Edit, 11, 0, 10, 20, 40, 12};
  EXPECT_TRUE(FaultsOf({ok, group, inGroup}).empty()) << "a group box frames what lies inside it";

  struct Case {
    const char* what;
    DlgControl extra;
    const char* fault;
  };
  // Each extra breaks one rule: 170 + 50 passes the width of 200; 150 to 190 lies over OK; 90 to
  // 130 crosses the group's edge at 105; the long text gets a width of 30.
  const Case cases[] = {
      {"past the right edge", {DlgKind::PushButton, 2, 0, 170, 30, 50, 14}, "clipped"},
      {"over OK", {DlgKind::PushButton, 3, 0, 150, 85, 40, 14}, "overlaps"},
      {"half over the group box", {DlgKind::Edit, 4, 0, 90, 30, 40, 12}, "overlaps"},
      {"text wider than the control", {DlgKind::PushButton, 77, 0, 120, 30, 30, 14}, "needs"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults = FaultsOf({ok, group, inGroup, c.extra});
    ASSERT_FALSE(faults.empty()) << c.what;
    // Looks at the first fault only, so an extra must not cause a different fault ahead of its
    // own.
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
  }
  // The same rectangle as the "over OK" case, so only the hidden flag explains the empty result.
  DlgControl hidden{DlgKind::PushButton, 5, 0, 150, 85, 40, 14};
  hidden.hidden = true;
  EXPECT_TRUE(FaultsOf({ok, hidden}).empty()) << "hidden controls are not checked";
}

}  // namespace
