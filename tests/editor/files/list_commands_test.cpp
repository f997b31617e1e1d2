// The net-name picker and the placed-part list: what they gather, what they
// pass to their dialogs and what they do with the answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/sig_pages.h"
#include "editor/files/net_name_select.h"
#include "editor/files/part_list_command.h"
#include "editor/parts/placed_parts_list.h"
#include "editor/common/net_disp_panel.h"
#include "editor/common/net_name_dialog.h"
#include "editor/shell/engine_env.h"
#include "platform/clipboard.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// The hooks installed here and in Answer hold this fixture's address, so TearDown must remove them
// before the object goes.
struct ListCommands : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  std::vector<std::string> clipboard;
  std::vector<std::string> rowsShown;
  int dialogs = 0;
  void SetUp() override {
    store = WPS_OpenInMemory(64u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ENGENV_SetWorkStore(store);
    plat::ClipboardHooks hooks;
    hooks.set = [this](const std::string& t) { clipboard.push_back(t); };
    plat::SetClipboardHooks(hooks);
  }
  void TearDown() override {
    NetNameDlg_SetRunner(nullptr);
    NETSEL_SetHighlight(nullptr);
    plat::SetClipboardHooks({});
    ENGENV_SetWorkStore(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // The dialog double: records the rows and answers with the row (-1 cancels).
  void Answer(int row) {
    NetNameDlg_Reset();
    // The double puts the choice through the real dialog model, so Ok() decides whether the row
    // counts. The rows are copied out first and replace those of the previous dialog, which lets a
    // test call Answer twice.
    NetNameDlg_SetRunner([this, row](NetNameList* list) {
      ++dialogs;
      rowsShown.clear();
      for (const NetName65& e : list->shown) rowsShown.push_back(e.data());
      NetNameDlgModel m(list);
      m.Select(row);
      return m.Ok() ? 1 : 0;
    });
  }
  // The group is created first and then entered in the root's list. The order of these calls, not
  // the net number, decides the order of the rows: 7, 3, 9 stays as it is.
  void Net(int32_t netNo, const char* name) {
    NetGrpData* grp = DDM_NetGrpCreate(ctx, netNo, name, "", 0);
    ASSERT_NE(grp, nullptr);
    DDM_PCBInf_AddNetPage(ctx, grp);
  }
  // Each part gets a page of its own, with the first record filled in. That is why a walk from the
  // newest page lists the parts in reverse order of creation.
  DataPH* Part(const char* assign, const char* name) {
    DataPH* p = PDP_AllocNewDataArea_Sym();
    SymbolRec* s = PdpRecords<SymbolRec>(p);
    std::strncpy(s->assignName, assign, sizeof s->assignName - 1);
    std::strncpy(s->partName, name, sizeof s->partName - 1);
    return p;
  }
};

// The highlight hook is a plain function, so its log is static. It outlives a test, and each test
// that uses it clears it first.
struct HighlightLog {
  static inline std::vector<std::pair<int32_t, int>> calls;
  static void Fn(DDMContext*, int32_t netNo, int on, LtrbRect* box) {
    calls.push_back({netNo, on});
    *box = LtrbRect{0, 100, 100, 0};
  }
};

TEST_F(ListCommands, TheChosenNetIsHighlightedNamedAndCopied) {
  Net(7, "VCC");
  Net(3, "GND");
  Net(9, "CLK");
  HighlightLog::calls.clear();
  NETSEL_SetHighlight(HighlightLog::Fn);
  Answer(1);
  // Row 1 is GND, and the result is its net number 3, not the row.
  EXPECT_EQ(NetNameSelectDlg(0, 0), 3);
  EXPECT_EQ(rowsShown, (std::vector<std::string>{"VCC", "GND", "CLK"})) << "in the root's order";
  // Two calls are expected: one that switches off with net 0, then one that switches on the chosen
  // net.
  EXPECT_EQ(HighlightLog::calls, (std::vector<std::pair<int32_t, int>>{{0, 0}, {3, 1}}));
  EXPECT_EQ(clipboard, std::vector<std::string>{"GND"});
  EXPECT_EQ(NetDispPanel_NetName(), "GND");

  // The signal and plane commands ask without highlighting.
  HighlightLog::calls.clear();
  Answer(2);
  EXPECT_EQ(NetNameSelectDlg(1, 1), 9);
  EXPECT_TRUE(HighlightLog::calls.empty());
  EXPECT_EQ(clipboard.back(), "CLK");
}

TEST_F(ListCommands, ACancelledPickChangesNothing) {
  Net(7, "VCC");
  HighlightLog::calls.clear();
  NETSEL_SetHighlight(HighlightLog::Fn);
  Answer(-1);
  EXPECT_EQ(NetNameSelectDlg(1, 0), 0);
  EXPECT_TRUE(HighlightLog::calls.empty());
  EXPECT_TRUE(clipboard.empty());
}

TEST_F(ListCommands, ADesignWithoutNetsOpensAnEmptyList) {
  Answer(-1);
  EXPECT_EQ(NetNameSelectDlg(0, 0), 0);
  // Without this count, the empty row list would also pass if the dialog had never opened.
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(rowsShown.empty());
}

// Plays the steps on the placed-parts list once it is up.
void OnPartList(const std::function<void(QListWidget*, QWidget*)>& steps) {
  // Call this before the command: the command blocks in its modal dialog, and the timer fires
  // inside that dialog's event loop. The steps are captured by copy because this function has
  // returned by then.
  QTimer::singleShot(0, [steps] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    auto* list = d->findChild<QListWidget*>("1758");
    ASSERT_NE(list, nullptr);
    steps(list, d);
  });
}

TEST_F(ListCommands, ThePartListSkipsDeletedPartsAndCopiesTheChosenAssignName) {
  // The remembered list state is shared by the process, so it is emptied before the parts are
  // made.
  PlacedParts_Memory() = {};
  Part("R1", "RES   ");
  // The top bit of head marks the record as deleted; the page itself stays in the walk.
  PdpRecords<SymbolRec>(Part("R2", "RES"))->head |= 0x80000000u;
  Part("U1", "MCU");
  std::vector<PartListRow> rows;
  PartList_GatherAll(&rows);
  ASSERT_EQ(rows.size(), 2u);
  // The part kind's walk starts at the newest page.
  EXPECT_STREQ(rows[0].assignName, "U1");
  EXPECT_STREQ(rows[1].partName, "RES") << "trailing blanks cut";
  // Rows are numbered after the deleted part is skipped: R1 is on the third page visited but gets
  // number 1, not 2.
  EXPECT_EQ(rows[1].rowNo, 1);
  OnPartList([](QListWidget* list, QWidget* d) {
    EXPECT_EQ(list->count(), 2);
    // Row 1 is R1, since U1 comes first; the button named "1" accepts the choice, while "2" in the
    // next test closes without copying.
    list->setCurrentRow(1);
    d->findChild<QPushButton*>("1")->click();
  });
  EXPECT_EQ(CMD_SymbolListSelect(), 0);
  ASSERT_EQ(clipboard.size(), 1u);
  EXPECT_EQ(clipboard[0], "R1");
}

TEST_F(ListCommands, MoreThanFifteenThousandPartsAreAllListed) {
  PlacedParts_Memory() = {};
  for (int i = 0; i < 15001; ++i) Part("P", "X");
  int shown = 0;
  // Capturing by reference is sound here, as the command returns only after the dialog has closed
  // and the count has been stored.
  OnPartList([&](QListWidget* list, QWidget* d) {
    shown = list->count();
    d->findChild<QPushButton*>("2")->click();
  });
  CMD_SymbolListSelect();
  EXPECT_EQ(shown, 15001);
  EXPECT_TRUE(clipboard.empty());
}

}  // namespace
