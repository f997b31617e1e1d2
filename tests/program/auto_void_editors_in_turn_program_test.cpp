// Two editors in turn in one process: the first ends while its automatic
// void waits, and the second's automatic void then runs to its end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace tolva::program;
namespace sb = sample_board;

bool GroundVoided() {
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
    if (!(p->status & 0x6000u) && dam_Get_key_of_DataPH(p, 1) == sb::kPlaneLevel && p->cnt > 20) return true;
  return false;
}

std::unique_ptr<Editor> OnTheSample() {
  auto editor = std::make_unique<Editor>();
  if (editor->Started() && editor->OpenDesign(plat::ProgramFolder() + sb::kFileName)) return editor;
  return nullptr;
}

// The automatic void started; with click, the plane picked and its panel run.
bool StartVoid(Editor& editor, bool pick) {
  TLV_SetActiveLevel(TLV_Get_TlvClass(), 1);
  if (!pick) return editor.MenuId(40238) && editor.WaitRequest(DIN_REQ_POINT);
  if (!StartAutoVoid(editor)) return false;
  return tolva::test::PumpEventsUntil(GroundVoided, 30000) && editor.WaitRequest(DIN_REQ_POINT, 30000);
}

// The first editor ends while its void waits for a plane: before any pick,
// and while it holds a void for taking back.
TEST(ProgramAutoVoidInTurn, AnEditorEndedWhileItsVoidWaitsLeavesTheNextOnesVoidWorking) {
  for (bool firstVoids : {false, true}) {
    SCOPED_TRACE(firstVoids ? "the first editor voided the plane" : "the first editor picked nothing");
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    {
      std::unique_ptr<Editor> first = OnTheSample();
      ASSERT_NE(first, nullptr);
      ASSERT_TRUE(StartVoid(*first, firstVoids));
    }
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    std::unique_ptr<Editor> second = OnTheSample();
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(GroundVoided());
    EXPECT_TRUE(StartVoid(*second, true)) << "the second editor's void did not finish";
    second->Click(second->Pixel(0, 0), true, true);  // finish
    EXPECT_TRUE(second->WaitIdle());
  }
}

}  // namespace
