// The signal taper panels: made alone while a request waits, values entered
// through the scripted value box, the taper words of the shared signal
// settings and of the design's common settings page.
#include "editor/routing/sig_taper_panels.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/db/figures/pds_taper.h"
#include "core/db/figures/via_kind.h"
#include "core/tables/via_table.h"
#include "core/tables/via_table_internal.h"
#include "editor/edit/edit_panels.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelAnswerOf;
using tolva::test::PanelHarness;

// The page holds smooth off, 1.5 mm, defined vias, via 7, defined via 3,
// line 2, box.
struct SigTaperPanels : tables2_test::DesignTables {
  // The base design and its via tables come first, then the request layer, the work store and the
  // PDS module. The page is written last because it is opened through the same ctx. The via
  // table's count of 9 covers the via numbers 7 and 9 used below.
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    VT_Head(Vias())->useNum = 9;
    *SigRoute_Settings() = SigRouteSettings{};
    // The words stand in the order smooth, length, defined-via flag, via number, defined via
    // number, line number, mode. A length of 150000 is shown as 1.5000, so one millimetre is
    // 100000 units.
    Page({0, 150000, 1, 7, 3, 2, 2});
  }
  // Clears answers a test queued but did not use, so they cannot reach the next test's value box.
  // The work store is detached before the base class takes the design down.
  void TearDown() override {
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  // Page writes the whole record straight to the common settings page and Stored reads it back
  // from there. The tests can therefore tell what was saved from what a panel merely shows.
  void Page(const PdsTaper& t) { PdsTaperPut(DDM_Open_PDSCommon(ctx), t); }
  PdsTaper Stored() { return PdsTaperGet(DDM_Open_PDSCommon(ctx)); }
  static PanelValues Settings() { return SigTaper_Settings(); }
  // The panel is built inside the answer helper but owned outside it, so it outlives that one
  // answer and can be clicked afterwards.
  std::unique_ptr<PanelHarness> Make(int tmpl, int number) {
    std::unique_ptr<PanelHarness> p;
    PanelAnswer([&] { p = std::make_unique<PanelHarness>(tmpl, number); });
    return p;
  }
  // Giving a number field the focus opens the value box, so the scripted answer must be queued
  // before this call.
  void Enter(PanelHarness& p, int id) {
    PanelAnswer([&] { p.Focus(id); });
  }
};

TEST_F(SigTaperPanels, ThePanelShowsThePageAndSmoothKeepsTheLength) {
  auto p = Make(kSigTaperTemplate, kSigTaperPanelNo);
  EXPECT_EQ(p->Text(kSigTaperLength), " 1.5000");
  EXPECT_TRUE(p->Enabled(kSigTaperLength));
  EXPECT_TRUE(p->Checked(kSigTaperDefVia));
  EXPECT_EQ(p->Text(kSigTaperNumber), "    3");
  EXPECT_EQ(p->Text(kSigTaperLine), "    2");
  EXPECT_TRUE(p->Checked(kSigTaperBox));
  EXPECT_EQ(Settings().taperLength, 150000) << "the page's words reach the commands' settings";
  EXPECT_EQ(Settings().boxMode, 2);
  // Smooth disables the length field but does not clear it: 150000 stays in the field, in the
  // settings and on the page.
  PanelAnswer([&] { p->Click(kSigTaperSmooth); });
  EXPECT_FALSE(p->Enabled(kSigTaperLength));
  EXPECT_EQ(p->Text(kSigTaperLength), " 1.5000");
  EXPECT_EQ(Settings().smooth, 1);
  EXPECT_EQ(Settings().taperLength, 150000);
  EXPECT_EQ(Stored().smooth, 1);
  EXPECT_EQ(Stored().length, 150000);
}

// One number field serves both via kinds. It goes from 3 to 7 when via is chosen, 9 is typed over
// the 7, then it shows 3 and 9 again as the kind changes back and forth. Each kind keeps its own
// word on the page.
TEST_F(SigTaperPanels, TheViaKindShowsTheOtherNumberAndNeitherIsLost) {
  auto p = Make(kSigTaperTemplate, kSigTaperPanelNo);
  PanelAnswer([&] { p->Click(kSigTaperVia); });
  EXPECT_EQ(p->Text(kSigTaperNumber), "    7");
  EXPECT_EQ(Settings().numberingKind, 0);
  quillet::ScriptAnswer({{"9"}});
  Enter(*p, kSigTaperNumber);
  EXPECT_EQ(Settings().viaNo, 9);
  PanelAnswer([&] { p->Click(kSigTaperDefVia); });
  EXPECT_EQ(p->Text(kSigTaperNumber), "    3");
  PanelAnswer([&] { p->Click(kSigTaperVia); });
  EXPECT_EQ(p->Text(kSigTaperNumber), "    9");
  const PdsTaper t = Stored();
  EXPECT_EQ(t.viaNo, 9);
  EXPECT_EQ(t.defViaNo, 3);
  EXPECT_EQ(t.defViaFlag, 0);
}

