// The dimension-text, pin-creation and net-check panels: their windows made
// alone from their templates on a new design, clicks and value boxes
// scripted, answers read off a waiting request.
#include "editor/figure/dim_pin_net_panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/db/files/db_init.h"
#include "core/tables/defvia_table.h"
#include "core/tables/text_line_table.h"
#include "editor/figure/pin_net_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelHarness;
using Answered = std::pair<int, int>;  // kind and value, kind -1 for none
constexpr Answered kNone{-1, -1};

// Each test gets an empty design of its own. SetUp goes from the store to the tables, the request
// system and the work store, and TearDown undoes this in reverse. A failed ASSERT in SetUp skips
// the test body, but TearDown still runs.
struct DimPinNetPanels : tolva::test::MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
  }
  void TearDown() override {
    // The script of typed answers lives outside the fixture, so one left unused here would be
    // handed to a value box of the next test.
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    MemoryStore::TearDown();
  }
  // What the action answers a request waiting meanwhile, as the command
  // thread would wait.
  static Answered Answer(const std::function<void()>& action) { return tolva::test::PanelAnswerOf(action); }
  // A panel without this list gives no lines instead of a null access, so a missing control shows
  // up as a failed comparison.
  static std::vector<std::string> Lines(const PanelHarness& p, int id) {
    std::vector<std::string> out;
    for (int i = 0; p.List(id) && i < p.List(id)->count(); ++i) out.push_back(p.List(id)->item(i)->text().toStdString());
    return out;
  }
  // Gives the first selected line, counted from 0. The result is -1 both when nothing is selected
  // and when the panel has no such list.
  static int Selected(const PanelHarness& p, int id) {
    for (int i = 0; p.List(id) && i < p.List(id)->count(); ++i)
      if (p.List(id)->item(i)->isSelected()) return i;
    return -1;
  }
  // The user clicks line i of a one-choice list.
  static void Pick(PanelHarness& p, int id, int i) {
    QListWidgetItem* item = p.List(id)->item(i);
    // Toggles as a click would, so picking the line already selected takes its selection away.
    // Line i must exist, since there is no null check here.
    item->setSelected(!item->isSelected());
    // Lets Qt deliver whatever the selection change has queued, so the caller sees the panel's
    // reaction and not the state before it.
    QApplication::processEvents();
  }
  void* TextLines() { return DDM_Open_TextLineTable(ctx); }
  // Text lines 1..n shown, row k of width k/10 mm; the high-use ones marked.
  void ShowTextLines(int32_t n, std::initializer_list<int32_t> highUse, int32_t active) {
    void* t = TextLines();
    // The row count sits 8 bytes into the table's page data. It is copied in as raw bytes because
    // there is no typed access to it here.
    std::memcpy(static_cast<char*>(DAM_GetPageData(static_cast<DataPH*>(t))) + 8, &n, sizeof n);
    for (int32_t k = 1; k <= n; ++k) {
      TLtblRec* row = TTL_Get_TLtblRec(t, k);
      row->aptNo = 0;
      // Widths are stored as 100000 to the millimetre: row 2 gets 20000, which the list shows as
      // "2 0.200".
      row->width = k * 10000;
      // Clears the high-use bit left by an earlier call, because one test fills the table twice.
      // The marks asked for are set after this loop, or it would wipe them.
      row->textType &= ~0x20u;
    }
    for (int32_t k : highUse) TTL_Get_TLtblRec(t, k)->textType |= 0x20u;
    tTL_SetActiveLTblNo(t, active);
  }
};

// ---- Dimension-text panels --------------------------------------------------

