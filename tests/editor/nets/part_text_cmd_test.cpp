// The part-derived text commands through the command thread: single assign,
// part and pin-name texts picked, dragged and placed (with back, finish and
// the panel's changes), and the box commands' texts at the parts' origins;
// the parts' holds and releases as the member client sees them.
#include "editor/nets/part_text_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/tables/level_table.h"
#include "editor/parts/text_draw.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_pick_list.h"
#include "editor/parts/text_settings.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "tests/editor/parts/placed_parts_fixture.h"

namespace {

using parts_test::kMm;
using tolva::test::PortCall;

// Makes texts from the names of placed parts and of their pins, one by one or for a whole box. In
// the single commands a pick puts the text on the cursor and a click places it, but it stays
// pending in the temporary list until the next pick or the finish writes it to the design. The box
// commands hold the parts, ask, and then add a text at each part's origin. The fixture follows the
// command by its prompts, reads the texts back from the active level, and checks through reports
// and record bits that no part stays held.
constexpr int kPromptPart = 48, kPromptPin = 69, kPromptPlace = 15, kPromptSure = 8;
constexpr int kAssignSingle = 40360, kPartSingle = 40362, kPinSingle = 40388, kAssignBox = 40093, kPartBox = 40094;
constexpr int16_t kActive = 2;
// An angle as the part word and the text flags store it, thousandths of a degree above the low
// eight bits: Deg(90) is 90000 * 256 = 23040000. The low bits stay free, bit 0 for the mirror.
constexpr uint32_t Deg(uint32_t d) { return d * 1000u << 8; }

struct PartTextCmd : parts_test::PlacedParts {
  DataPH* shape = nullptr;
  void SetUp() override {
    PlacedParts::SetUp();
    ASSERT_EQ(PDT_ModuleInit(ctx), 1);
    // Every character a bar of the full height with an advance of 10.
    const FontPoint bar[] = {{10, 0}, {0, 0}, {0, 32}};
    // Only the characters of the names used in these tests get strokes. A test with other letters
    // should enter them here.
    for (int c : {'U', 'R', 'C', '1', '2', '3', '4', '5', 'P', 'A', 'T'}) ASSERT_EQ(FNT_Entry(c, 3, bar), 1);
    TLV_SetActiveLevel(TLV_Get_TlvClass(), kActive);
    DataPH* cls = PDT_GetPDTClass();
    // A common start for the assign and part texts; the tests on angles set their own mode over
    // it.
    for (PdtTxKind k : {kPdtTxAssign, kPdtTxPart}) {
      auto set = k == kPdtTxAssign ? &PdtSetAsnTxPlaceMode : &PdtSetPartTxPlaceMode;
      set(cls, kPdtPlaceFree);
    }
    PdtSetAsnTxHeight(cls, 32000);
    PdtSetPartTxHeight(cls, 32000);
    shape = Shape("RES");
    TZMC_TestTakeReports();
  }
  // The placement's own reports are dropped, so that later counts show only what the command did.
  DataPH* At(const char* assign, int32_t x, int32_t y, uint32_t word = 0) {
    DataPH* p = Place(shape, assign, x, y, word);
    TZMC_TestTakeReports();
    return p;
  }
  struct Text {
    std::string s;
    int32_t x, y;
    uint32_t flags;
    int32_t elementNo;
  };
  // The live texts on the active level, in design order.
  std::vector<Text> Texts() {
    std::vector<Text> out;
    // Deleted texts stay in their pages with a status bit, so they are skipped here. Returning
    // true carries the walk on to the next record.
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
      if (level != kActive || (t.status & kTextDeleted)) return true;
      std::string s;
      // Each code is cut to one byte, which is enough for the plain letters and digits used here.
      for (int i = 0; i < t.count; ++i) s += char(t.codes[i]);
      out.push_back({s, t.x, t.y, t.flags, t.elementNo});
      return true;
    });
    return out;
  }
  std::vector<std::string> Strings() {
    std::vector<std::string> out;
    for (const Text& t : Texts()) out.push_back(t.s);
    return out;
  }
  // Holds minus releases of parts by element number, over every report
  // since the last call; and whether the reports end with a flush.
  std::map<int32_t, int> held;
  bool endsWithFlush = false;
  // Taking the reports empties the recorder, so the balance is kept in 'held' from call to call. A
  // hold adds one, but a release sets the part to zero, so a single release ends any number of
  // holds. With no new reports endsWithFlush keeps its last value.
  void TakeReports() {
    const auto reports = TZMC_TestTakeReports();
    for (const auto& r : reports) {
      if (r.dataCode != kPageCodeSymbol) continue;
      if (r.operation == kTzmcLock) ++held[r.elementNo];
      if (r.operation == kTzmcUnlock) held[r.elementNo] = 0;
    }
    if (!reports.empty()) endsWithFlush = reports.back().dataCode == 0 && reports.back().operation == kTzmcUpdate;
  }
  // Looks at both sides: what the other members were told and the held and in-use bits in the
  // design's own records. It takes the reports first, so endsWithFlush is up to date once this has
  // been called.
  bool AnyPartHeld() {
    TakeReports();
    for (auto [no, n] : held)
      if (n > 0) return true;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      if (Rec(p).head & (kPdpHeld | kPdpInUse)) return true;
    return false;
  }
  void Start(int menu, int prompt = kPromptPart, int type = DIN_REQ_POINT) {
    ui->MenuRaw(menu);
    Wait(type, prompt);
  }
  // The pick has to hit something, since a miss leaves the prompt where it was and the first Wait
  // would not be met. The last prompt is that of the next pick, which differs between parts and
  // pins.
  void PickAndPlace(FmtXY pick, FmtXY to, int prompt = kPromptPart) {
    ui->Points({{pick.x, pick.y}});
    Wait(DIN_REQ_POINT, kPromptPlace);
    ui->Points({{to.x, to.y}});
    Wait(DIN_REQ_POINT, prompt);
  }
  // The finish that ends the command.
  void Finish() {
    // One Space ends the command only from a pick, a box or the box question. With a text on the
    // cursor it just drops the text, and this Wait would fail.
    ui->Space();
    Wait(DIN_REQ_NONE, 1);
  }
  // The top request's rubber band, as steps.
  std::vector<RubberStep> Band() {
    std::vector<RubberStep> out;
    // The request belongs to the command thread, which may replace it at any time, so the steps
    // are copied out under the lock. An empty result means no request or no band.
    DIN_LockStack();
    if (const DinRequest* top = DIN_TopRequest(); top && top->rubber)
      out.assign(RubberListSteps(top->rubber), RubberListSteps(top->rubber) + top->rubber->stepCount);
    DIN_UnlockStack();
    return out;
  }
  // Counts from the start of the test, so a second beep is expected as 2, not as 1.
  int Beeps() { return int(ui->Calls(PortCall::kBeep).size()); }
};

