// The parts lists reached from the menus in the running program: the
// parameter dialog chosen by clicks, the save dialog and the file written;
// the placed-parts list with its pick going to the clipboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "editor/parts/placed_parts_list.h"
#include "platform/clipboard.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

// Puts three resistors on the fixture board and checks what two list dialogs make of them: a text
// file in one test, a clipboard entry in the other. The parts are written straight into symbol
// pages before the editor starts, together with the column settings that both lists use. Each test
// sets up its scripts or hooks first, then a timer works the modal dialog by the number names of
// its buttons while the test waits for the outcome.
void Part(const char* assign, int32_t x, int32_t y, uint32_t mirror) {
  SymbolRec* s = PdpRecords<SymbolRec>(PDP_AllocNewDataArea_Sym());
  std::strcpy(s->assignName, assign);
  std::strcpy(s->partName, "RES");
  s->x = x, s->y = y, s->side = 1536, s->placement = mirror;
  s->shapeKey = -1;
}

bool Board(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  DataPH* c = PDP_Get_PdpClass();
  if (!c) return false;
  PdpClass* cls = PdpRecords<PdpClass>(c);
  // Both literals fill the whole eight-byte field, the closing zero of the string included, so no
  // older column letters stay behind.
  std::memcpy(cls->placedListColumns, "A\0\0\0\0\0\0", 8);
  std::memcpy(cls->partListColumns, "AZ\0\0\0\0\0", 8);
  cls->sortOrder = 0;
  // R10 is made before R2 and would also lead in a plain text comparison, so a list that starts
  // with R2 has really been reordered. 25 * kMm / 2 gives 12.5 mm.
  Part("R10", 25 * kMm / 2, -3 * kMm, 0);
  Part("R2", kMm, kMm, 0);
  Part("R5", kMm, kMm, 1);  // solder side
  return true;
}

TEST(ProgramPartList, TheMenuWritesTheComponentSideListSortedAsChosen) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  const std::string path = plat::WindowsPath(tolva::test::TempDir()) + "out.cmt";
  MsgBoxScript::Clear();
  // The answers are queued in the order the command asks for them: the notice, the file name, then
  // the message that the file is written.
  MsgBoxScript::Expect("”部” の部品のみ出力します");
  FileDialogScript::Answer(path);
  MsgBoxScript::Expect("ファイルを出力しました");
  bool chosen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (chosen || !d || d->windowTitle() != QStringLiteral("部品リストパラメータ")) return;
    // Set before the clicks, since the last one can lead to further dialogs during which the timer
    // goes on firing.
    chosen = true;
    for (int id : {1212, 1216, 1}) d->findChild<QAbstractButton*>(QString::number(id))->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor.Menu("部品リスト"));
  // The second message reports the written file, so reading it earlier could find it missing or
  // incomplete.
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return MsgBoxScript::Shown().size() >= 2; }));
  poll.stop();
  ASSERT_TRUE(chosen);
  std::ifstream in(tolva::test::TempDir() + "out.cmt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // R5 is absent because its placement is 1. The stream is opened as binary so that the line ends
  // are compared as written.
  EXPECT_EQ(text.str(), "R2                 :    1.0000 :    1.0000\r\n"
                        "R10                :   12.5000 :   -3.0000\r\n");
  EXPECT_TRUE(editor.WaitIdle());
}

}  // namespace

namespace {

TEST(ProgramPartList, ThePlacedPartsListPutsThePickedAssignNameOnTheClipboard) {
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  std::vector<std::string> clipboard;
  plat::ClipboardHooks hooks;
  hooks.set = [&](const std::string& t) { clipboard.push_back(t); };
  plat::SetClipboardHooks(hooks);
  // Empties the list's remembered state, so that the dialog does not depend on an earlier test.
  PlacedParts_Memory() = {};
  bool picked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (picked || !d || d->windowTitle() != QStringLiteral("配置部品リスト")) return;
    picked = true;
    d->findChild<QAbstractButton*>("1043")->click();  // 全表示: by assign name
    auto* list = d->findChild<QListWidget*>("1758");
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().startsWith(QStringLiteral("R10 "))) list->setCurrentRow(i);
    d->findChild<QAbstractButton*>("1")->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor.Menu("ｼﾝﾎﾞﾙﾘｽﾄ選択"));
  // EXPECT lets the test go on after a timeout, so the hook, which refers to the local vector, is
  // still removed below.
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return !clipboard.empty(); }));
  poll.stop();
  plat::SetClipboardHooks({});
  EXPECT_EQ(clipboard, std::vector<std::string>{"R10"});
  EXPECT_TRUE(editor.WaitIdle());
}

}  // namespace
