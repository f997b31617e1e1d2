// The update and taper option panels: their windows made alone, values
// entered through the scripted value box, the design's tables and common
// settings page reached while a request waits.
#include "editor/edit/update_panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

#include "core/db/figures/pds_taper.h"
#include "core/db/figures/via_kind.h"
#include "core/tables/via_table.h"
#include "core/tables/via_table_internal.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/taper_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelHarness;

struct UpdatePanels : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
  }
  void TearDown() override {
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  // The value box opened for the field while a request waits, as the
  // command thread would wait.
  void Enter(PanelHarness& p, int id) {
    PanelAnswer([&] { p.Focus(id); });
  }
  static int32_t Word(const PanelHarness& p, int w) { return edit_panel::Get(&p.record, w); }
};

TEST_F(UpdatePanels, TheLineNumberPanelsOldNumberFieldFollowsTheTargetSwitch) {
  PanelHarness p(231, kLineNoPanelNo);  // switch 1482, old 1483, new 1484
  EXPECT_FALSE(p.Checked(1482));
  EXPECT_FALSE(p.Enabled(1483));
  EXPECT_TRUE(p.Enabled(1484));
  p.Click(1482);
  EXPECT_TRUE(p.Enabled(1483));
  EXPECT_EQ(Word(p, 0), 1);
  p.Click(1482);
  EXPECT_FALSE(p.Enabled(1483));
  EXPECT_EQ(Word(p, 0), 0);
}

TEST_F(UpdatePanels, TheOldNumberFieldFollowsTheTargetSwitchAndNumbersKeepToTheRowsInUse) {
  VT_Head(Vias())->useNum = 2000;
  PanelHarness p(229, kViaNoPanelNo);
  EXPECT_FALSE(p.Checked(1475));
  EXPECT_FALSE(p.Enabled(1476));
  EXPECT_EQ(p.Text(1476), "1");
  EXPECT_EQ(Word(p, 0), 0);
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  quillet::ScriptAnswer({{"2001", "2000"}});  // out of range: typed again
  Enter(p, 1476);
  EXPECT_EQ(Word(p, 1), 2000);
  EXPECT_EQ(p.Text(1476), "2000");
  quillet::ClearScript();
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  quillet::ScriptAnswer({{"1024", "1023"}});
  Enter(p, 1477);
  EXPECT_EQ(Word(p, 2), 1023) << "new via numbers stop at 1023";
  p.Click(1475);
  EXPECT_TRUE(p.Enabled(1476));
  EXPECT_EQ(Word(p, 0), 1);
  EXPECT_EQ(p.Text(1476), "2000") << "the last old number kept";
  p.Click(1475);
  EXPECT_FALSE(p.Enabled(1476));
  EXPECT_EQ(Word(p, 0), 0);
  // Without a waiting request the design is not touched and no box opens.
  quillet::ClearScript();
  p.Focus(1477);
  EXPECT_TRUE(quillet::ScriptedPrompts().empty());
}

TEST_F(UpdatePanels, TheTextPanelTakesHeightsInMillimetresAndKeepsAnUncheckedNumber) {
  PanelHarness p(232, kTextLinePanelNo);
  EXPECT_EQ(p.Text(1478), "1.000");
  EXPECT_EQ(Word(p, 5), 100000);
  for (const auto& [typed, stored] : std::map<std::string, int32_t>{{"0.15", 15000}, {"15", 1500000}}) {
    quillet::ClearScript();
    quillet::ScriptAnswer({{typed}});
    p.Focus(1478);
    EXPECT_EQ(Word(p, 5), stored) << typed;
  }
  EXPECT_EQ(p.Text(1478), "15.000");
  EXPECT_TRUE(p.Checked(1753));
  p.Click(1753);
  EXPECT_EQ(Word(p, 2), 0);
  EXPECT_FALSE(p.Enabled(1487));
  EXPECT_EQ(Word(p, 3), 1) << "the new number stays";
}

TEST_F(UpdatePanels, ThePinNamePanelResetsAndNeverTakesMoreThanSixtyThreeCharacters) {
  PanelHarness p(233, kPinNamePanelNo);
  edit_panel::Set(&p.record, 16, 9);
  PinNamePanel_Reset(nullptr);  // no main state: the fields only
  quillet::ScriptAnswer({{"P*"}});
  p.Focus(1500);
  EXPECT_EQ(p.Text(1500), "P*");
  quillet::ClearScript();
  quillet::ScriptAnswer({{std::string(64, 'A')}});
  p.Focus(1500);
  // The box takes no 64th character: the record holds 63 and its zero.
  char name[64];
  std::memcpy(name, p.record.words, sizeof name);
  EXPECT_EQ(strnlen(name, sizeof name), 63u);
  EXPECT_EQ(PinNamePanel_FieldText(1485), "1");
  for (int id : {1487, 1488, 1489}) EXPECT_EQ(PinNamePanel_FieldText(id), "0");
}

// The taper panels on a page holding {0, 150000, 1, 7, 3, 2, 2}.
struct TaperPanels : UpdatePanels {
  void SetUp() override {
    UpdatePanels::SetUp();
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    Page() = {0, 150000, 1, 7, 3, 2, 2};
  }
  struct Words7 {
    DataPH* page;
    Words7& operator=(const PdsTaper& t) {
      PdsTaperPut(page, t);
      return *this;
    }
  };
  Words7 Page() { return {DDM_Open_PDSCommon(ctx)}; }
  PdsTaper Stored() { return PdsTaperGet(DDM_Open_PDSCommon(ctx)); }
  // The panel made while a request waits, as after a design load.
  std::unique_ptr<PanelHarness> Make(int tmpl, int number) {
    std::unique_ptr<PanelHarness> p;
    PanelAnswer([&] { p = std::make_unique<PanelHarness>(tmpl, number); });
    return p;
  }
};

