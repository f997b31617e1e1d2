// The mirror copy in the running program: chosen from the menu, the board's
// diagonal boxed, the axis clicked in the view and confirmed; the mirrored
// line read back from the design and seen on the view.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <vector>

#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_mark.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/program/centred_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

struct Seg {
  int16_t level;
  int32_t x1, y1, x2, y2;
  bool operator==(const Seg&) const = default;
};

std::vector<Seg> LiveLines() {
  std::vector<Seg> out;
  ForEachLive<FigLineKind>([&](int16_t level, const QNFigRec& r) {
    out.push_back({level, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2});
  });
  return out;
}

TEST(ProgramMirrorCopy, TheDiagonalMirroredAboutAVerticalAxisFromTheMenu) {
  ASSERT_TRUE(MakeCentredBoard());
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  // Figure lines only, by box.
  PanelRecord* p = PANEL_Record(MAIN_GetState(), 90);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout& l = *SelPanelLayoutOf(390);
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, l.kinds + k, k == kSelLine);
  edit_panel::Set(p, l.mode, kSelBox);
  const std::vector<Seg> before = LiveLines();
  editor.Settle();
  const QImage shown = editor.ViewImage();

  ASSERT_TRUE(editor.MenuId(40439));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));
  editor.Click(editor.Pixel(4 * kMm, 4 * kMm));
  editor.Click(editor.Pixel(26 * kMm, 16 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));  // the first axis point
  editor.Click(editor.Pixel(30 * kMm, 5 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));  // the second
  editor.Click(editor.Pixel(31 * kMm, 25 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_BOX));   // selecting again

  std::vector<Seg> after = LiveLines();
  ASSERT_EQ(after.size(), before.size() + 1);
  const Seg copy = after.back();
  EXPECT_EQ(copy, (Seg{2, 55 * kMm, kDiagY1, 35 * kMm, kDiagY2}));
  editor.Settle();
  EXPECT_GT(DifferentPixels(shown, editor.ViewImage()), 0) << "the copy is shown";
  editor.Click(editor.Pixel(30 * kMm, 30 * kMm), true, true);  // finish: the command ends
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