// Each text goes in one step late: after the first placement the design has none, after the second
// U1, after the third U1 and U2. The finish adds the last one.
TEST_F(PartTextCmd, SingleAssignTextsEnterTheDesignAtTheNextPickAndFinishKeepsThemInOrder) {
  At("U1", 0, 0), At("U2", 5 * kMm, 0), At("U3", 10 * kMm, 0);
  Start(kAssignSingle);
  PickAndPlace({0, 0}, {0, 3 * kMm});
  EXPECT_TRUE(Texts().empty()) << "the placed text is still pending";
  PickAndPlace({5 * kMm, 0}, {5 * kMm, 3 * kMm});
  EXPECT_EQ(Strings(), std::vector<std::string>{"U1"}) << "the next pick commits the text before";
  PickAndPlace({10 * kMm, 0}, {10 * kMm, 3 * kMm});
  Finish();
  const auto texts = Texts();
  ASSERT_EQ(Strings(), (std::vector<std::string>{"U1", "U2", "U3"}));
  EXPECT_EQ(texts[2].x, 10 * kMm);
  EXPECT_EQ(texts[2].y, 3 * kMm);
  // The element numbers must rise in the order of placing.
  EXPECT_LT(texts[0].elementNo, texts[1].elementNo);
  EXPECT_LT(texts[1].elementNo, texts[2].elementNo);
  // AnyPartHeld has to come before the flush check, because it takes the reports that set the
  // flag.
  EXPECT_FALSE(AnyPartHeld());
  EXPECT_TRUE(endsWithFlush);
}

