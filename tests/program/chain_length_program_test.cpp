// The chain length in the running program: chosen from the menu, the start
// and end lines picked in the view, the length and net name read from the
// panel the command shows, the chain's marks read back from the design.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/nets/sig_string.h"
#include "tests/program/nets_program_board.h"

namespace {

using namespace tolva::program;
using route_program::kMm;
using route_program::kNetNo;

// Net 5 "N": one string of three 10 mm segments along y = 10 mm on level 1,
// and a lone 10 mm string above it on the same net.
bool Board(DDMContext* ctx) {
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{15 * kMm, 15 * kMm});
  return nets_program::SignalLevelsAndNet(ctx) && nets_program::AddString(ctx, {{0, 10}, {10, 10}, {20, 10}, {30, 10}}) &&
         nets_program::AddString(ctx, {{0, 30}, {10, 30}});
}

// The shown panel's field of that id.
std::string ShownField(Editor& editor, const char* id) {
  for (QLineEdit* e : editor.MainWindow()->findChildren<QLineEdit*>(id))
    if (e->isVisible()) return e->text().toStdString();
  return "(none shown)";
}

// How many segments of the net carry the shown chain's mark.
int MarkedSegments() {
  int marked = 0;
  nets_program::ForEachNetString([&](SigStringData* s) {
    for (int32_t p = 0; p + 1 < s->used; ++p) marked += (SigStringPoint(s, p)->marks & kSigPtMarkInUse) ? 1 : 0;
  });
  return marked;
}

TEST(ProgramChainLength, TheChainBetweenTwoPickedLinesIsMeasuredAndMarked) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(nets_program::StartFromMenu(editor, 40449));
  editor.Click(editor.Pixel(5 * kMm, 10 * kMm));  // the first segment
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Settle();
  EXPECT_EQ(ShownField(editor, "1383"), "N");
  editor.Click(editor.Pixel(25 * kMm, 10 * kMm));  // the third
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Settle();
  EXPECT_EQ(ShownField(editor, "1382"), "  30.0000");
  EXPECT_EQ(MarkedSegments(), 3) << "the start line and the chain after it";

  editor.Click(editor.Pixel(15 * kMm, 20 * kMm), true);  // the right button ends it
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(MarkedSegments(), 0);
}

}  // namespace