TEST_F(TaperPanels, ThePanelShowsThePagesWordsAndWritesChangesBack) {
  int32_t header[7];
  std::memcpy(header, reinterpret_cast<char*>(DDM_Open_PDSCommon(ctx)) + 4314, sizeof header);
  EXPECT_EQ(header[1], 150000) << "the words lie at byte 4314 of the page";
  auto p = Make(300, kTaperPanelNo);
  EXPECT_EQ(p->Text(1745), " 1.5000");
  EXPECT_TRUE(p->Checked(1747));
  EXPECT_EQ(p->Text(1748), "    3");
  EXPECT_EQ(p->Text(1752), "    2");
  EXPECT_TRUE(p->Checked(1750));
  EXPECT_FALSE(p->Checked(1749));
  for (const auto& [typed, stored] : std::map<std::string, int32_t>{{"0.00001", 1}, {"100", 10000000}}) {
    quillet::ClearScript();
    quillet::ScriptAnswer({{typed}});
    Enter(*p, 1745);
    EXPECT_EQ(edit_panel::Get(&p->record, 1), stored) << typed;
    EXPECT_EQ(Stored().length, stored) << typed;
  }
  p->Click(1751);
  EXPECT_FALSE(p->Enabled(1745));
  EXPECT_EQ(p->Text(1745), "100.0000") << "kept while smooth";
  p->Click(1746);
  EXPECT_EQ(p->Text(1748), "    7");
  p->Click(1747);
  EXPECT_EQ(p->Text(1748), "    3");
}

// A panel made while the design cannot be reached (as during a design load)
// reads the page before its first change, so a change never writes the
// other words back as zeros; a show reads what another panel changed.
TEST_F(TaperPanels, AChangeOnAPanelMadeWithoutTheDesignKeepsTheOtherWords) {
  PanelHarness p(300, kTaperPanelNo);  // no request waits: the page cannot be read
  quillet::ScriptAnswer({{"2"}});
  Enter(p, 1745);
  EXPECT_EQ(Stored().length, 200000);
  const PdsTaper kept = Stored();
  EXPECT_EQ(kept.defViaFlag, 1);
  EXPECT_EQ(kept.viaNo, 7);
  EXPECT_EQ(kept.defViaNo, 3);
  EXPECT_EQ(kept.lineNo, 2);
  EXPECT_EQ(kept.mode, 2);
  // The mode word changed by the surface-mount panel shows at the next show.
  Page() = {0, 200000, 1, 7, 3, 2, 0};
  PanelAnswer([&] { p.Show(true); });
  EXPECT_TRUE(p.Checked(1749));
  EXPECT_FALSE(p.Checked(1750));
}

TEST_F(TaperPanels, TheModePanelAnswersWithTheModeAndTheOtherPanelFollows) {
  auto mode = Make(301, kTaperModePanelNo);
  Page() = {0, 0, 0, 0, 0, 0, 1};  // a mode word of neither 0 nor 2
  auto full = Make(300, kTaperPanelNo);
  EXPECT_FALSE(full->Checked(1749));
  EXPECT_FALSE(full->Checked(1750));
  std::memcpy(mode->record.words, full->record.words, sizeof mode->record.words);
  EXPECT_EQ(PanelAnswer([&] { mode->Click(1750); }), DIN_ANS_PANEL);
  EXPECT_EQ(edit_panel::Get(&mode->record, 6), 2);
  EXPECT_EQ(Stored().mode, 2);
}

TEST_F(TaperPanels, BoxInTheModePanelIsWhatTheTaperPanelShowsNext) {
  auto main = std::make_unique<MainWndState>();
  MAIN_SetState(main.get());
  auto full = Make(300, kTaperPanelNo);
  // Panel 82's window works on its record in the main state, as the shell makes it.
  *PANEL_Record(main.get(), kTaperPanelNo) = full->record;
  std::unique_ptr<PanelHarness> mode;
  PanelAnswer([&] { mode = std::make_unique<PanelHarness>(301, kTaperModePanelNo); });
  EXPECT_TRUE(full->Checked(1750));
  EXPECT_EQ(PanelAnswer([&] { mode->Click(1749); }), DIN_ANS_PANEL);
  EXPECT_EQ(TaperPanel_Record(main.get()).mode, 0) << "the creation commands read the mode chosen in panel 83";
  EXPECT_EQ(Stored().mode, 0);
  MAIN_SetState(nullptr);
}

TEST_F(TaperPanels, EnableOperationsTouchExactlyTheirControls) {
  std::map<int, int> touched;
  static std::map<int, int>* seen;
  seen = &touched;
  gSelPanelEnableControl = [](plat::Hwnd, int id, int on) { (*seen)[id] = on; };
  SingleBoxPanel_Enable(nullptr, 0);
  EXPECT_EQ(touched, (std::map<int, int>{{1749, 0}, {1750, 0}}));
  touched.clear();
  SingleBoxPanel_Enable2(nullptr, 1);
  EXPECT_EQ(touched, (std::map<int, int>{{1749, 1}, {1750, 1}}));
  touched.clear();
  TaperPanel_EnableWidth(nullptr, 0);
  EXPECT_EQ(touched, (std::map<int, int>{{1753, 0}, {1943, 0}}));
  touched.clear();
  TaperPanel_EnableNumbers(nullptr, 0);
  EXPECT_EQ(touched, (std::map<int, int>{{1746, 0}, {1747, 0}, {1748, 0}, {1752, 0}, {1904, 0}, {1905, 0}}));
  gSelPanelEnableControl = nullptr;
}

}  // namespace
