// The single-text commands through the command thread: placing strings
// (each into the design at its click, the operation back, the panel's
// height), moving a text (fixed panel values, onto the active level, taken
// back), deleting with the last deletion taken back, and changing a string.
#include "editor/nets/text_place_cmd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/text_kind.h"
#include "editor/parts/text_settings.h"
#include "tests/editor/nets/text_cmd_fixture.h"

namespace {

using Live = tolva::test::TextCmdFixture::Live;
using Strs = std::vector<std::string>;

constexpr int kPlaceString = 17, kPlaceAt = 15, kBackQ = 24, kMovePick = 27, kMoveTo = 18, kDeletePick = 28,
              kSure = 8, kChangePick = 29;

struct TextPlaceCmd : tolva::test::TextCmdFixture {
  void SetUp() override {
    TextCmdFixture::SetUp();
    PdtSetTextHeight(PDT_GetPDTClass(), 32);
    PdtSetTextAngle(PDT_GetPDTClass(), 0);
  }
  void Place(const char* s, int32_t x, int32_t y) {
    ui->String(s);
    Wait(DIN_REQ_POINT, kPlaceAt);
    ui->Points({{x, y}});
    Wait(DIN_REQ_STRING, kPlaceString);
  }
  void StartPlace() {
    ui->MenuRaw(40090);
    Wait(DIN_REQ_STRING, kPlaceString);
  }
};

// Each text is in the design from its click (a crash after it keeps it);
// the operation back deletes the one placed last.
TEST_F(TextPlaceCmd, EachTextEntersTheDesignAtItsClickAndBackDeletesTheLast) {
  using Texts_ = std::vector<Live>;
  StartPlace();
  Reports();
  Place("A", 10, 10);
  EXPECT_EQ(Texts(), (Texts_{{1, 101, 10, 10, "A"}})) << "in the design before the finish";
  EXPECT_EQ(Reports(), (Strs{"1:101", "3:flush"}));
  Place("B", 50, 10);
  // Back at the string step asks; yes takes the second text only.
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_STRING, kPlaceString);
  EXPECT_EQ(Texts(), (Texts_{{1, 101, 10, 10, "A"}}));
  // The one taken back held before it is deleted.
  EXPECT_EQ(Reports(), (Strs{"1:102", "3:flush", "4:102", "2:102", "3:flush"}));
  // Asked again and declined: the first stays.
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(false);
  Wait(DIN_REQ_STRING, kPlaceString);
  // A string whose position is not given leaves no trace.
  ui->String("I");
  Wait(DIN_REQ_POINT, kPlaceAt);
  ui->Back();
  Wait(DIN_REQ_STRING, kPlaceString);
  EXPECT_TRUE(Reports().empty());
  Place("B", 90, 10);
  Place("I", 130, 10);
  const Texts_ placed{{1, 101, 10, 10, "A"}, {1, 103, 90, 10, "B"}, {1, 104, 130, 10, "I"}};
  EXPECT_EQ(Texts(), placed);
  Reports();
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Texts(), placed);
  EXPECT_TRUE(Reports().empty()) << "the finish has nothing left to insert";
}

TEST_F(TextPlaceCmd, BackWithNothingPlacedEndsAndTheFinishAtThePositionStepDropsThatString) {
  StartPlace();
  ui->String("A");
  Wait(DIN_REQ_POINT, kPlaceAt);
  ui->Space();  // at the position step: the string is dropped, the string is asked again
  Wait(DIN_REQ_STRING, kPlaceString);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TextPlaceCmd, ThePanelsHeightGoesIntoTheClassAndTheTextFollowingTheCursor) {
  StartPlace();
  // Changed at the string step: the next text takes it.
  TEXT_PlaceSettings().height = 64 / 100000.0;
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_STRING, kPlaceString);
  EXPECT_EQ(PdtGetTextHeight(PDT_GetPDTClass()), 64);
  Place("I", 10, 10);
  // Changed while the text follows the cursor: that text takes it.
  ui->String("I");
  Wait(DIN_REQ_POINT, kPlaceAt);
  TEXT_PlaceSettings().height = 16 / 100000.0;
  TEXT_PlaceSettings().angle = 90.0;
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kPlaceAt);
  ui->Points({{50, 10}});
  Wait(DIN_REQ_STRING, kPlaceString);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Rec(101).height, 64);
  EXPECT_EQ(Rec(102).height, 16);
  EXPECT_EQ(Rec(102).flags, 90000u << 8);
  EXPECT_EQ(PdtGetTextAngle(PDT_GetPDTClass()), 90000u << 8);
}

using TextMoveCmd = TextPlaceCmd;