TEST_F(DimPinNetPanels, DecimalsStepBetweenOneAndFourAndTheArrowAtTheEndIsDisabled) {
  PanelHarness p(kDimLineTemplate, kDimLinePanelNo);
  // Written straight into the record without showing the panel again. The arrow must therefore
  // count from the record: 3 and one step up give 4.
  pin_net::Set(&p.record, &DimTextRec::decimals, 3);
  // The answer names the decimals box and not the arrow, so the command sees one control whichever
  // arrow was used.
  EXPECT_EQ(Answer([&] { p.Click(kDimDecimalsUp); }), (Answered{DIN_ANS_PANEL, kDimDecimals}));
  EXPECT_EQ(pin_net::Get(&p.record, &DimTextRec::decimals), 4);
  EXPECT_EQ(p.Text(kDimDecimals), "4");
  EXPECT_FALSE(p.Enabled(kDimDecimalsUp));
  EXPECT_TRUE(p.Enabled(kDimDecimalsDown));
  p.Click(kDimDecimalsUp);  // disabled: nothing
  EXPECT_EQ(pin_net::Get(&p.record, &DimTextRec::decimals), 4);
  // Four clicks from 4: the first three reach 3, 2 and 1, and the fourth falls on an arrow that is
  // already disabled. The value must not reach 0.
  for (int i = 0; i < 4; ++i) p.Click(kDimDecimalsDown);
  EXPECT_EQ(pin_net::Get(&p.record, &DimTextRec::decimals), 1);
  EXPECT_EQ(p.Text(kDimDecimals), "1");
  EXPECT_FALSE(p.Enabled(kDimDecimalsDown));
  EXPECT_TRUE(p.Enabled(kDimDecimalsUp));
}

TEST_F(DimPinNetPanels, ModeRadiosAndTheAngleBoxKeepTheTextModeConsistent) {
  PanelHarness p(kDimLineTemplate, kDimLinePanelNo);
  // Reads the record anew at each call, so every check below sees the state after the latest
  // click.
  auto rec = [&] { return pin_net::DimText(&p.record); };
  EXPECT_TRUE(p.Checked(kDimData)) << "made on data mode";
  // Point mode, then angled text: the mode returns to data with its radios.
  p.Click(kDimPoint);
  EXPECT_EQ(rec().dimMode, 1);
  p.Click(kDimCentre);
  EXPECT_EQ(rec().centred, 1);
  EXPECT_EQ(Answer([&] { p.Click(kDimAngle); }), (Answered{DIN_ANS_PANEL, kDimAngle}));
  // The text mode is 0 for normal, 1 for slanted and 2 for angled. The dimension mode is 0 for
  // data, 1 for point and 2 for line width. Turning the angle on drops the centring and leaves
  // point mode in the same click.
  EXPECT_EQ(rec().textMode, 2);
  EXPECT_EQ(rec().centred, 0);
  EXPECT_EQ(rec().dimMode, 0);
  EXPECT_TRUE(p.Checked(kDimData));
  EXPECT_FALSE(p.Checked(kDimPoint));
  for (int id : {kDimSlant, kDimCentre}) {
    EXPECT_FALSE(p.Enabled(id)) << id;
    EXPECT_FALSE(p.Checked(id)) << id;
  }
  // Data keeps the boxes off while the text is angled; line width turns the
  // angle off.
  p.Click(kDimData);
  EXPECT_FALSE(p.Enabled(kDimSlant));
  EXPECT_EQ(Answer([&] { p.Click(kDimWidth); }), (Answered{DIN_ANS_PANEL, kDimWidth}));
  EXPECT_EQ(rec().dimMode, 2);
  EXPECT_EQ(rec().textMode, 0);
  EXPECT_FALSE(p.Checked(kDimAngle));
  // The angle is off by now, yet the boxes stay disabled: line width blocks them by itself, so
  // clearing the angle is not enough.
  EXPECT_FALSE(p.Enabled(kDimSlant));
  // Point enables the boxes again; slanted text is the box's state.
  p.Click(kDimPoint);
  EXPECT_TRUE(p.Enabled(kDimSlant));
  EXPECT_EQ(Answer([&] { p.Click(kDimSlant); }), (Answered{DIN_ANS_PANEL, kDimSlant}));
  EXPECT_EQ(rec().textMode, 1);
  // The first click takes the text from slanted (1) to angled (2), the second to normal (0). The
  // earlier slant is not remembered.
  p.Click(kDimAngle);
  p.Click(kDimAngle);  // off again: normal text, boxes back
  EXPECT_EQ(rec().textMode, 0);
  EXPECT_TRUE(p.Enabled(kDimSlant));
  EXPECT_TRUE(p.Enabled(kDimCentre));
}

