// The text searches in the running program: on the sample board, the delete
// command set to texts and single picks takes nothing beside the texts,
// takes the text clicked on and, answered yes, deletes it; the view then
// shows the design as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_mark.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

// The origins of the deleted texts.
std::vector<FmtXY> DeletedTexts() {
  std::vector<FmtXY> out;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
    if (t.status & kTextDeleted) out.push_back({t.x, t.y});
    return true;
  });
  return out;
}

TEST(ProgramTextPick, AClickOnATextTakesItAndYesDeletesIt) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  PanelRecord* p = PANEL_Record(MAIN_GetState(), 52);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout* layout = SelPanelLayoutOf(258);
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, layout->kinds + k, k == kSelText);
  edit_panel::Set(p, layout->mode, kSelSingle);
  edit_panel::Set(p, layout->add, 0);
  ASSERT_TRUE(editor.Menu("削除種類選択"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const sample_board::Text& text = sample_board::kTexts[0];  // "TOLVA SAMPLE"
  // Below the text's line: nothing is taken and the pick is asked again.
  editor.Click(editor.Pixel(text.x + text.height, text.y - 2 * text.height));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(DeletedTexts().empty());
  // On its first letter's stroke, half its height up its left side.
  const QPoint on = editor.Pixel(text.x, text.y + text.height / 2);
  editor.Click(on);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(on);  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const std::vector<FmtXY> deleted = DeletedTexts();
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].x, text.x);
  EXPECT_EQ(deleted[0].y, text.y);
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

}  // namespace