// U1 went into the design at the second pick, so back reaches the pending U2. It is placed anew,
// taken up again and dropped by Space, and only U1 is left at the end.
TEST_F(PartTextCmd, BackAfterAPlacementTakesTheTextUpAgainAndFinishThenDropsIt) {
  At("U1", 0, 0), At("U2", 5 * kMm, 0);
  Start(kAssignSingle);
  PickAndPlace({0, 0}, {0, 3 * kMm});
  PickAndPlace({5 * kMm, 0}, {5 * kMm, 3 * kMm});
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlace);
  EXPECT_FALSE(Band().empty()) << "the text hangs on the cursor";
  // Placed anew, it stands at the new point.
  ui->Points({{6 * kMm, 4 * kMm}});
  Wait(DIN_REQ_POINT, kPromptPart);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptPlace);
  ui->Space();  // the text on the cursor is dropped
  Wait(DIN_REQ_POINT, kPromptPart);
  // A dropped text must also leave the temporary list, or the finish would still write it to the
  // design.
  EXPECT_EQ(PdtTempGetList(), nullptr);
  Finish();
  EXPECT_EQ(Strings(), std::vector<std::string>{"U1"});
  EXPECT_FALSE(AnyPartHeld());
}

// The mode decides which way round the text may stand. In all these cases the part's own angle is
// not allowed, so the text is turned by half a turn and stays along the part: 270 becomes 90, and
// 0 becomes 180.
TEST_F(PartTextCmd, TheAngleFollowsThePlacementModeForEachSingleCommand) {
  struct Case {
    const char* what;
    int menu;
    int32_t mode;
    uint32_t part, text;
  } cases[] = {
      {"assign, mode 0, part at 270", kAssignSingle, 0, Deg(270), Deg(90)},
      {"assign, mode 3, part at 0", kAssignSingle, 3, Deg(0), Deg(180)},
      {"part name, mode 2, part at 90", kPartSingle, 2, Deg(90), Deg(270)},
      {"pin, mode 1, part at 0", kPinSingle, 1, Deg(0), Deg(180)},
      {"pin, mode 1, part at 90", kPinSingle, 1, Deg(90), Deg(270)},
  };
  int32_t x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The parts stay in the design from case to case, so each new one is put 10 mm further on,
    // where the pick can't hit an earlier one.
    DataPH* part = At("U1", x, 0, c.part);
    // Both settings get the mode, so the case holds whichever of them the command reads.
    PdtSetAsnTxPlaceMode(PDT_GetPDTClass(), c.mode);
    PdtSetPartTxPlaceMode(PDT_GetPDTClass(), c.mode);
    const bool pin = c.menu == kPinSingle;
    const FmtXY at = pin ? PinAt(part, 0) : FmtXY{x, 0};
    Start(c.menu, pin ? kPromptPin : kPromptPart);
    PickAndPlace(at, {x, 4 * kMm}, pin ? kPromptPin : kPromptPart);
    Finish();
    const auto texts = Texts();
    ASSERT_FALSE(texts.empty());
    // Texts of the earlier cases are still there; the newest is the last in design order.
    EXPECT_EQ(texts.back().flags, c.text);
    EXPECT_EQ(texts.back().s, pin ? "1" : c.menu == kPartSingle ? "PART" : "U1");
    x += 10 * kMm;
  }
  EXPECT_FALSE(AnyPartHeld());
}

TEST_F(PartTextCmd, AModeChangeWhileDraggingTurnsTheBand) {
  At("U1", 0, 0);
  PdtSetAsnTxPlaceMode(PDT_GetPDTClass(), 0);
  Start(kAssignSingle);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptPlace);
  // The bar of the first character goes up from its origin at 0 degrees.
  auto firstStroke = [&] {
    // If the band has no line, the result is an empty step with y at 0, which fails both the
    // upward and the downward check.
    for (const RubberStep& s : Band())
      if (s.kind == RUBBER_REL_LINE) return s;
    return RubberStep{};
  };
  EXPECT_GT(firstStroke().y, 0);
  PdtSetAsnTxPlaceMode(PDT_GetPDTClass(), 1);  // 180-270: the part at 0 gives 180
  // The new mode reaches the running drag only through this answer.
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kPromptPlace);
  EXPECT_LT(firstStroke().y, 0) << "the band turned to 180 degrees";
  ASSERT_NE(PdtTempGetList(), nullptr);
  // The pending record itself must turn, not just the band on the screen, because the record is
  // what goes into the design.
  EXPECT_EQ(PdtEntryRecord(PdtTempGetList()->entries[0])->flags, Deg(180));
  ui->Points({{0, 4 * kMm}});
  Wait(DIN_REQ_POINT, kPromptPart);
  Finish();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].flags, Deg(180));
}