TEST_F(DimPinNetPanels, PairsAndTheGivenTextAnswerOnlyWhenTheirValueChanges) {
  // The via and arc panels differ only in their ids and in the field their pair writes, so a
  // pointer to member lets one loop check both.
  struct Case {
    int tmpl, first, second;
    int32_t DimTextRec::*field;
  } cases[] = {{kLeaderViaTemplate, kDimFlash, kDimHole, &DimTextRec::flashHole},
               {kLeaderArcTemplate, kDimDiameter, kDimRadius, &DimTextRec::diaRadius}};
  for (const Case& c : cases) {
    PanelHarness p(c.tmpl);
    p.Show(true);
    // On a new record these two panels keep the given-text box disabled. The arrow panel further
    // down lets it be clicked at once.
    EXPECT_FALSE(p.Enabled(kDimGiven)) << c.tmpl;
    EXPECT_TRUE(p.Checked(c.first));
    // The first radio is already on, so the click changes no value and the waiting request must
    // stay unanswered.
    EXPECT_EQ(Answer([&] { p.Click(c.first); }), kNone) << c.tmpl;
    EXPECT_TRUE(p.Checked(c.first)) << "the radio on stays on";
    EXPECT_EQ(Answer([&] { p.Click(c.second); }), (Answered{DIN_ANS_PANEL, c.second}));
    EXPECT_EQ(pin_net::Get(&p.record, c.field), 1);
    EXPECT_FALSE(p.Checked(c.first));
    EXPECT_TRUE(p.Checked(c.second));
  }
  PanelHarness arrow(kLeaderArrowTemplate);
  arrow.Show(true);
  EXPECT_EQ(Answer([&] { arrow.Click(kDimGiven); }), (Answered{DIN_ANS_PANEL, kDimGiven}));
  EXPECT_EQ(pin_net::Get(&arrow.record, &DimTextRec::textGiven), 1);
  // Shown again from a record that already holds the box's state.
  arrow.Show(false);
  // Changed while the panel is hidden: the box was left checked and the record now says 0. On
  // showing, the record must win over the box.
  pin_net::Set(&arrow.record, &DimTextRec::textGiven, 0);
  arrow.Show(true);
  EXPECT_FALSE(arrow.Checked(kDimGiven));
}

TEST_F(DimPinNetPanels, TheHeightBoxTakesHundredthsToFifteenAndACancelChangesNothing) {
  PanelHarness p(kLeaderArrowTemplate);
  pin_net::Set(&p.record, &DimTextRec::height, 1.5);
  p.Show(true);
  EXPECT_EQ(p.Text(kDimHeight), "1.500");
  // An empty answer stands for leaving the box with escape: no answer is sent and the height stays
  // 1.5.
  quillet::ScriptAnswer({{}});  // escaped
  EXPECT_EQ(Answer([&] { p.Focus(kDimHeight); }), kNone);
  EXPECT_EQ(pin_net::Get(&p.record, &DimTextRec::height), 1.5);
  quillet::ClearScript();
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  // Two values typed into one prompt: 15.5 is above the limit of 15 and raises the range message,
  // then 2.25 is accepted. Both 1.5 and 2.25 are exact in binary, so comparing for equality is
  // sound.
  quillet::ScriptAnswer({{"15.5", "2.25"}});
  EXPECT_EQ(Answer([&] { p.Focus(kDimHeight); }), (Answered{DIN_ANS_PANEL, kDimHeight}));
  EXPECT_EQ(pin_net::Get(&p.record, &DimTextRec::height), 2.25);
  EXPECT_EQ(p.Text(kDimHeight), "2.250");
}