TEST_F(TextMoveCmd, AFixedHeightIsImposedAndTheTextMeasuredForIt) {
  const int32_t a = Put(2, "A", 0, 0);
  TextMoveSettings& m = TEXT_MoveSettings();
  m.heightFixed = 1, m.height = 2.0;
  Reports();
  ui->MenuRaw(40091);
  Wait(DIN_REQ_POINT, kMovePick);
  ui->Points({{-50, -50}});  // nothing there
  Wait(DIN_REQ_POINT, kMovePick);
  EXPECT_EQ(Beeps(), 1);
  ui->Points({{5, 5}});
  Wait(DIN_REQ_POINT, kMoveTo);
  EXPECT_EQ(Reports(), (Strs{"4:" + std::to_string(a)}));
  EXPECT_NE(Rec(a).status & kTextInUse, 0u);
  ui->Points({{100, 50}});
  Wait(DIN_REQ_POINT, kMovePick);
  const TextRec& t = Rec(a);
  EXPECT_EQ(t.x, 100);
  EXPECT_EQ(t.y, 50);
  EXPECT_EQ(t.height, 200000);
  EXPECT_EQ(t.width, 125000) << "20 font units at 200000 / 32";
  EXPECT_EQ(t.corner[3].x, 100 + 125000);
  EXPECT_EQ(t.status & (kTextInUse | kTextHeld | kTextDeleted), 0u);
  EXPECT_EQ(Reports(), (Strs{"3:" + std::to_string(a), "5:" + std::to_string(a), "3:flush"}));
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextMoveCmd, OntoTheActiveLevelTheOldRecordStaysDeletedAndBackRestoresWithANewNumber) {
  const int32_t a = Put(2, "A", 0, 0);
  TEXT_MoveSettings().toActive = 1;
  ui->MenuRaw(40091);
  Wait(DIN_REQ_POINT, kMovePick);
  ui->Points({{5, 5}});
  Wait(DIN_REQ_POINT, kMoveTo);
  Reports();
  ui->Points({{100, 50}});
  Wait(DIN_REQ_POINT, kMovePick);
  int16_t level = 0;
  ASSERT_NE(Find(a, &level), nullptr);
  EXPECT_EQ(level, 2);
  EXPECT_NE(Rec(a).status & kTextDeleted, 0u) << "the old record keeps its number, deleted";
  EXPECT_EQ(Texts(), (std::vector<Live>{{1, 102, 100, 50, "A"}}));
  EXPECT_EQ(Reports(), (Strs{"1:102", "2:" + std::to_string(a), "3:flush"}));
  // Back at the pick: the text where it was, on its old level, numbered
  // anew; the moved one held before it is deleted.
  ui->Back();
  Wait(DIN_REQ_POINT, kMovePick);
  EXPECT_EQ(Texts(), (std::vector<Live>{{2, 103, 0, 0, "A"}}));
  EXPECT_EQ(Reports(), (Strs{"4:102", "1:103", "2:102", "3:flush"}));
  ui->Back();  // nothing left to take back: the end
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextMoveCmd, BackAtTheDestinationPutsThePickedTextBackAsItWas) {
  const int32_t a = Put(1, "A", 0, 0);
  const TextRec before = Rec(a);
  TextMoveSettings& m = TEXT_MoveSettings();
  ui->MenuRaw(40091);
  Wait(DIN_REQ_POINT, kMovePick);
  ui->Points({{5, 5}});
  Wait(DIN_REQ_POINT, kMoveTo);
  m.height = 1.0, m.angle = 90.0;
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);  // the text following the cursor takes every panel value
  Wait(DIN_REQ_POINT, kMoveTo);
  EXPECT_EQ(Rec(a).height, 100000);
  Reports();
  ui->Back();
  Wait(DIN_REQ_POINT, kMovePick);
  EXPECT_EQ(std::memcmp(&Rec(a), &before, sizeof before), 0);
  EXPECT_EQ(Reports(), (Strs{"3:" + std::to_string(a), "5:" + std::to_string(a), "3:flush"}));
  ui->Back();  // nothing moved: the end
  Wait(DIN_REQ_NONE, 1);
}

using TextDeleteCmd = TextPlaceCmd;

TEST_F(TextDeleteCmd, BackRestoresOnlyTheTextDeletedLast) {
  const int32_t a = Put(1, "A", 0, 0), b = Put(1, "B", 50, 0), c = Put(1, "I", 100, 0);
  ui->MenuRaw(40092);
  Wait(DIN_REQ_POINT, kDeletePick);
  for (int32_t x : {5, 55}) {
    ui->Points({{x, 5}});
    Wait(DIN_REQ_CLICK, kSure);
    EXPECT_NE(Rec(x == 5 ? a : b).status & kTextHeld, 0u);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kDeletePick);
  }
  // Declined: the third stays and is released.
  ui->Points({{101, 5}});
  Wait(DIN_REQ_CLICK, kSure);
  Reports();
  ui->Click(false);
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_EQ(Reports(), (Strs{"5:" + std::to_string(c), "3:flush"}));
  EXPECT_EQ(Texts(), (std::vector<Live>{{1, c, 100, 0, "I"}}));
  // The operation back after a decline has the declined text: nothing changes.
  ui->Back();
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_EQ(Texts(), (std::vector<Live>{{1, c, 100, 0, "I"}}));
}

