// The element dialog frame: line texts, coordinates against the grid origin,
// the shared position, the guards, the change by line and its redraw order,
// on a small design with a figure line.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include <string>
#include <tuple>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/figures/figure_record.h"
#include "core/db/files/db_init.h"
#include "core/db/store/design_session.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_pages.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/info/elem_frame.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "platform/msgbox.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"

namespace {

// Labels are filled up to 14 bytes, two for each full-width character. ライン幅 has 8 bytes and gets
// three full-width blanks. ABC has 3, gets five of them to reach 13, and one plain blank makes 14.
// A label that is longer is neither cut nor padded.
TEST(ElemLine, LabelsPadToSevenFullWidthCharacters) {
  const struct {
    const char* label;
    const char* expected;
  } cases[] = {
      {"ライン番号", "ライン番号　　：　  3"},
      {"ライン幅", "ライン幅　　　：　  3"},
      {"定義ＶＩＡ番号", "定義ＶＩＡ番号：　  3"},
      {"ピン番号  ", "ピン番号  　　：　  3"},
      {"ABC", "ABC　　　　　 ：　  3"},  // an odd byte left over takes an ASCII blank
      {"長すぎるラベルです", "長すぎるラベルです：　  3"},
  };
  for (const auto& c : cases) EXPECT_EQ(ElemLine(c.label, ElemFormat("%3d", 3)), c.expected) << c.label;
  // 100000 units make a millimetre, so 150000 is 1.500. With four decimals -12.34567 is rounded to
  // -12.3457, not cut.
  EXPECT_EQ(ElemMm3(150000), "  1.500");
  EXPECT_EQ(ElemMm4(-1234567), "-12.3457");
}

// A dialog model over one figure line: line 0 the table number (no editor),
// line 1 the start x (editor), line 2 the end x, shown against the origin.
struct LineModel : ElemDlgModel {
  // Borrowed from the test, which must keep the record alive as long as the model.
  QNFigRec* rec;
  int16_t level;
  int32_t typed = 0;  // the value the "box" answers; 0 = cancelled
  int edits = 0;
  explicit LineModel(QNFigRec* r, int16_t l) : rec(r), level(l) {}
  // Built anew from the record and the current origin on each call, so a list refilled after an
  // edit shows the new value.
  std::vector<std::string> Lines() const override {
    const ElemOrigin o = ElemFrame_Origin();
    return {ElemLine("ライン番号", ElemFormat("%3d", rec->tableNo)), ElemLine("始点Ｘ", ElemCoord(rec->u.ends.x1, o.x)),
            ElemLine("始点Ｙ", ElemCoord(rec->u.ends.y1, o.y))};
  }
  bool HasEditor(int line) const override { return line == 1; }
  bool Guard(plat::Hwnd owner) override {
    // The level is asked first, and a locked one ends the check there, so a refusal shows one
    // message box and not two.
    return ElemFrame_LevelFree(owner, level) && ElemFrame_NetFree(owner, rec->lgNet);
  }
  bool Edit(int, plat::Hwnd) override {
    ++edits;
    if (!typed) return false;
    // The change is handed over as a function, because the old line has to be wiped while the
    // record still holds the old start x. Since typed uses 0 for cancel, a start x of 0 can't be
    // entered through this model.
    ElemFrame_RedrawChange(nullptr, rec, level, [this] { rec->u.ends.x1 = typed; });
    return true;
  }
};

struct ElemFrame : tolva::test::MemoryStore {
  MainWndState state{};
  MainWndState* before = nullptr;
  // A plain member and not a record in a page, so edits here change nothing in the store.
  QNFigRec rec{};
  std::vector<plat::MessageBoxCall> boxes;
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ENGENV_SetWorkStore(store);
    before = MAIN_GetState();
    MAIN_SetState(&state);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 1000000, 500000);  // (10 mm, 5 mm)
    rec.kind = 1;
    rec.tableNo = 4;
    rec.u.ends = {1200000, 500000, 3000000, 500000};
    // No net, so only the level can refuse a change until a test sets a net number.
    rec.lgNet = -1;
  }
  void TearDown() override {
    // The grid block is reached through the session, so the origin is put back before the store is
    // torn down.
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    tolva::test::RestoreScriptedHooks();
    ElemFrame_SetPainter({});
    MAIN_SetState(before);
    ENGENV_SetWorkStore(nullptr);
    MemoryStore::TearDown();
  }
};