TEST_F(DimPinNetPanels, TheTextLineListPutsHighUseRowsFirstAndTheChoiceBecomesActive) {
  ShowTextLines(3, {}, 2);
  {
    // The block ends this panel before the table is filled anew, so the first list never meets the
    // second set of rows.
    PanelHarness p(kDimLineTemplate);
    p.Show(true);
    EXPECT_EQ(Lines(p, kDimTextLine), (std::vector<std::string>{"1 0.100", "2 0.200", "3 0.300"}))
        << "no separator without high-use rows";
    EXPECT_EQ(Selected(p, kDimTextLine), 1);
    EXPECT_EQ(Answer([&] { Pick(p, kDimTextLine, 2); }), kNone) << "a choice sends no answer";
    EXPECT_EQ(TTL_GetActiveLTblNo(TextLines()), 3);
    EXPECT_EQ(Selected(p, kDimTextLine), 2);
  }
  ShowTextLines(3, {3}, 3);
  PanelHarness p(kLeaderArcTemplate);
  p.Show(true);
  // Row 3 appears twice, once above the separator and once in its normal place. Code that turns a
  // line into a row must therefore allow for the high-use part and the separator.
  EXPECT_EQ(Lines(p, kDimTextLine),
            (std::vector<std::string>{"3 0.300", kDimTextLineSeparator, "1 0.100", "2 0.200", "3 0.300"}));
  EXPECT_EQ(Selected(p, kDimTextLine), 0) << "the active row among the high-use ones";
  Pick(p, kDimTextLine, 1);
  ASSERT_FALSE(tolva::test::Beeps().empty());
  EXPECT_EQ(tolva::test::Beeps().back(), plat::MB_ICONERROR);
  EXPECT_EQ(Selected(p, kDimTextLine), 0) << "the separator is refused";
  // The refusal must restore the old selection and also remove the one on the separator, leaving
  // exactly one line selected.
  EXPECT_EQ(p.List(kDimTextLine)->selectedItems().size(), 1);
  // Chosen while the command works: the row becomes active at the next event.
  Pick(p, kDimTextLine, 2);
  EXPECT_EQ(TTL_GetActiveLTblNo(TextLines()), 3);
  // This radio is already on, so the click changes nothing itself. It only brings an event while a
  // request waits, which is when the pending choice is carried out.
  Answer([&] { p.Click(kDimDiameter); });
  EXPECT_EQ(TTL_GetActiveLTblNo(TextLines()), 1);
}

// ---- Pin-creation panels ----------------------------------------------------

TEST_F(DimPinNetPanels, RotationArrowsTurnByQuartersFromTheQuarterBelow) {
  // Angles are stored as 1000 to the degree. The value first drops to the quarter below and then
  // turns: 350000 becomes 270000, and one quarter up gives 360000, stored as 0. Likewise 135000
  // becomes 90000, and one quarter down gives 0.
  struct Case {
    int32_t stored;
    bool up;
    int32_t after;
    const char* shown;
  } cases[] = {{350000, true, 0, "0"},          {0, false, 270000, "270"}, {90000, true, 180000, "180"},
               {135000, false, 0, "0"},         {270000, true, 0, "0"},    {-90000, true, 0, "0"}};
  PanelHarness p(kSmdPinTemplate, kSmdPinPanelNo);
  for (const Case& c : cases) {
    pin_net::Set(&p.record, &PinCreateRec::rotation, c.stored);
    // The pin panels answer with 0 instead of the control's id, so the command learns that
    // something changed and reads the record for what it was.
    EXPECT_EQ(Answer([&] { p.Click(c.up ? kPinRotationUp : kPinRotationDown); }), (Answered{DIN_ANS_PANEL, 0}));
    EXPECT_EQ(pin_net::Get(&p.record, &PinCreateRec::rotation), c.after) << c.stored;
    EXPECT_EQ(p.Text(kPinRotation), c.shown) << c.stored;
  }
}