TEST_F(TextDeleteCmd, TwoDeletionsThenBackBringTheSecondBackWithItsNumber) {
  const int32_t a = Put(1, "A", 0, 0), b = Put(1, "B", 50, 0);
  ui->MenuRaw(40092);
  Wait(DIN_REQ_POINT, kDeletePick);
  for (int32_t x : {5, 55}) {
    ui->Points({{x, 5}});
    Wait(DIN_REQ_CLICK, kSure);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kDeletePick);
  }
  EXPECT_TRUE(Texts().empty());
  Reports();
  ui->Back();
  Wait(DIN_REQ_POINT, kDeletePick);
  EXPECT_EQ(Texts(), (std::vector<Live>{{1, b, 50, 0, "B"}}));
  EXPECT_NE(Rec(a).status & kTextDeleted, 0u);
  // Held while it comes back, told with its record, let go.
  EXPECT_EQ(Reports(), (Strs{"4:" + std::to_string(b), "3:" + std::to_string(b), "5:" + std::to_string(b), "3:flush"}));
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

using TextChangeCmd = TextPlaceCmd;

TEST_F(TextChangeCmd, ANewStringIsMeasuredAndReportedTheSameStringOnlyLetGo) {
  const int32_t a = Put(1, "A", 0, 0);
  Reports();
  ui->MenuRaw(40155);
  Wait(DIN_REQ_POINT, kChangePick);
  struct Case {
    const char* typed;
    const char* after;
    int32_t width;
    Strs reports;
  };
  const std::string no = std::to_string(a);
  const Case cases[] = {
      {"A", "A", 20, {"5:" + no, "3:flush"}},  // the same string changes nothing: only let go
      {"", "A", 20, {"5:" + no, "3:flush"}},               // no characters: kept, with the message
      {"BIB", "BIB", 20 + 5 + 10 + 5 + 20, {"3:" + no, "5:" + no, "3:flush"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui->Points({{5, 5}});
    Wait(DIN_REQ_STRING, kPlaceString);
    EXPECT_NE(Rec(a).status & kTextHeld, 0u);
    EXPECT_EQ(Reports(), (Strs{"4:" + no, "3:flush"}));
    if (!*c.typed) tolva::test::MsgBoxScript::Expect("処理エラー　文字を変更前に戻します");
    ui->String(c.typed);
    Wait(DIN_REQ_POINT, kChangePick);
    EXPECT_EQ(Texts(), (std::vector<Live>{{1, a, 0, 0, c.after}}));
    EXPECT_EQ(Rec(a).width, c.width);
    EXPECT_EQ(Rec(a).status & (kTextHeld | kTextInUse), 0u);
    EXPECT_EQ(Reports(), c.reports);
  }
  // Back at the string step releases the text unchanged.
  ui->Points({{5, 5}});
  Wait(DIN_REQ_STRING, kPlaceString);
  Reports();
  ui->Back();
  Wait(DIN_REQ_POINT, kChangePick);
  EXPECT_EQ(Rec(a).status & kTextHeld, 0u);
  EXPECT_EQ(Reports(), (Strs{"5:" + no, "3:flush"}));
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextChangeCmd, ATextOfSixtyTwoDoubleByteCharactersIsOfferedCutOnACharacterBoundary) {
  TextRec t = Make("A", 0, 0);
  for (uint16_t& c : t.codes) c = 0x82A0;  // "あ", two bytes each
  t.count = kTextMaxCodes;
  const int32_t a = Put(1, t);
  Rec(a).corner[0] = {0, 32}, Rec(a).corner[1] = {0, 0}, Rec(a).corner[2] = {20, 32}, Rec(a).corner[3] = {20, 0};
  ui->MenuRaw(40155);
  Wait(DIN_REQ_POINT, kChangePick);
  ui->Points({{5, 5}});
  Wait(DIN_REQ_STRING, kPlaceString);
  DinRequest* req = ui->WaitFor(DIN_REQ_STRING, kPlaceString);
  ASSERT_NE(req, nullptr);
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += "\x82\xA0";
  EXPECT_EQ(std::string(StringIOText(static_cast<const StringIORec*>(req->items))), expected)
      << "124 bytes of codes, offered as the 30 whole characters that fit in 61 bytes";
  ui->Back();
  Wait(DIN_REQ_POINT, kChangePick);
  EXPECT_EQ(Rec(a).count, kTextMaxCodes) << "unchanged";
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
