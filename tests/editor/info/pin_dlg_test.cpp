// The pin dialog: the pin's lines and its shape's pad lines and planes, the
// via number and pin-name changes with their block-list update, the shared
// pin number refusal, and the resizable window.
#include <gtest/gtest.h>

#include <QListWidget>

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/mem_blocks.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/select/select_obj.h"
#include "editor/info/pin_dialog.h"
#include "editor/info/pin_dlg_model.h"
#include "editor/parts/part_pick.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/msgbox.h"
#include "tests/dialogs/layout_check.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Fixture with one placed part whose first pin is selected. A test builds a PinDlgModel on sel,
// fills an ElemDlgList from it and double-clicks a line by its index, while quillet answers stand
// in for the typed value. A change must then show up in three places: the pin record, the lines of
// the list, and the report that is sent. A refused change must leave all three alone. The scripts,
// hooks and main window state are global, so TearDown puts them back.
struct PinDlg : tolva::test::SelEngineFixture {
  MainWndState state{};
  MainWndState* before = nullptr;
  std::vector<plat::MessageBoxCall> boxes;
  DataPH* pins = nullptr;
  SelectObj* sel = nullptr;

  void SetUp() override {
    SelEngineFixture::SetUp();
    ENGENV_SetWorkStore(store);
    // Static, so the address handed to QuilletInitialize stays valid beyond a single test.
    static QuilletParam keys{};
    QuilletInitialize(nullptr, &keys, nullptr);
    // The previous state is kept so that TearDown can put it back; state itself ends with the
    // fixture.
    before = MAIN_GetState();
    MAIN_SetState(&state);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    const int32_t part = Part(0, 0, 20000, 20000);
    pins = PDP_GetCripSymUsePinData(PartPage(part));
    ASSERT_NE(pins, nullptr);
    QNFigRec& pin = Pin();
    pin.pinNo = 1;
    // -1 means no net, which the dialog shows as 未結線.
    pin.phNet = pin.lgNet = -1;
    std::strcpy(pin.u.via.name, "A");
    SelectObj* first = DDM_SelectObj_AddData(ctx, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The second entry is added to the object made by the first call and carries the number of the
    // pin page. The model is given this second entry, and TearDown frees through it.
    sel = DDM_SelectObj_AddData(ctx, first, 0, static_cast<int32_t>(pins->pageNo), 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(sel, nullptr);
    // Building the part may leave reports behind. They are dropped so that a test counts only its
    // own.
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    DDM_SelectObjFree(ctx, sel);
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    tolva::test::RestoreScriptedHooks();
    MAIN_SetState(before);
    ENGENV_SetWorkStore(nullptr);
    SelEngineFixture::TearDown();
  }
  // Index 1 is a slot behind the only live pin; it does not count until a test raises pins->cnt.
  QNFigRec& Pin(int i = 0) { return PdpRecords<QNFigRec>(pins)[i]; }
  // Key 4 of the pin page leads to the symbol record of the part.
  SymbolRec& Sym() { return *PdpSymRecord(PdpSymGetBySymNo(dam_Get_key_of_DataPH(pins, 4))); }
  // A shape for the part with one pad line of pin 1 on level 2 and one pad
  // plane of pin 1 on level 3, hatched at angle.
  void GiveShape(int32_t angle) {
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    const int32_t key = dam_Get_key_of_DataPH(shape, 4);
    // The symbol points to the shape by this key, and the line and plane pages below are allocated
    // under the same key. That is how the dialog gets from the pin to its pads.
    Sym().shapeKey = key;
    DataPH* lines = PDP_AllocNewDataArea_ShpLin(2, key, 1);
    // Takes the next free record and counts it in one step.
    QNFigRec& l = PdpRecords<QNFigRec>(lines)[lines->cnt++];
    l = QNFigRec{};
    l.status = kPdpPinPad;
    l.tableNo = 1;
    l.pinNo = 1;
    DataPH* plane = PDP_AllocNewDataArea_ShpPln2(3, -1, key, 2);
    // The flag is added to what the allocation set, so the other status bits stay.
    plane->status |= kShapePlanePad;
    PzbRec* r = PdpRecords<PzbRec>(plane);
    // The angle is in tenths of a degree: 900 is shown as 90. The head is followed by a start
    // point, which makes the two records set in cnt.
    r[0].head = MakePzbHead(kPzbOutlineHead, 1, 1, angle);
    r[0].head.pinNo = 1;
    r[1].pt = PzbPoint{};
    r[1].pt.kind = kPzbStartPoint;
    plane->cnt = 2;
  }
};

TEST_F(PinDlg, APartWithoutShapeShowsTheEightPinLines) {
  // Without a shape key there are no pad lines or planes to list.
  Sym().shapeKey = -1;
  PinDlgModel m(sel);
  const std::vector<std::string> lines = m.Lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_FALSE(m.HasShape());
  EXPECT_EQ(lines[0], "ＶＩＡ番号　　：　  5");
  EXPECT_EQ(lines[1], "ピン名　　　　：　A");
  EXPECT_EQ(lines[2], "穴径　　　　　：　  0.000　  0.000");
  // 0.1000 mm is 10000 units, half of the 20000 given to Part.
  EXPECT_EQ(lines[3], "中心Ｘ　　　　：　 0.1000");
  EXPECT_EQ(lines[6], "論理ネット　　：　未結線");
  EXPECT_EQ(lines[7], "ピン番号　　　：　    1");
  EXPECT_EQ(m.Caption(), "ＰＩＮ変更");
}

TEST_F(PinDlg, ShapeLinesShowTheSwappedLevelOnlyBelowDefinedVias) {
  // Gives level 2 the swapped level 4 and level 3 the swapped level 1. These are the numbers a
  // mirrored pin must show.
  tables2_test::Put<int16_t>(Level(2), 32, 4);
  tables2_test::Put<int16_t>(Level(3), 32, 1);
  GiveShape(900);
  const struct {
    int32_t viaNo;
    bool mirrored;
    // Via 5 shows levels 2 and 3 as stored, and 4 and 1 once mirrored. Via 1024 is mirrored too
    // but keeps 2 and 3, because the swap applies only to numbers below the defined vias.
    const char *lineLevel, *planeLevel;
  } cases[] = {{5, false, "  2", "  3"}, {5, true, "  4", "  1"}, {1024, true, "  2", "  3"}};
  for (const auto& c : cases) {
    Pin().tableNo = c.viaNo;
    Pin().status = c.mirrored ? uint32_t{kFigMirrored} : 0u;
    PinDlgModel m(sel);
    const std::vector<std::string> lines = m.Lines();
    // Eight pin lines, a separator at 8, the pad line's block from 9 to 13 and the plane's block
    // from 14 to 17.
    ASSERT_EQ(lines.size(), 18u) << c.viaNo;
    EXPECT_TRUE(m.HasShape());
    EXPECT_EQ(lines[8], "------------------------------");
    EXPECT_EQ(lines[9], "ライン");
    EXPECT_EQ(lines[12], ElemLine("配置レベル", c.lineLevel)) << c.viaNo << c.mirrored;
    EXPECT_EQ(lines[14], "塗り込み");
    EXPECT_EQ(lines[16], "ﾊｯﾁﾝｸﾞ角度　　：　 90");
    EXPECT_EQ(lines[17], ElemLine("配置レベル", c.planeLevel)) << c.viaNo << c.mirrored;
  }
}

// The two items of a sent block list: {type, bytes}.
std::vector<std::pair<int32_t, std::vector<unsigned char>>> Items(std::vector<unsigned char> payload) {
  std::vector<std::pair<int32_t, std::vector<unsigned char>>> out;
  // The payload is taken by value, which gives MBLK_Create a writable buffer that lives until the
  // release.
  MemBlocks* s = MBLK_Create(payload.data(), static_cast<int32_t>(payload.size()));
  MemBlockHead head{};
  while (const void* data = MBLK_GetNextMemBlock(s, &head)) {
    const auto* b = static_cast<const unsigned char*>(data);
    // The bytes are copied out, so the result does not depend on the block list after it is
    // released.
    out.emplace_back(head.value1, std::vector<unsigned char>(b, b + head.dataLength));
  }
  MBLK_Release(s);
  return out;
}

TEST_F(PinDlg, RenameWithoutDefinitionIsUnconnectedAndSentAsOneBlockList) {
  PinDlgModel m(sel);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  quillet::ScriptAnswer({{"B"}});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  EXPECT_STREQ(Pin().u.via.name, "B");
  // The rewritten line has a half-width blank before the full-width one, unlike the line first
  // filled in.
  EXPECT_EQ(list.lines[1], "ピン名　　　　： 　B");
  EXPECT_EQ(list.lines[6], "論理ネット　　：　未結線");
  const auto reports = TZMC_TestTakeReports();
  // Both items travel in a single report: first the head of the page as type 1, then the pin
  // record as type 2 in an item of fixed length.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, 0x740A0u);
  EXPECT_EQ(reports[0].subMode, 2);
  const auto items = Items(reports[0].payload);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].first, 1);
  EXPECT_EQ(items[0].second.size(), 206u);
  EXPECT_EQ(std::memcmp(items[0].second.data(), pins, 206), 0);
  EXPECT_EQ(items[1].first, 2);
  ASSERT_EQ(items[1].second.size(), 290u);
  EXPECT_EQ(std::memcmp(items[1].second.data(), &Pin(), sizeof(QNFigRec)), 0);
  // The page ends 144 bytes after the record: the rest of the item is zeros.
  ASSERT_EQ(pins->pageSize, 256u);
  EXPECT_EQ(std::vector<unsigned char>(items[1].second.begin() + 144, items[1].second.end()),
            std::vector<unsigned char>(290 - 144, 0));
}