TEST_F(DimPinNetPanels, ThePinNameTakesOneStarAtMostAndABlankNameIsAskedAgain) {
  PanelHarness p(kPinCreateTemplate, kPinCreatePanelNo);
  pin_net::SetPinName(&p.record, "*");
  p.Show(true);
  EXPECT_EQ(p.Text(kPinName), "*");
  quillet::ScriptAnswer({{"P**"}});
  EXPECT_EQ(Answer([&] { p.Focus(kPinName); }), kNone);
  EXPECT_EQ(tolva::test::Beeps().back(), plat::MB_ICONERROR);
  EXPECT_EQ(pin_net::PinName(&p.record)[0], '*') << "refused";
  // Starts the script afresh, so the prompts counted below belong to this visit alone and not to
  // the refused "P**".
  quillet::ClearScript();
  // Two separate scripted answers, one per prompt: the blank name ends the first prompt, and the
  // box opens a second one for "P *".
  quillet::ScriptAnswer({{"  "}});
  quillet::ScriptAnswer({{"P *"}});
  EXPECT_EQ(Answer([&] { p.Focus(kPinName); }), (Answered{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(quillet::ScriptedPrompts().size(), 2u) << "asked again after the blank name";
  EXPECT_STREQ(pin_net::PinName(&p.record).data(), "P *") << "stored as typed";
  EXPECT_EQ(p.Text(kPinName), "P *");
}

TEST_F(DimPinNetPanels, NumbersAndPitchAreStoredInTheirUnits) {
  PanelHarness p(kAutoPinTemplate, kAutoPinPanelNo);
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  } cases[] = {{kPinStart, "5", "5"}, {kPinStep, "32000", "32000"}, {kPinCount, "40", "40"}, {kPinPitch, "2.54", " 2.5400"}};
  for (const Case& c : cases) {
    quillet::ClearScript();
    quillet::ScriptAnswer({{c.typed}});
    EXPECT_EQ(Answer([&] { p.Focus(c.id); }), (Answered{DIN_ANS_PANEL, 0})) << c.id;
    EXPECT_EQ(p.Text(c.id), c.shown);
  }
  // Read once after all four entries, which also shows that a later entry leaves the earlier
  // fields alone.
  const PinCreateRec r = pin_net::PinCreate(&p.record);
  EXPECT_EQ(r.startNo, 5);
  EXPECT_EQ(r.step, 32000);
  EXPECT_EQ(r.count, 40);
  // The pitch is stored as 100000 to the millimetre, so 2.54 becomes 254000, while the three
  // numbers are kept as typed.
  EXPECT_EQ(r.pitch, 254000);
  // The initialise button answers 1, which sets it apart from the value boxes and their 0.
  EXPECT_EQ(Answer([&] { p.Click(kPinInit); }), (Answered{DIN_ANS_PANEL, 1}));
}

TEST_F(DimPinNetPanels, TheDefinedViaListOffersRowsInUseAndTheChoiceIsShownAgain) {
  void* table = DDM_Open_DefViaTable(ctx);
  ASSERT_NE(table, nullptr);
  PanelHarness off(kPinCreateTemplate);
  off.Show(true);
  EXPECT_FALSE(off.Enabled(kPinDefViaConv)) << "the design does not use defined vias";
  EXPECT_FALSE(off.Enabled(kPinDefVia));
  // Switched on only after the first panel was checked. The second panel is made later and so sees
  // a design that uses defined vias.
  static_cast<DefViaTableHead*>(table)->useSwitch = 1;
  // Six bytes, so the terminating zero is copied along with the five characters.
  std::memcpy(TDV_Get_DefViaTblRec(table, 7)->name, "V 7 A", 6);
  PanelHarness p(kPinCreateTemplate);
  p.Show(true);
  EXPECT_TRUE(p.Enabled(kPinDefViaConv));
  const std::vector<std::string> lines = Lines(p, kPinDefVia);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "-1");
  EXPECT_EQ(lines[7], "A7");
  EXPECT_EQ(Selected(p, kPinDefVia), 0);
  EXPECT_EQ(Answer([&] { Pick(p, kPinDefVia, 7); }), (Answered{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(pin_net::Get(&p.record, &PinCreateRec::defViaNo), 7);
  // The name is shown without its blanks: "V 7 A" in the table reads "V7A" on the panel.
  EXPECT_EQ(p.Text(kPinDefViaName), "V7A");
  p.Show(false);
  p.Show(true);
  EXPECT_EQ(Selected(p, kPinDefVia), 7);
  EXPECT_EQ(p.Text(kPinDefViaName), "V7A");
  // Picked with no request waiting, and the record still changes at once, unlike the text-line
  // list, which holds its choice back.
  Pick(p, kPinDefVia, 0);
  EXPECT_EQ(pin_net::Get(&p.record, &PinCreateRec::defViaNo), 0);
  EXPECT_EQ(p.Text(kPinDefViaName), "");
  EXPECT_EQ(Answer([&] { p.Click(kPinDefViaConv); }), (Answered{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(pin_net::Get(&p.record, &PinCreateRec::defViaConv), 1);
}

// ---- Net-check panel ----------------------------------------------------------

TEST_F(DimPinNetPanels, TheNetCheckPanelStartsOnAutoScaleAndShowsTheTotalLength) {
  PanelHarness p(kNetCheckTemplate, kNetCheckPanelNo);
  EXPECT_TRUE(p.Checked(kNetAutoScale));
  EXPECT_EQ(p.Text(kNetTotal), "0");
  // The field holds the opposite of the box: 0 while auto scale is checked, 1 once it is cleared.
  EXPECT_EQ(pin_net::Get(&p.record, &NetCheckPanelRec::autoScaleOff), 0);
  pin_net::Set(&p.record, &NetCheckPanelRec::totalLength, 1234567);
  p.Show(true);
  // Lengths are stored as 100000 to the millimetre: 1234567 is 12.34567, rounded to three decimals
  // and padded to nine characters.
  EXPECT_EQ(p.Text(kNetTotal), "   12.346");
  EXPECT_EQ(Answer([&] { p.Click(kNetAutoScale); }), kNone);
  EXPECT_EQ(pin_net::Get(&p.record, &NetCheckPanelRec::autoScaleOff), 1);
  EXPECT_FALSE(p.Checked(kNetAutoScale));
  p.Click(kNetAutoScale);
  EXPECT_EQ(pin_net::Get(&p.record, &NetCheckPanelRec::autoScaleOff), 0);
  // The net check has found nothing yet: the list closes at once, unanswered.
  EXPECT_EQ(Answer([&] { p.Click(kNetConnList); }), kNone);
}

TEST_F(DimPinNetPanels, EachPanelIsBuiltFromItsTemplateWithItsControls) {
  const std::map<int, std::vector<int>> controls = {
      {kDimLineTemplate,
       {kDimData, kDimPoint, kDimWidth, kDimSlant, kDimAngle, kDimCentre, kDimDecimals, kDimDecimalsUp,
        kDimDecimalsDown, kDimHeight, kDimTextLine}},
      {kLeaderArrowTemplate, {kDimGiven, kDimHeight, kDimTextLine}},
      {kLeaderViaTemplate, {kDimFlash, kDimHole, kDimDecimals, kDimDecimalsUp, kDimHeight, kDimTextLine, kDimGiven}},
      {kLeaderArcTemplate, {kDimDiameter, kDimRadius, kDimDecimals, kDimDecimalsDown, kDimHeight, kDimTextLine, kDimGiven}},
      {kPinCreateTemplate, {kPinInit, kPinName, kPinStart, kPinDefVia, kPinDefViaName, kPinDefViaConv}},
      {kAutoPinTemplate,
       {kPinInit, kPinName, kPinStart, kPinStep, kPinPitch, kPinCount, kPinDefVia, kPinDefViaName, kPinDefViaConv}},
      {kSmdPinTemplate,
       {kPinInit, kPinName, kPinStart, kPinStep, kPinPitch, kPinCount, kPinRotation, kPinRotationUp,
        kPinRotationDown, kPinDefVia, kPinDefViaName}},
      {kNetCheckTemplate, {kNetAutoScale, kNetConnList, kNetTotal}},
  };
  for (const auto& [tmpl, ids] : controls) {
    PanelHarness p(tmpl);
    // Fatal, since the panel is dereferenced right after. The controls are then looked up by
    // object name, which is their id in decimal digits.
    ASSERT_NE(p.panel, nullptr) << tmpl;
    EXPECT_EQ(p.panel->objectName(), QString::number(tmpl));
    for (int id : ids) EXPECT_NE(p.panel->findChild<QWidget*>(QString::number(id)), nullptr) << tmpl << " " << id;
  }
  // The loop above only proves that controls are there. These last checks prove that two panels
  // lack a control their relatives have.
  PanelHarness smd(kSmdPinTemplate);
  EXPECT_EQ(smd.panel->findChild<QWidget*>(QString::number(kPinDefViaConv)), nullptr) << "no 定義VIA化 on 182";
  PanelHarness pin(kPinCreateTemplate);
  EXPECT_EQ(pin.panel->findChild<QWidget*>(QString::number(kPinStep)), nullptr);
}

}  // namespace
