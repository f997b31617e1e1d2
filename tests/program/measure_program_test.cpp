// Distance and angle measuring in the running program: chosen from the menu,
// the points clicked in the view on the input grid, the result read back
// from the panel the command shows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <string>

#include "editor/edit/measure_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;

// The text of the shown panel's edit of that id.
std::string ShownField(Editor& editor, const char* id) {
  for (QLineEdit* e : editor.MainWindow()->findChildren<QLineEdit*>(id))
    if (e->isVisible()) return e->text().toStdString();
  return "(none shown)";
}

void SetGrid(int panel) {
  PanelRecord* p = PANEL_Record(MAIN_GetState(), panel);
  MeasurePanelRec r = MeasureRecordGet<MeasurePanelRec>(p);
  r.grid = 1;
  MeasureRecordPut(p, r);
}

TEST(ProgramMeasure, DistanceAndAngleFromTheMenuShowTheirResultInThePanel) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  int32_t cx = 0, cy = 0;
  editor.Design(editor.View()->rect().center(), &cx, &cy);
  cx = cx / kMm * kMm, cy = cy / kMm * kMm;

  SetGrid(23);
  ASSERT_TRUE(editor.MenuId(40122));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(ShownField(editor, "1382"), "   0.0000");
  editor.Click(editor.Pixel(cx, cy));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx + 3 * kMm, cy + 4 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_EQ(ShownField(editor, "1382"), "   5.0000");
  editor.Click(editor.Pixel(cx, cy), true);  // the right button ends it
  ASSERT_TRUE(editor.WaitIdle());

  SetGrid(24);
  ASSERT_TRUE(editor.MenuId(40236));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx + 5 * kMm, cy));  // start, east of the vertex
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx, cy));  // the vertex
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(cx, cy + 5 * kMm));  // end, north
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_EQ(ShownField(editor, "1378"), "  90.0000");
  editor.Click(editor.Pixel(cx, cy), true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
