// The arc-taper and surface-mount taper panels on a design: what they take
// from the class page and the common settings page, what they write back,
// their texts and lists, and which changes the waiting command is told of.
#include "editor/figure/taper_arc_panels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/db/figures/pds_taper.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_panel_records.h"
#include "platform/sjis.h"
#include "tests/editor/figure/fig_panel_fixture.h"
#include "tests/support/test_env.h"

namespace {

using fig_panel_test::AnswerOf;
using fig_panel_test::kNoAnswer;
using fig_panel_test::PanelHarness;
using Answer = std::pair<int, int>;
using namespace taper_values;

// What the waiting command receives when a change is announced; kNoAnswer stands for a change that
// the panel stores without telling the command.
constexpr Answer kChanged{DIN_ANS_PANEL, 0};

// Gives nearly every setting a value of its own, so that a panel reading the wrong field shows a
// wrong number. Lengths are stored at 100000 units to the millimetre, and mode 1 selects the
// radius.
struct TaperArcPanels : fig_panel_test::PanelDesign {
  void SetUp() override {
    PanelDesign::SetUp();
    DataPH* cls = Class();
    PdlSetArcTaperMode(cls, 1);
    PdlSetArcTaperLength(cls, 150000);
    PdlSetArcTaperR(cls, 250000);
    PdlSetArcTaperViaNo(cls, 7);
    PdlSetArcTaperLineNo(cls, 3);
    PdlSetArcTaperErrOut(cls, 1);
    PdlSetArcTaperErrLevel(cls, 2);
    PdlSetArcTaperErrLineNo(cls, 4);
    SetViaKind(1);
  }
  // The offset counts from the page's data, whereas PdsWord counts from the page's header; the two
  // are not interchangeable.
  int32_t ClassWord(size_t at) {
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(Class())) + at, sizeof v);
    return v;
  }
  void SetViaKind(int32_t kind) { std::memcpy(static_cast<char*>(DAM_GetPageData(Class())) + 20, &kind, 4); }
  // A word of the common settings page by its offset from the page's header.
  int32_t PdsWord(size_t at) {
    int32_t v;
    // Copied byte by byte because the offsets used below, 4338 and 4466, are not multiples of
    // four.
    std::memcpy(&v, reinterpret_cast<const char*>(DDM_Open_PDSCommon(ctx)) + at, sizeof v);
    return v;
  }
  static std::vector<std::string> Lines(QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; box && i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }
  // The user picks line i of a drop-down list.
  static Answer Pick(PanelHarness& p, int id, int i) {
    QComboBox* box = Combo(p, id);
    return AnswerOf([&] {
      // Setting the index from code does not make Qt emit activated, which is kept for the user's
      // own choice, so the signal is sent by hand.
      box->setCurrentIndex(i);
      Q_EMIT box->activated(i);
    });
  }
};