// The part is mirrored in every case. Without the fixed switch its mirror passes to the text; with
// it, bit 0 of the setting decides, so "fixed off" gives an unmirrored text on a mirrored part.
TEST_F(PartTextCmd, MirrorFollowsThePartUnlessTheSettingFixesIt) {
  struct Case {
    const char* what;
    int32_t mirrorFixed;
    uint32_t setting;
    uint32_t text;
  } cases[] = {
      {"free: the part's mirror", 0, 0, 1},
      {"fixed off", 1, 0, 0},
      {"fixed on", 1, 1, 1},
  };
  int32_t x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At("U1", x, 0, 1);  // mirrored in x
    PdtSetAsnTxMirrorFixed(PDT_GetPDTClass(), c.mirrorFixed);
    PdtSetAsnTxAngle(PDT_GetPDTClass(), c.setting);
    Start(kAssignSingle);
    PickAndPlace({x, 0}, {x, 4 * kMm});
    Finish();
    // Only the mirror bit is compared; the angle above it is no matter here.
    EXPECT_EQ(Texts().back().flags & 1u, c.text);
    x += 10 * kMm;
  }
}

// The pin commands draw a line from the pin to the text while it is dragged. The band therefore
// starts with an absolute move to the pin, then the leader, then a relative move to where the
// text's strokes begin.
TEST_F(PartTextCmd, ThePinTextHangsOnALeaderFromThePinAndAMissedPinBeeps) {
  DataPH* part = At("U1", 0, 0);
  Start(kPinSingle, kPromptPin);
  // A pick that hits no pin beeps and leaves the same prompt standing.
  ui->Points({{0, 3 * kMm}});  // beside every pin
  Wait(DIN_REQ_POINT, kPromptPin);
  EXPECT_EQ(Beeps(), 1);
  const FmtXY pin = PinAt(part, 1);
  ui->Points({{pin.x, pin.y}});
  Wait(DIN_REQ_POINT, kPromptPlace);
  const auto band = Band();
  ASSERT_GE(band.size(), 3u);
  EXPECT_EQ(band[0].kind, RUBBER_MOVE);
  EXPECT_EQ(band[0].x, pin.x);
  EXPECT_EQ(band[0].y, pin.y);
  EXPECT_EQ(band[1].kind, RUBBER_REL_LINE);
  EXPECT_EQ(band[1].x, 0);
  EXPECT_EQ(band[2].kind, RUBBER_REL_MOVE) << "then the strokes of the text";
  EXPECT_FALSE(AnyPartHeld()) << "the pin's part is not held";
  ui->Points({{2 * kMm, 3 * kMm}});
  Wait(DIN_REQ_POINT, kPromptPin);
  // Back takes the text up with the leader still from the pin.
  ui->Back();
  // The pin's position has to be kept with the pending text, or the leader could not start from
  // the pin after a back.
  Wait(DIN_REQ_POINT, kPromptPlace);
  ASSERT_FALSE(Band().empty());
  EXPECT_EQ(Band()[0].x, pin.x);
  ui->Points({{3 * kMm, 3 * kMm}});
  Wait(DIN_REQ_POINT, kPromptPin);
  Finish();
  // One text only, at 3 mm: the second placement moved the text instead of adding another to the
  // one at 2 mm.
  ASSERT_EQ(Strings(), std::vector<std::string>{"2"});
  EXPECT_EQ(Texts()[0].x, 3 * kMm);
}

// An assign of blanks counts as empty and is refused with a beep. The later pick still does its
// other work first, writing the pending U1 to the design, so nothing is left for back to take up
// and it ends the command.
TEST_F(PartTextCmd, AnEmptyNameMakesNoTextAtTheFirstPickOrALaterOne) {
  At("U1", 0, 0), At("   ", 5 * kMm, 0);
  Start(kAssignSingle);
  ui->Points({{5 * kMm, 0}});
  Wait(DIN_REQ_POINT, kPromptPart);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(PdtTempGetList(), nullptr);
  PickAndPlace({0, 0}, {0, 3 * kMm});
  ui->Points({{5 * kMm, 0}});
  Wait(DIN_REQ_POINT, kPromptPart);
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(PdtTempGetList(), nullptr) << "no empty text pending";
  EXPECT_EQ(Strings(), std::vector<std::string>{"U1"}) << "the text before went in";
  // Back now ends the command: nothing is left to take up.
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Strings(), std::vector<std::string>{"U1"});
  EXPECT_FALSE(AnyPartHeld());
}

