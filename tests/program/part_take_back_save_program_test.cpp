// A part taken back in the placement command and the design saved: the
// reopened design has every other part, the design's first one included
// (the reset of a taken-back part's marks at the save once deleted the part
// of key 0 in its place).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "editor/common/part_lookup.h"
#include "editor/parts/part_pick_one.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;
namespace fs = std::filesystem;
constexpr int32_t kMm = sample_board::kUnitsPerMm;

DataPH* PartNamed(const char* assign) {
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (std::strcmp(PdpSymRecord(p)->assignName, assign) == 0 && !(PdpSymRecord(p)->head & kPdpDeleted)) return p;
  return nullptr;
}

// The view's pixels of the part's box as the core draws the design.
QImage DrawnPart(Editor& editor, const char* assign) {
  DataPH* part = PartNamed(assign);
  if (!part) return {};
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  const MinMaxRect box = PdpSymEditRect(ctx, part);
  DDM_Close(ctx);
  const QRect at = QRect(editor.Pixel(box.minx, box.maxy), editor.Pixel(box.maxx, box.miny)).normalized();
  return editor.DrawnDesign().copy(at);
}

TEST(ProgramPartTakeBackSave, TheOtherPartsAreAllThereWhenTheSavedDesignIsOpenedAgain) {
  const std::string design = tolva::test::TempDir() + "s.tpw";
  fs::copy_file(plat::ProgramFolder() + sample_board::kFileName, design);
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(design));
  editor.Settle();
  const QImage first = DrawnPart(editor, "U1");
  ASSERT_FALSE(first.isNull());

  // 部品配置 from the shipped part table: its 6-pin row, "U9" placed,
  // "U10" placed, Esc in the next name box and a click (yes) take U10 back,
  // Shift with a right click ends the placing, the name box is closed and
  // the table cancelled.
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(plat::ProgramFolder() + "parts/sample.plb"));
  int tables = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "166" || !d->isVisible()) return;
    if (tables++ == 0) {
      auto* list = d->findChild<QListWidget*>("1116");
      const auto rows = list->findItems(QStringLiteral("SHP6"), Qt::MatchStartsWith);
      if (!rows.isEmpty()) list->setCurrentItem(rows.front());
      d->findChild<QPushButton*>("1")->click();
    } else {
      d->findChild<QPushButton*>("2")->click();
    }
  });
  poll.start(10);
  quillet::ScriptAnswer({{"U9"}});
  quillet::ScriptAnswer({{"U10"}});
  quillet::ScriptAnswer({{}, quillet::kIdEsc});
  quillet::ScriptAnswer({{}, quillet::kIdClose});
  ASSERT_TRUE(editor.Menu("部品配置"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(40 * kMm, 8 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 25 * kMm));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));  // オペレーションバックしますか？
  editor.Click(editor.Pixel(30 * kMm, 2 * kMm));   // yes
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(editor.Pixel(30 * kMm, 2 * kMm), true, true);
  ASSERT_TRUE(editor.WaitIdle());
  poll.stop();
  quillet::ClearScript();
  EXPECT_EQ(tables, 2);
  ASSERT_NE(PartNamed("U9"), nullptr);
  EXPECT_EQ(PartNamed("U10"), nullptr);

  MsgBoxScript::Expect("上書き保存しますか？", plat::IDOK);
  ASSERT_TRUE(editor.Menu("ＰＣＢ上書き登録"));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.OpenDesign(design));
  editor.Settle();
  for (const char* assign : {"U1", "R1", "J1", "C1", "U9"}) EXPECT_NE(PartNamed(assign), nullptr) << assign;
  EXPECT_EQ(PartNamed("U10"), nullptr);
  EXPECT_EQ(DifferentPixels(DrawnPart(editor, "U1"), first), 0) << "the design's first part is drawn as before";
}

}  // namespace