TEST_F(TaperArcPanels, TheSignalPanelStartsFromTheClassPageAndShowsItsValues) {
  SetLevelName(1, plat::ToSjis("表層").c_str());
  std::memset(Level(4) + 34, 'X', 32);  // a name filling its field, no terminator
  auto p = Make(kArcTaperViaTemplate, kArcTaperViaPanelNo);
  // Read before the panel is shown: the record is already filled from the class page when the
  // panel is made.
  const TaperPanelValues v = TaperPanelValuesGet(&p->record);
  EXPECT_EQ(v.mode, 1);
  // 150000 stored units become 1.5 mm in the record.
  EXPECT_EQ(v.taperLength, 1.5);
  EXPECT_EQ(v.taperRadius, 2.5);
  EXPECT_EQ(v.viaKind, 1);
  EXPECT_EQ(v.viaNo, 7);
  EXPECT_EQ(v.lineNo, 3);
  EXPECT_EQ(v.errorOutput, 1);
  EXPECT_EQ(v.errorLevel, 2);
  EXPECT_EQ(v.errorLineNo, 4);
  p->Show(true);
  EXPECT_TRUE(p->Checked(kTaperByRadius));
  EXPECT_FALSE(p->Checked(kTaperByLength));
  // The one value box serves both modes; mode 1 puts the radius in it and not the length of 1.5.
  EXPECT_EQ(p->Text(kTaperValueEdit), "  2.500");
  // Via kind 1 writes the number with a leading A; the line number never has the letter.
  EXPECT_EQ(p->Text(kTaperViaNoEdit), " A7 ");
  EXPECT_EQ(p->Text(kTaperLineNoEdit), "   3 ");
  EXPECT_TRUE(p->Checked(kTaperDefVia));
  EXPECT_FALSE(p->Checked(kTaperVia));
  EXPECT_TRUE(p->Checked(kTaperErrorOut));

  const std::vector<std::string> levels = Lines(Combo(*p, kTaperErrorLevel));
  ASSERT_EQ(levels.size(), size_t(levelCount));
  // The two characters take 4 bytes in CP932, so 28 spaces fill the 32.
  EXPECT_EQ(levels[0], "表層" + std::string(28, ' ')) << "padded to 32 bytes of the stored name";
  EXPECT_EQ(levels[3], std::string(32, 'X')) << "the name ends with its field";
  EXPECT_EQ(Combo(*p, kTaperErrorLevel)->currentIndex(), 1);
  const std::vector<std::string> lines = Lines(Combo(*p, kTaperErrorLineNo));
  ASSERT_EQ(lines.size(), size_t(TLL_Get_ZLinTbl_UseNum(DDM_Open_LineLineTable(ctx))));
  EXPECT_EQ(lines[0], "   1 ");
  EXPECT_EQ(Combo(*p, kTaperErrorLineNo)->currentIndex(), 3);

  // The single panel shows the same number without the letter.
  auto single = Make(kArcTaperTemplate, kArcTaperPanelNo);
  single->Show(true);
  EXPECT_EQ(single->Text(kTaperViaNoEdit), "   7 ");
}

TEST_F(TaperArcPanels, SwitchingTheViaKindClearsTheViaNumberAndTheCurrentKindChangesNothing) {
  auto p = Make(kArcTaperViaTemplate, kArcTaperViaPanelNo);
  p->Show(true);
  // A click on the kind already chosen must do nothing; treating it as a switch would wipe the 7.
  EXPECT_EQ(Click(*p, kTaperDefVia), kNoAnswer);
  EXPECT_EQ(PanelGet(&p->record, kViaNo), 7) << "already defined vias";
  EXPECT_TRUE(p->Checked(kTaperDefVia));
  EXPECT_EQ(Click(*p, kTaperVia), kNoAnswer);
  // A real switch changes the record and the class page together, and the number goes to 0 because
  // the two kinds are numbered in different tables.
  EXPECT_EQ(PanelGet(&p->record, kViaKind), 0);
  EXPECT_EQ(PanelGet(&p->record, kViaNo), 0);
  EXPECT_EQ(ClassWord(20), 0);
  EXPECT_EQ(PdlGetArcTaperViaNo(Class()), 0);
  EXPECT_EQ(p->Text(kTaperViaNoEdit), "   0 ");
  EXPECT_TRUE(p->Checked(kTaperVia));
  EXPECT_FALSE(p->Checked(kTaperDefVia));
  // Gives the switch back something to clear; with 0 still in the field the next check would prove
  // nothing.
  Enter(*p, kTaperViaNoEdit, {"5"});
  EXPECT_EQ(Click(*p, kTaperDefVia), kNoAnswer);
  EXPECT_EQ(ClassWord(20), 1);
  EXPECT_EQ(PanelGet(&p->record, kViaNo), 0);
  EXPECT_EQ(p->Text(kTaperViaNoEdit), "   0 ") << "0 never takes the letter";
}

// One number box to try: the panel it sits on, the via kind set beforehand, the table whose
// maximum limits it, the text format expected and the reader of the stored value.
struct NumberBox {
  int tmpl, number, edit;
  int32_t viaKind;
  uint32_t table;
  const char* format;
  int32_t (*get)(const DataPH*);
};

