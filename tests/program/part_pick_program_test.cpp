// The part searches in the running program: on the sample board, the delete
// command set to parts and single picks takes nothing beside the parts, takes
// the part whose pad is clicked and, answered yes, deletes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/sel_mark.h"
#include "editor/edit/sel_panel_model.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

// The heads of the placed parts whose first pin lies at the point.
std::vector<uint32_t> PartHeads() {
  std::vector<uint32_t> heads;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p)) heads.push_back(r->head);
  return heads;
}

int DeletedParts() {
  int n = 0;
  for (uint32_t h : PartHeads()) n += (h & kPdpDeleted) != 0;
  return n;
}

TEST(ProgramPartPick, AClickOnAPadTakesItsPartAndYesDeletesIt) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  ASSERT_EQ(PartHeads().size(), std::size(sample_board::kParts));
  // Closer in, where the part's lines and pads reach pixels past its outline.
  ASSERT_TRUE(editor.Button(117));
  ASSERT_TRUE(editor.WaitIdle());
  PanelRecord* p = PANEL_Record(MAIN_GetState(), 52);
  ASSERT_NE(p, nullptr);
  const SelPanelLayout* layout = SelPanelLayoutOf(258);
  for (int k = 0; k < kSelKinds; ++k) edit_panel::Set(p, layout->kinds + k, k == kSelPart);
  edit_panel::Set(p, layout->mode, kSelSingle);
  edit_panel::Set(p, layout->add, 0);
  ASSERT_TRUE(editor.Menu("削除種類選択"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  // A part whose pins are on nets is refused after the yes: R1.
  const FmtXY netted = sample_board::PinPosition(sample_board::kParts[1], 0);
  editor.Click(editor.Pixel(netted.x, netted.y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  tolva::test::MsgBoxScript::Expect("信号線属性");
  editor.Click(editor.Pixel(netted.x, netted.y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(DeletedParts(), 0);
  const FmtXY pad = sample_board::PinPosition(sample_board::kParts[3], 1);  // C1's second pad
  // Beside every part: nothing is taken and the pick is asked again.
  editor.Click(editor.Pixel(pad.x, pad.y - 8 * sample_board::kUnitsPerMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(DeletedParts(), 0);
  editor.Click(editor.Pixel(pad.x, pad.y));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Click(editor.Pixel(pad.x, pad.y));  // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(DeletedParts(), 1);
  for (DataPH* pg = dam_NextPage(nullptr, kKindSymbol, 0, 0); pg; pg = dam_NextPage(pg, kKindSymbol, 0, 0)) {
    SymbolRec* r = PdpSymRecord(pg);
    ASSERT_NE(r, nullptr);
    if (r->head & kPdpDeleted) {
      EXPECT_EQ(r->x, sample_board::kParts[3].x) << "C1 is the one deleted";
    }
  }
  // Nothing of C1 stays on the view (its outline's top edge once did, past
  // the body the delete repainted): the view shows the design as it is now.
  editor.MouseMove(QPoint(-5, -5));
  editor.Settle();
  EXPECT_EQ(DifferentPixels(editor.ViewImage(), editor.DrawnDesign()), 0);
}

}  // namespace