TEST_F(SigTaperPanels, ACancelledNumberBoxChangesNothing) {
  auto p = Make(kSigTaperTemplate, kSigTaperPanelNo);
  for (int id : {kSigTaperLength, kSigTaperNumber, kSigTaperLine}) {
    // Each round starts from an empty script, so only this escape can answer the box.
    quillet::ClearScript();
    quillet::ScriptAnswer({{}, 1102});  // escape
    Enter(*p, id);
  }
  EXPECT_EQ(p->Text(kSigTaperLength), " 1.5000");
  EXPECT_EQ(p->Text(kSigTaperNumber), "    3");
  EXPECT_EQ(p->Text(kSigTaperLine), "    2");
  const PdsTaper t = Stored();
  EXPECT_EQ(t.length, 150000);
  EXPECT_EQ(t.defViaNo, 3);
  EXPECT_EQ(t.lineNo, 2);
}

TEST_F(SigTaperPanels, AModeOfNeitherZeroNorTwoChecksNoButton) {
  // Only the last word, the mode, matters here. 1 is neither single (0) nor box (2), and neither
  // button may be checked as a fallback.
  Page({0, 0, 0, 0, 0, 0, 1});
  for (int tmpl : {kSigTaperTemplate, kSigTaperDelTemplate}) {
    auto p = Make(tmpl, tmpl == kSigTaperTemplate ? kSigTaperPanelNo : kSigTaperDelPanelNo);
    EXPECT_FALSE(p->Checked(kSigTaperSingle)) << tmpl;
    EXPECT_FALSE(p->Checked(kSigTaperBox)) << tmpl;
  }
}

// A mode chosen on either panel is answered to the command, written into
// the page and is the other panel's mode too.
TEST_F(SigTaperPanels, AModeClickAnswersTheModeAndBothPanelsShareIt) {
  auto create = Make(kSigTaperTemplate, kSigTaperPanelNo);
  auto del = Make(kSigTaperDelTemplate, kSigTaperDelPanelNo);
  EXPECT_EQ(PanelAnswerOf([&] { del->Click(kSigTaperSingle); }), (std::pair{int(DIN_ANS_PANEL), 0}));
  EXPECT_EQ(Stored().mode, 0);
  EXPECT_EQ(Settings().boxMode, 0);
  EXPECT_EQ(Stored().length, 150000) << "the other words written back as they were";
  // The create panel is already open when the other panel changes the mode, so it is hidden and
  // shown again before its buttons are read.
  PanelAnswer([&] { create->Show(false); });
  PanelAnswer([&] { create->Show(true); });
  EXPECT_TRUE(create->Checked(kSigTaperSingle));
  EXPECT_EQ(PanelAnswerOf([&] { create->Click(kSigTaperBox); }), (std::pair{int(DIN_ANS_PANEL), 2}));
  EXPECT_EQ(Stored().mode, 2);
  EXPECT_EQ(Settings().boxMode, 2);
}

TEST_F(SigTaperPanels, EnableOperationsTouchExactlyTheirControls) {
  std::map<int, int> touched;
  // The hook is a plain function pointer, so its lambda cannot capture the local map and reaches
  // it through this static pointer.
  static std::map<int, int>* seen;
  seen = &touched;
  gSelPanelEnableControl = [](plat::Hwnd, int id, int on) { (*seen)[id] = on; };
  SigTaperPanel_EnableModes(nullptr, 0);
  EXPECT_EQ(touched, (std::map<int, int>{{1737, 0}, {1738, 0}}));
  touched.clear();
  SigTaperDelPanel_EnableModes(nullptr, 1);
  EXPECT_EQ(touched, (std::map<int, int>{{1737, 1}, {1738, 1}}));
  touched.clear();
  SigTaperPanel_EnableViaLine(nullptr, 0);
  EXPECT_EQ(touched, (std::map<int, int>{{1741, 0}, {1742, 0}, {1743, 0}, {1744, 0}, {1904, 0}, {1905, 0}, {1906, 0}}));
  // The hook must be removed before the local map goes away. The checks above are EXPECTs, so a
  // failed one still gets here.
  gSelPanelEnableControl = nullptr;
}

}  // namespace