TEST_F(TaperArcPanels, TheNumberBoxesTakeZeroAndStopAtTheirTablesMaximum) {
  const NumberBox cases[] = {
      {kArcTaperTemplate, kArcTaperPanelNo, kTaperViaNoEdit, 1, 0x2070, " %3d ", PdlGetArcTaperViaNo},
      {kArcTaperViaTemplate, kArcTaperViaPanelNo, kTaperViaNoEdit, 0, 0x2070, " %3d ", PdlGetArcTaperViaNo},
      {kArcTaperViaTemplate, kArcTaperViaPanelNo, kTaperViaNoEdit, 1, 0x2060, " A%d ", PdlGetArcTaperViaNo},
      {kArcTaperErrTemplate, kArcTaperErrPanelNo, kTaperLineNoEdit, 1, 0x2080, " %3d ", PdlGetArcTaperLineNo},
  };
  for (const NumberBox& n : cases) {
    SCOPED_TRACE(n.table);
    // Set before the panel is made, since the panel takes the kind from the class page at that
    // moment. The kind picks between the tables 0x2070 and 0x2060 on the signal panel; the single
    // panel uses 0x2070 even with kind 1.
    SetViaKind(n.viaKind);
    auto p = Make(n.tmpl, n.number);
    EXPECT_EQ(Enter(*p, n.edit, {"0"}), kChanged);
    EXPECT_EQ(n.get(Class()), 0);
    // The same text in every row, also where other numbers are written with the letter A.
    EXPECT_EQ(p->Text(n.edit), "   0 ");
    const int32_t top = SYS_GetTblMax(ctx, n.table);
    ASSERT_GT(top, 0);
    tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
    // Two entries for one focus: the first, one past the maximum, brings up the message and is
    // refused, then the maximum itself is taken. The expected message has to be registered before.
    EXPECT_EQ(Enter(*p, n.edit, {std::to_string(top + 1), std::to_string(top)}), kChanged);
    EXPECT_EQ(n.get(Class()), top);
    char shown[32];
    std::snprintf(shown, sizeof shown, n.format, static_cast<int>(top));
    EXPECT_EQ(p->Text(n.edit), shown);
  }
}

TEST_F(TaperArcPanels, TheValueFieldTakesTheLengthOrTheRadiusAsTheModeSays) {
  auto p = Make(kArcTaperTemplate, kArcTaperPanelNo);
  p->Show(true);
  EXPECT_EQ(Enter(*p, kTaperValueEdit, {"0.5"}), kChanged);
  // In radius mode 0.5 mm is stored as 50000 in the radius, and the length must keep its 150000.
  EXPECT_EQ(PdlGetArcTaperR(Class()), 50000);
  EXPECT_EQ(PdlGetArcTaperLength(Class()), 150000);
  EXPECT_EQ(PanelGet(&p->record, kTaperRadius), 0.5);
  EXPECT_EQ(Click(*p, kTaperByLength), kNoAnswer);
  EXPECT_EQ(PdlGetArcTaperMode(Class()), 0);
  // Changing the mode swaps the box to the other stored value without altering either.
  EXPECT_EQ(p->Text(kTaperValueEdit), "  1.500");
  EXPECT_TRUE(p->Checked(kTaperByLength));
  EXPECT_FALSE(p->Checked(kTaperByRadius));
  EXPECT_EQ(Enter(*p, kTaperValueEdit, {"100"}), kChanged);
  // 100 mm is 10000000 units, and now it is the radius that must stay.
  EXPECT_EQ(PdlGetArcTaperLength(Class()), 10000000);
  EXPECT_EQ(PdlGetArcTaperR(Class()), 50000);
  EXPECT_EQ(Click(*p, kTaperByLength), kNoAnswer);
  EXPECT_TRUE(p->Checked(kTaperByLength)) << "the current mode stays on";
}

TEST_F(TaperArcPanels, OnlyTheErrorLevelOfTheErrorControlsIsAnnounced) {
  auto p = Make(kArcTaperErrTemplate, kArcTaperErrPanelNo);
  p->Show(true);
  // The box starts checked from the fixture, so one click clears it.
  EXPECT_EQ(Click(*p, kTaperErrorOut), kNoAnswer);
  EXPECT_EQ(PdlGetArcTaperErrOut(Class()), 0);
  EXPECT_FALSE(p->Checked(kTaperErrorOut));
  EXPECT_EQ(Pick(*p, kTaperErrorLevel, 5), kChanged);
  EXPECT_EQ(PdlGetArcTaperErrLevel(Class()), 6);
  EXPECT_EQ(PanelGet(&p->record, kErrorLevel), 6);
  EXPECT_EQ(Pick(*p, kTaperErrorLineNo, 0), kNoAnswer);
  EXPECT_EQ(PdlGetArcTaperErrLineNo(Class()), 1);
  // Shown again, the lists are filled afresh on the stored numbers.
  p->Show(false);
  p->Show(true);
  EXPECT_EQ(Combo(*p, kTaperErrorLevel)->currentIndex(), 5);
  EXPECT_EQ(Combo(*p, kTaperErrorLineNo)->currentIndex(), 0);
}