TEST_F(PartTextCmd, ThePartNameTextIsMadeEvenWhenTheNameIsEmpty) {
  DataPH* p = At("U1", 0, 0);
  // The whole field is filled with blanks, directly in the record. Unlike the assign command, this
  // one goes on to ask for the position and makes a text of no characters.
  std::memset(Rec(p).partName, ' ', sizeof Rec(p).partName);
  Start(kPartSingle);
  PickAndPlace({0, 0}, {0, 3 * kMm});
  Finish();
  EXPECT_EQ(Strings(), std::vector<std::string>{""});
  EXPECT_FALSE(AnyPartHeld());
}

TEST_F(PartTextCmd, ABoxOfFivePartsAcceptedAddsFiveTextsAtTheirOriginsAndHoldsNone) {
  // The parts stand at 0, 5, 10, 15 and 20 mm, inside the box that runs from -2 to 22 mm; R1 at a
  // height of 20 mm is above it.
  for (int i = 0; i < 5; ++i) At(("U" + std::to_string(i + 1)).c_str(), i * 5 * kMm, 0);
  At("R1", 0, 20 * kMm);  // outside the box
  Start(kAssignBox, kPromptPart, DIN_REQ_BOX);
  // An empty box: asked again.
  ui->Box({0, 40 * kMm}, {10 * kMm, 50 * kMm});
  Wait(DIN_REQ_BOX, kPromptPart);
  ui->Box({-2 * kMm, -2 * kMm}, {22 * kMm, 2 * kMm});
  Wait(DIN_REQ_CLICK, kPromptSure);
  // The parts must be held while the question stands, so that no other member changes them before
  // the answer.
  EXPECT_TRUE(AnyPartHeld()) << "held while asked";
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPromptPart);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 5u);
  // Sorted by position, so the test doesn't depend on the order in which the box yields the parts.
  std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) { return a.x < b.x; });
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(texts[i].s, "U" + std::to_string(i + 1));
    EXPECT_EQ(texts[i].x, i * 5 * kMm);
    EXPECT_EQ(texts[i].y, 0);
  }
  EXPECT_FALSE(AnyPartHeld());
  EXPECT_TRUE(endsWithFlush);
  Finish();
}

// Two ways to leave the question without texts: No returns to the box, while Space ends the whole
// command. The parts must be let go on both.
TEST_F(PartTextCmd, ABoxDeclinedOrLeftByFinishAddsNothingAndReleasesTheParts) {
  At("U1", 0, 0), At("U2", 5 * kMm, 0);
  Start(kPartBox, kPromptPart, DIN_REQ_BOX);
  ui->Box({-2 * kMm, -2 * kMm}, {8 * kMm, 2 * kMm});
  Wait(DIN_REQ_CLICK, kPromptSure);
  ui->Click(false);
  Wait(DIN_REQ_BOX, kPromptPart);
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(AnyPartHeld());
  ui->Box({-2 * kMm, -2 * kMm}, {8 * kMm, 2 * kMm});
  Wait(DIN_REQ_CLICK, kPromptSure);
  Finish();
  EXPECT_TRUE(Texts().empty());
  EXPECT_FALSE(AnyPartHeld()) << "a finish at the question lets the parts go";
}

// Without strokes the band is just two steps, the move to the pin at (7, 9) and the leader, and
// not null. The caller owns the returned list and frees it.
TEST(PztMakePinNoRubber, WithoutAStrokeTheLeaderStays) {
  RubberList* r = PztMakePinNoRubber(nullptr, nullptr, 0, 0, 7, 9);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->stepCount, 2);
  EXPECT_EQ(r->colour, RUBBER_COLOUR_WHITE);
  EXPECT_EQ(RubberListSteps(r)[0].x, 7);
  EXPECT_EQ(RubberListSteps(r)[1].kind, RUBBER_REL_LINE);
  RubberListFree(nullptr, r, "test");
}

}  // namespace