TEST_F(ElemFrame, CoordinatesAreShownAgainstTheGridOrigin) {
  LineModel m(&rec, 1);
  const std::vector<std::string> lines = m.Lines();
  EXPECT_EQ(lines[1], "始点Ｘ　　　　：　 2.0000");
  EXPECT_EQ(lines[2], "始点Ｙ　　　　：　 0.0000");
  // The way back adds the origin again: 2.0 mm is 200000 units, and with 1000000 that gives
  // 1200000, the start x set in SetUp.
  EXPECT_EQ(ElemFrame_FromShownMm(2.0, ElemFrame_Origin().x), 1200000);
}

TEST_F(ElemFrame, ChangeRedrawsInWipeChangeDrawOrderAndRebuildsTheLine) {
  std::vector<std::tuple<int, bool, int32_t>> painted;  // mode, selected bit, start x
  // Notes the state at the moment of each call. Looking at the record after the change couldn't
  // show that the wipe still saw the old position.
  ElemFrame_SetPainter([&](const DataPH*, const QNFigRec* r, int16_t, int mode) {
    painted.emplace_back(mode, (r->status & 0x40000000u) != 0, r->u.ends.x1);
  });
  LineModel m(&rec, 1);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  m.typed = 1500000;
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  // First mode 0 with the selected bit set and the old x, then mode 1 with the bit cleared and the
  // new x. Drawing before the change, or wiping after it, would swap these values.
  EXPECT_EQ(painted, (std::vector<std::tuple<int, bool, int32_t>>{{0, true, 1200000}, {1, false, 1500000}}));
  EXPECT_EQ(rec.status & 0x40000000u, 0u);
  // 1500000 less the origin of 1000000 is 500000 units, shown as 5.0000.
  EXPECT_EQ(list.lines[1], "始点Ｘ　　　　：　 5.0000");
  EXPECT_EQ(list.selected, 1);
}

TEST_F(ElemFrame, LinesWithoutEditorAndCancelledBoxesChangeNothing) {
  LineModel m(&rec, 1);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  const std::vector<std::string> before = list.lines;
  m.typed = 1500000;
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 0, nullptr));  // no editor
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 7, nullptr));  // no such line
  EXPECT_EQ(m.edits, 0);
  m.typed = 0;
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 1, nullptr));  // cancelled
  EXPECT_EQ(list.lines, before);
  EXPECT_EQ(rec.u.ends.x1, 1200000);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ElemFrame, LockedLevelsAndNetsRefuseTheChangeLeavingListAndRecord) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  ASSERT_NE(levels, nullptr);
  // Level 1 is the level the model was given. The guard refuses before Edit, so edits stays 0
  // although a value is waiting.
  TLV_SetLevStatus(levels, 1, kLevStatusLock);
  LineModel m(&rec, 1);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  const std::vector<std::string> before = list.lines;
  m.typed = 1500000;
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "レベルはロックされています");
  EXPECT_EQ(boxes[0].caption, "変更できません");
  EXPECT_EQ(m.edits, 0);
  EXPECT_EQ(list.lines, before);
  EXPECT_EQ(rec.u.ends.x1, 1200000);
  // A locked logical net refuses as well.
  TLV_ClearLevStatus(levels, 1, kLevStatusLock);
  // Net 7 has to be created and added to the design before the lock can be set on the record
  // looked up by its number. The level is free again by now, so the second refusal can come only
  // from the net.
  auto* net = static_cast<NetGrpData*>(DDM_NetGrpCreate(ctx, 7, "LOCKED", "", 4));
  ASSERT_NE(net, nullptr);
  DDM_PCBInf_AddNetPage(ctx, net);
  DDM_GetNetGrpData(ctx, 7)->status |= kNetGrpLocked;
  rec.lgNet = 7;
  boxes.clear();
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "このネットはロックされています");
  EXPECT_EQ(boxes[0].caption, "変更できません");
  EXPECT_EQ(list.lines, before);
  EXPECT_EQ(rec.u.ends.x1, 1200000);
  // A signal element's change dialog says so in its caption.
  EXPECT_EQ(ElemFrame_SignalCaption("信号線変更", 7), "信号線変更 ：このネットはロックされています");
  EXPECT_EQ(ElemFrame_SignalCaption("信号線変更", 0), "");
  // Unlocked: the change goes through.
  DDM_GetNetGrpData(ctx, 7)->status &= ~kNetGrpLocked;
  EXPECT_EQ(ElemFrame_SignalCaption("信号線変更", 7), "信号線変更");
  boxes.clear();
  EXPECT_TRUE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  EXPECT_TRUE(boxes.empty());
}

constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, 1100, 0, 4, 4, 160, 60},
    {zev::DlgKind::DefPushButton, 1, 0, 60, 70, 40, 14},
};
// The closing 2 is the number of entries in kControls and has to change with it. The id 1100 of
// the list box is also what the dialogs below are told to fill.
constexpr zev::DlgTemplate kTemplate{9184, zev::kDlgFontPGothic, 9, 168, 90, 0, kControls, 2};

TEST_F(ElemFrame, EscStoresThePositionAsCloseDoesAndTheNextDialogOpensThere) {
  LineModel m(&rec, 1);
  // Each way of closing uses its own x, 211 and 212, so the second pass can't succeed on the
  // position left by the first.
  for (int closeBy : {1, 2}) {
    ElemFrameDialog d(kTemplate, 1100, m, nullptr, true);
    d.move(210 + closeBy, 140);
    if (closeBy == 2) {
      // Ends with IDOK just as the button does, and stores the position too. The next dialog reads
      // it from the shared main window state.
      d.reject();  // what Esc does
    } else {
      d.CloseWith(1);
    }
    EXPECT_EQ(d.result(), plat::IDOK);
    EXPECT_EQ(state.panels.elementDlgX, 210 + closeBy);
    EXPECT_EQ(state.panels.elementDlgY, 140);
    ElemFrameDialog next(kTemplate, 1100, m, nullptr, false);
    EXPECT_EQ(next.pos(), QPoint(210 + closeBy, 140));
  }
}

TEST_F(ElemFrame, TheWindowShowsTheLinesAndEditsOnlyInAChangeDialog) {
  LineModel m(&rec, 1);
  m.typed = 1500000;
  ElemFrameDialog info(kTemplate, 1100, m, nullptr, false);
  auto* list = qobject_cast<QListWidget*>(info.Control(1100));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  info.DoubleClick(1);
  EXPECT_EQ(m.edits, 0);
  ElemFrameDialog change(kTemplate, 1100, m, nullptr, true);
  change.DoubleClick(1);
  auto* changed = qobject_cast<QListWidget*>(change.Control(1100));
  EXPECT_EQ(changed->item(1)->text().toStdString(), "始点Ｘ　　　　：　 5.0000");
  EXPECT_EQ(changed->currentRow(), 1);
}

TEST_F(ElemFrame, OneElementDialogAtATime) {
  int inner = -1;
  // The nested call returns 0 without running its function, which would have given 7. Once the
  // outer one has ended the place is free again, and the last call runs and returns 6.
  const int outer = ElemDlg_RunModal(nullptr, [&] {
    inner = ElemDlg_RunModal(nullptr, [] { return 7; });
    return 5;
  });
  EXPECT_EQ(outer, 5);
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(ElemDlg_RunModal(nullptr, [] { return 6; }), 6);
}

}  // namespace