TEST_F(TaperArcPanels, TheSurfaceMountPanelKeepsItsModeAndWidthInTheCommonSettings) {
  // The whole group is read, changed and put back, so its other members keep their values.
  PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
  t.mode = 2;
  PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
  PdsTaperWidthPut(DDM_Open_PDSCommon(ctx), 30000);
  EXPECT_EQ(PdsWord(4338), 2) << "the mode lies at byte 4338 of the page";
  EXPECT_EQ(PdsWord(4466), 30000) << "the width at byte 4466";
  auto p = Make(kSmdTaperTemplate, kSmdTaperPanelNo);
  // The length comes from the class page, shared with the arc-taper panels, but is shown with four
  // decimals here. The mode and the width come from the common settings.
  EXPECT_EQ(p->Text(kSmdTaperLength), " 1.5000");
  EXPECT_TRUE(p->Checked(kSmdTaperBox));
  EXPECT_FALSE(p->Checked(kSmdTaperSingle));
  p->Show(true);
  EXPECT_EQ(p->Text(kSmdTaperWidth), " 0.3000");
  EXPECT_TRUE(p->Checked(kTaperErrorOut));
  EXPECT_EQ(Combo(*p, kTaperErrorLevel)->currentIndex(), 1);

  // The typed length goes to the class page and the typed width to the common page, and the
  // command is told of neither.
  EXPECT_EQ(Enter(*p, kSmdTaperLength, {"0.75"}), kNoAnswer);
  EXPECT_EQ(PdlGetArcTaperLength(Class()), 75000);
  EXPECT_EQ(p->Text(kSmdTaperLength), " 0.7500");
  EXPECT_EQ(Enter(*p, kSmdTaperWidth, {"0.2"}), kNoAnswer);
  EXPECT_EQ(PdsWord(4466), 20000);
  EXPECT_EQ(PanelGet(&p->record, kTaperWidth), 20000);
  EXPECT_EQ(Click(*p, kSmdTaperSingle), Answer(DIN_ANS_PANEL, 0));
  EXPECT_EQ(PdsWord(4338), 0);
  EXPECT_TRUE(p->Checked(kSmdTaperSingle));
  EXPECT_FALSE(p->Checked(kSmdTaperBox));
  // The second half of the answer is the mode itself, 0 for single and 2 for box, so the command
  // learns which one was picked.
  EXPECT_EQ(Click(*p, kSmdTaperBox), Answer(DIN_ANS_PANEL, 2));
  EXPECT_EQ(PdsWord(4338), 2);
  EXPECT_EQ(PanelGet(&p->record, kSelectionMode), 2);
}

TEST_F(TaperArcPanels, ASurfaceMountModeOfNeitherSingleNorBoxChecksNoRadio) {
  PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
  // Mode 1 lies between the two modes that have a radio button.
  t.mode = 1;
  PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
  auto p = Make(kSmdTaperTemplate, kSmdTaperPanelNo);
  EXPECT_FALSE(p->Checked(kSmdTaperSingle));
  EXPECT_FALSE(p->Checked(kSmdTaperBox));
}

TEST_F(TaperArcPanels, ChangesMadeWhileTheCommandWorksReachThePagesAtTheNextEvent) {
  auto p = Make(kSmdTaperTemplate, kSmdTaperPanelNo);
  p->Click(kSmdTaperSingle);  // no request waits
  // Queued before the field takes the focus, since it is the focus that asks for the value.
  quillet::ScriptAnswer({{"0.4"}});
  p->Focus(kSmdTaperWidth);
  EXPECT_EQ(PdsWord(4338), 0) << "untouched so far (the page starts at 0)";
  PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
  // The page already held 0, the value the pending click will write, so it is moved to 2 first;
  // otherwise the later write could not be seen.
  t.mode = 2;
  PdsTaperPut(DDM_Open_PDSCommon(ctx), t);
  EXPECT_EQ(PdsWord(4466), 0);
  // The first event with a request waiting delivers both held changes: mode 0, and 0.4 mm as
  // 40000.
  AnswerOf([&] { p->Show(true); });
  EXPECT_EQ(PdsWord(4338), 0);
  EXPECT_EQ(PdsWord(4466), 40000);
}

}  // namespace