TEST_F(PinDlg, RenamesRefusedLeaveThePinAlone) {
  // A blank in the name, then a cancelled box: silently nothing.
  PinDlgModel m(sel);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  const std::vector<std::string> before = list.lines;
  // A name with a blank inside is refused without a box, just like the empty answer below, which
  // stands for Cancel.
  quillet::ScriptAnswer({{"C D"}});
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  quillet::ScriptAnswer({{}});
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  EXPECT_TRUE(boxes.empty());
  // Two live pins with this pin number: the refusal box.
  Pin(1) = Pin();
  // The copied pin has the same number 1, but is only seen once the page counts two records.
  pins->cnt = 2;
  // No name is scripted for this click, and the refusal box is expected all the same.
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kPinNoSharedText);
  EXPECT_EQ(boxes[0].caption, "ピン名更新");
  // The second one deleted: the number is no longer shared.
  Pin(1).status |= kFigDeleted;
  // Asks the check directly: the deleted pin is still counted in the page but no longer makes the
  // number shared.
  EXPECT_FALSE(PinNo_IsShared(ctx, sel, 0, 1, 1));
  EXPECT_STREQ(Pin().u.via.name, "A");
  // Covers all refused clicks at once: neither the list nor the report queue has changed.
  EXPECT_EQ(list.lines, before);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(PinDlg, ViaNumberChangeRebuildsItsLinesAndIsSent) {
  PinDlgModel m(sel);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  quillet::ScriptAnswer({{"6"}});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  EXPECT_EQ(Pin().tableNo, 6);
  // The pin must not stay marked as in use once the change is done.
  EXPECT_EQ(Pin().status & kFigInUse, 0u);
  EXPECT_EQ(list.lines[0], "ＶＩＡ番号　　：　  6");
  EXPECT_EQ(list.selected, 0);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 1u);
}

TEST_F(PinDlg, ListFillsTheWindowBelowTheButtonsAndLayoutIsClean) {
  // The shape adds its pad blocks, so the layout is checked with the long list.
  GiveShape(0);
  PinDlgModel m(sel);
  PinDialog d(m, nullptr);
  tolva::test::ExpectCleanLayout(&d);
  const QSize start = d.size();
  d.resize(start.width() + 100, start.height() + 80);
  QWidget* list = d.Control(kPinList);
  EXPECT_EQ(list->x(), 0);
  EXPECT_EQ(list->width(), d.width());
  // QRect::bottom is the last row inside the rectangle, so a list that reaches the lower edge ends
  // at height - 1.
  EXPECT_EQ(list->geometry().bottom(), d.height() - 1);
  // The window can grow but not shrink below the size it opened with.
  EXPECT_EQ(d.minimumSize(), start);
}

}  // namespace
