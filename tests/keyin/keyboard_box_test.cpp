// The keyboard box's behaviour, driven without a window.
#include <cstring>

#include "keyin/quillet_strings.h"
#include "platform/clock.h"
#include "tests/keyin/keyin_fixture.h"

namespace quillet::test {
namespace {

using tolva::test::Beeps;
using tolva::test::MsgBoxScript;

// Adds nothing to the shared fixture; its own name groups these tests in the runner. The tests
// watch a box from outside, through its result, the caller's variable, the parameter page param_,
// the recorded beeps and the scripted message boxes.
class KeyboardBoxTest : public KeyinTest {};

// ------------------------------------------------------------ numeric modes

TEST_F(KeyboardBoxTest, IntegerTruncatesTowardZero) {
  struct Case {
    int32_t memo;
    int32_t want;
  } cases[] = {{1290000, 12}, {-1290000, -12}, {9999999, 99}};
  for (const Case& c : cases) {
    int32_t v = 7;
    param_->memoX = c.memo;
    KeyboardBox box = Box(Int(&v, -100, 100));
    box.PressKey(kIdMemoX);  // "12.90000": the memo is inserted as it stands
    box.PressKey(kIdEnter);
    EXPECT_EQ(box.Result(), kBoxAccepted) << c.memo;
    EXPECT_EQ(v, c.want);
  }
}

// A refused number leaves the box open, the caller's variable untouched and the typed text in the
// edit, so that one backspace can repair it: "101" becomes "10", which lies inside 0 to 100 and is
// accepted.
TEST_F(KeyboardBoxTest, IntegerOutOfRangeIsRefusedAndKeptForCorrection) {
  int32_t v = 7;
  KeyboardBox box = Box(Int(&v, 0, 100));
  MsgBoxScript::Expect("入力値が範囲外です");
  Line(box, "101");
  EXPECT_FALSE(box.Done());
  EXPECT_EQ(v, 7);
  EXPECT_EQ(box.Text(), "101");
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "画面キーボード");
  ASSERT_FALSE(Beeps().empty());
  EXPECT_EQ(Beeps().back(), plat::MB_ICONHAND);
  box.PressKey(kIdBs);
  box.PressKey(kIdEnter);
  EXPECT_EQ(box.Result(), kBoxAccepted);
  EXPECT_EQ(v, 10);
}

// A lone minus sign passes the character filter but holds no number. It is answered with the same
// range message as a number that is too large, and v keeps its 7.
TEST_F(KeyboardBoxTest, TextWithoutNumberIsRefusedAsOutOfRange) {
  int32_t v = 7;
  KeyboardBox box = Box(Int(&v, -100, 100));
  MsgBoxScript::Expect("入力値が範囲外です");
  Line(box, "-");
  EXPECT_FALSE(box.Done());
  EXPECT_EQ(v, 7);
}

// Typed characters pass two gates in turn. The character check comes first and beeps when it
// refuses; the numeric filter comes second and drops without a sound. "1a.,-2" therefore ends as
// "1-2" in silence, which also shows that the filter judges single characters and lets a minus
// stand in the middle.
TEST_F(KeyboardBoxTest, NumericFilterDropsSilentlyAfterTheCheck) {
  int32_t v = 0;
  KeyboardBox box = Box(Int(&v, -100, 100));
  box.TypeText("1a.,-2");  // letters and '.' ',' pass the check (below 128) but not the filter
  EXPECT_EQ(box.Text(), "1-2");
  EXPECT_TRUE(Beeps().empty());
  box.TypeText("Ω");  // refused by the check of mode 1: beep
  EXPECT_EQ(box.Text(), "1-2");
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0], plat::MB_OK);
  // The integer request must hand its own check mode to the callback on each call, for the dropped
  // characters as well as for the kept ones.
  for (auto [code, mode] : CheckCalls()) EXPECT_EQ(mode, 1);
}

// Each accepted value goes to the caller at once, not in one batch at the end. Escaping at the
// third value therefore keeps the 40 already stored in v[0]. Enter on the displayed "2" accepts it
// unchanged and moves on.
TEST_F(KeyboardBoxTest, SeveralValuesAreWrittenAsTheyAreTaken) {
  int32_t v[3] = {1, 2, 3};
  KeyboardBox box = Box(IntegerRequest(v, 0, 100, 3, true));
  EXPECT_EQ(box.Text(), "1");
  box.PressKey(kIdAc);
  Line(box, "40");
  EXPECT_EQ(v[0], 40);
  EXPECT_EQ(box.Text(), "2");  // the next value shown
  box.PressKey(kIdEnter);
  EXPECT_FALSE(box.Done());
  box.PressKey(kIdEsc);
  EXPECT_EQ(box.Result(), kBoxEscape);
  EXPECT_EQ(v[0], 40);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
}

// Real entry shows stored values with five decimals and takes the period but not the comma. The
// disabled comma key and the filter on typed text must agree, or a comma could still come in from
// the keyboard. -2.5 and -0.5 are exact in binary, so comparing doubles with EXPECT_EQ is sound
// here.
TEST_F(KeyboardBoxTest, RealShowsFiveDecimalsAndRefusesComma) {
  double v[2] = {1.25, -0.5};
  KeyboardBox box = Box(RealRequest(v, -10, 10, 2, true));
  EXPECT_EQ(box.Text(), "1.25000");
  EXPECT_FALSE(box.KeyEnabled(kIdComma1));
  EXPECT_TRUE(box.KeyEnabled(kIdPeriod1));
  box.PressKey(kIdAc);
  box.TypeText("2,5");
  EXPECT_EQ(box.Text(), "25");  // the comma never reaches the edit
  box.PressKey(kIdAc);
  Line(box, "-2.5");
  EXPECT_EQ(v[0], -2.5);
  EXPECT_EQ(box.Text(), "-0.50000");
}

// -------------------------------------------------------------- coordinates

TEST_F(KeyboardBoxTest, CoordinateTypedInTwoStages) {
  QuilletPoint p{0, 0};
  KeyboardBox box = Box(Coord(&p, -1000000, 1000000, -1000000, 1000000));
  EXPECT_EQ(box.PromptId(), kStrPromptCoord);
  Line(box, "1.5");
  EXPECT_FALSE(box.Done());
  EXPECT_FALSE(box.XStage());
  EXPECT_EQ(box.PromptId(), kStrPromptCoordY);
  Line(box, "2");
  EXPECT_EQ(box.Result(), kBoxAccepted);
  EXPECT_EQ(p.x, 150000);
  EXPECT_EQ(p.y, 200000);
  EXPECT_EQ(param_->memoX, 150000);
  EXPECT_EQ(param_->memoY, 200000);
}

TEST_F(KeyboardBoxTest, CoordinateRoundsTypedMillimetres) {
  struct Case {
    const char* typed;
    QuilletPoint want;
  } cases[] = {{"0.3,0.3", {30000, 30000}}, {"-0.3,1.00001", {-30000, 100001}}, {"0.000009,0", {1, 0}}};
  for (const Case& c : cases) {
    // Starting at 9,9 makes a coordinate that was never written stand out, even where the expected
    // value is 0.
    QuilletPoint p{9, 9};
    KeyboardBox box = Box(Coord(&p, -1000000, 1000000, -1000000, 1000000));
    Line(box, c.typed);
    EXPECT_EQ(box.Result(), kBoxAccepted) << c.typed;
    EXPECT_EQ(p.x, c.want.x) << c.typed;
    EXPECT_EQ(p.y, c.want.y) << c.typed;
  }
}

// With separate ranges, x is held to 0..100000 and y to 500000..600000. A refused pair writes
// neither half: in "1,2" the x is valid, yet p.x stays 0 and the box stays in its x stage.
TEST_F(KeyboardBoxTest, SecondRangeHoldsForYOnlyInModeFour) {
  QuilletPoint p{0, 0};
  KeyboardBox box = Box(Coord(&p, 0, 100000, 500000, 600000));
  MsgBoxScript::Expect("入力値が範囲外です");
  Line(box, "1,2");  // y = 2 mm below the Y range
  EXPECT_TRUE(box.XStage());
  EXPECT_EQ(p.x, 0);
  box.PressKey(kIdAc);
  // x = 100000 equals the upper limit and passes, so the limits belong to the range. The y stage
  // that follows survives a refusal: after "0.5" (50000, too low) the next entry, "5.5", is still
  // read as y.
  Line(box, "1");  // x alone, then y alone against the Y range
  MsgBoxScript::Expect("入力値が範囲外です");
  Line(box, "0.5");
  EXPECT_FALSE(box.Done());
  box.PressKey(kIdAc);
  Line(box, "5.5");
  EXPECT_EQ(box.Result(), kBoxAccepted);
  EXPECT_EQ(p.x, 100000);
  EXPECT_EQ(p.y, 550000);
}

// In mode kCoord the first pair of limits holds for both axes. y = 50000 lies in 0..100000 and is
// accepted, although the request's own Y limits, 500000 to 600000, would refuse it.
TEST_F(KeyboardBoxTest, ModeThreeUsesOneRangeForBothAxes) {
  QuilletPoint p{0, 0};
  BoxRequest r = Coord(&p, 0, 100000, 500000, 600000);
  r.mode = EntryMode::kCoord;  // the Y limits of the request are not used
  KeyboardBox box = Box(r);
  Line(box, "1,0.5");
  EXPECT_EQ(box.Result(), kBoxAccepted);
  EXPECT_EQ(p.y, 50000);
}

// 99999999 mm is about 1e13 units, far beyond INT32_MAX (2147483647). The range here is the whole
// int32_t span, so a value converted first would pass wherever it landed; the test has to be made
// before the conversion.
TEST_F(KeyboardBoxTest, HugeCoordinateIsOutOfRangeNotWrapped) {
  QuilletPoint p{0, 0};
  KeyboardBox box = Box(Coord(&p, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX));
  MsgBoxScript::Expect("入力値が範囲外です");
  Line(box, "99999999,0");
  EXPECT_FALSE(box.Done());
}

// ---------------------------------------------------------------- strings

TEST_F(KeyboardBoxTest, EmptyEnterDoesNothing) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15));
  box.PressKey(kIdEnter);
  EXPECT_FALSE(box.Done());
  EXPECT_EQ(param_->historyCount, 0);
  EXPECT_EQ(param_->history[0], '\0');
}

// The check sees a double-byte character once, as lead * 256 + trail, and its verdict holds for
// both bytes. The trail byte 0x5C is also the ASCII code of a backslash, so a check made byte by
// byte could let it through alone. Index 1 is the second call, since the first was for A.
TEST_F(KeyboardBoxTest, RefusedDoubleByteCharacterIsDroppedWhole) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15, false, 1));
  box.TypeText("A表B");  // 表 is 0x95 0x5C in CP932: neither byte may remain
  EXPECT_EQ(box.Text(), "AB");
  ASSERT_FALSE(CheckCalls().empty());
  EXPECT_EQ(CheckCalls()[1].first, 0x955C);
  EXPECT_EQ(Beeps(), std::vector<unsigned>{plat::MB_OK});
}

// Selection and caret are byte offsets into CP932 text, so "表示" takes four bytes and offset 1
// falls inside the first character. Snapping keeps Del and Backspace (0x08) from leaving half a
// character behind.
TEST_F(KeyboardBoxTest, DoubleByteCharacterIsEditedWhole) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15));
  box.TypeText("表示");
  EXPECT_EQ(box.Text(), plat::ToSjis("表示"));
  box.SetSelection(1, 1);  // inside 表: snapped to its start
  EXPECT_EQ(box.Caret(), 0u);
  box.PressKey(kIdDel);
  EXPECT_EQ(box.Text(), plat::ToSjis("示"));
  box.PressKey(kIdAc);
  box.TypeText("表示");
  box.TypeChar(0x08);
  EXPECT_EQ(box.Text(), plat::ToSjis("表"));
}

// Backspace must get past even a mode that refuses every character, or wrong text could not be
// removed. The second box is filled with Paste because insertion does not go through the check,
// while typing and the box's own keys do.
TEST_F(KeyboardBoxTest, BackspacePassesEveryCheckMode) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15, false, 3));  // mode 3 refuses every character
  box.TypeText("A");
  EXPECT_EQ(box.Text(), "");
  box.PressKey(kIdDigit0 + 5);  // keys are checked too
  EXPECT_EQ(box.Text(), "");
  KeyboardBox box2 = Box(Str(buf, 15, false, 3));
  box2.Paste("xy");
  box2.TypeChar(0x08);
  EXPECT_EQ(box2.Text(), "x");
}

// The limit counts bytes, and a character that does not fit whole is left out rather than split.
// With ABC in a limit of 4, one byte is free: too little for 表, enough for the pasted D, after
// which nothing more fits.
TEST_F(KeyboardBoxTest, EditLimitIsTheMaximumLength) {
  char buf[8] = "";
  KeyboardBox box = Box(Str(buf, 4));
  box.TypeText("ABC表");  // 表 needs two bytes, only one is left
  EXPECT_EQ(box.Text(), "ABC");
  box.Paste(plat::ToSjis("D表E"));
  EXPECT_EQ(box.Text(), "ABCD");
}

// The close key hands back what the edit holds. A box opened without showing the old text has an
// empty edit, so "R12" is wiped; a box opened with the text shown returns it as it was. The result
// is kBoxClosed in both cases.
TEST_F(KeyboardBoxTest, CloseKeyOnEmptyStringEmptiesCallerText) {
  char buf[16] = "R12";
  KeyboardBox box = Box(Str(buf, 15));
  box.PressKey(kIdClose);
  EXPECT_EQ(box.Result(), kBoxClosed);
  EXPECT_STREQ(buf, "");

  char kept[16] = "R12";
  KeyboardBox shown = Box(Str(kept, 15, true));
  EXPECT_EQ(shown.Text(), "R12");
  shown.PressKey(kIdClose);
  EXPECT_EQ(shown.Result(), kBoxClosed);
  EXPECT_STREQ(kept, "R12");
}

// A right click undoes one level at a time: the first leaves numbering and returns to the string
// prompt, the second ends the box. The held flag matters just for the second, where it picks
// kBoxClosed instead of kBoxEscape.
TEST_F(KeyboardBoxTest, RightClickAndEscape) {
  char buf[16] = "";
  struct Case {
    bool held;
    int want;
  } cases[] = {{false, kBoxEscape}, {true, kBoxClosed}};
  for (const Case& c : cases) {
    KeyboardBox box = Box(Str(buf, 15));
    box.PressKey(kIdNum);
    box.RightClick(c.held);  // leaves numbering only
    EXPECT_FALSE(box.Done());
    EXPECT_EQ(box.PromptId(), kStrPromptString);
    box.RightClick(c.held);
    EXPECT_EQ(box.Result(), c.want);
  }
}

// With full width on, a key is checked by the code it would insert, not by its ASCII letter: the A
// key arrives as 0x8260 and passes, the 1 key arrives as 0x8250 and is refused. The two refusals,
// １ and Θ, make the two beeps.
TEST_F(KeyboardBoxTest, FullWidthKeysAreCheckedOnTheirWideCode) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15, false, 2));
  box.PressKey(kIdFullWidth);
  box.PressKey(kIdLetterA);           // Ａ 0x8260: allowed by mode 2
  box.PressKey(kIdDigit0 + 1);        // １ 0x8250: refused
  box.PressKey(kIdSpecialFirst);      // Ω 0x83B6
  box.PressKey(kIdSpecialFirst + 1);  // Θ refused
  EXPECT_EQ(box.Text(), plat::ToSjis("ＡΩ"));
  EXPECT_EQ(Beeps().size(), 2u);
  box.PressKey(kIdCase);
  box.PressKey(kIdFullWidth);
  box.PressKey(kIdLetterA + 1);
  EXPECT_EQ(box.Text(), plat::ToSjis("ＡΩb"));
  EXPECT_EQ(box.KeyCaption(kIdLetterA + 1), "b");
}

TEST_F(KeyboardBoxTest, EveryKeyHasItsCaption) {
  char buf[4] = "";
  KeyboardBox box = Box(Str(buf, 3));
  std::vector<int> keys = {kIdLabel1, kIdSort1, kIdChoose1, kIdLabel2, kIdSort2, kIdChoose2, kIdClose, kIdEsc};
  // This loop relies on the ids from kIdReg to kIdHash being consecutive. An id put between them
  // that is no captioned key would fail here; ids outside the run are listed by hand above.
  for (int id = kIdReg; id <= kIdHash; ++id) keys.push_back(id);
  for (int id : keys) EXPECT_NE(box.KeyCaption(id), "") << id;
  struct Case {
    int id;
    const char* caption;
  } cases[] = {{kIdSymbolRow, "記"},     {kIdSpecialFirst, "Ω"}, {kIdSpecialLast, "～"}, {kIdSymbolFirst, "#"},
               {kIdSymbolLast, "+"},    {kIdLabel2, "登録2"},   {kIdSort2, "ｿｰﾄ"},      {kIdPeriod2, "."},
               {kIdLetterA + 25, "Z"}, {kIdDigit0 + 9, "9"},   {kIdEdit, ""}};
  for (const Case& c : cases) EXPECT_EQ(box.KeyCaption(c.id), c.caption) << c.id;
}

// Each mode enables just the keys whose characters it can use: an integer takes the minus but no
// period, a real adds the period but no comma, a coordinate needs the comma to separate x from y.
// The memo keys go with numbers, so a string box has them disabled.
TEST_F(KeyboardBoxTest, KeysOfTheModes) {
  int32_t iv = 0;
  double rv = 0;
  char buf[4] = "";
  QuilletPoint p{};
  BoxRequest real = RealRequest(&rv, 0, 1, 1, false);
  struct Case {
    BoxRequest req;
    int key;
    bool enabled;
  } cases[] = {
      {Str(buf, 3), kIdMemoX, false}, {Str(buf, 3), kIdLetterA, true},
      {Int(&iv, 0, 1), kIdLetterA, false}, {Int(&iv, 0, 1), kIdPeriod2, false},
      {Int(&iv, 0, 1), kIdMinus, true}, {Int(&iv, 0, 1), kIdMemoX, true},
      {Int(&iv, 0, 1), kIdNum, false}, {Int(&iv, 0, 1), kIdListArea, true},
      {real, kIdComma2, false}, {real, kIdPeriod1, true}, {real, kIdSpecialFirst, false},
      {Coord(&p, 0, 1, 0, 1), kIdComma1, true}, {Coord(&p, 0, 1, 0, 1), kIdHash, false},
      {Coord(&p, 0, 1, 0, 1), kIdSpace2, false},
  };
  for (const Case& c : cases) {
    KeyboardBox box = Box(c.req);
    EXPECT_EQ(box.KeyEnabled(c.key), c.enabled) << static_cast<int>(c.req.mode) << " key " << c.key;
  }
}

// Five decimals are written for each memo: 123456789 becomes "1234.56789". For -1 the whole part
// is 0, and 0 carries no sign, so the minus must be written separately to give "-0.00001".
TEST_F(KeyboardBoxTest, MemoKeysInsertFiveTruncatedDecimals) {
  int32_t v = 0;
  param_->memoX = 123456789;
  param_->memoY = -1;
  KeyboardBox box = Box(Int(&v, -10000, 10000));
  box.PressKey(kIdMemoX);
  EXPECT_EQ(box.Text(), "1234.56789");
  box.PressKey(kIdAc);
  box.PressKey(kIdMemoY);
  EXPECT_EQ(box.Text(), "-0.00001");
}

TEST_F(KeyboardBoxTest, DateKeyInsertsTheClocksDayThroughTheFilter) {
  std::tm day{};
  // tm_year counts from 1900 and tm_mon from 0, so the zeroed month means January. The date comes
  // out without padding, as 2027/1/9.
  day.tm_year = 2027 - 1900;
  day.tm_mday = 9;  // January
  plat::FixClock(day);
  char buf[64] = "";
  KeyboardBox text = Box(Str(buf, 63));
  text.PressKey(kIdDate);
  EXPECT_EQ(text.Text(), "2027/1/9");
  int32_t v = 0;
  KeyboardBox number = Box(Int(&v, 0, 100000));
  number.PressKey(kIdDate);
  EXPECT_EQ(number.Text(), "2027");  // '/' is no character of a number
}

// Inserted text is cut at the first character the mode refuses, whereas typed text just loses that
// character: pasting "12a3" leaves "12", not "123". A date put into a number field therefore
// shrinks to its year.
TEST_F(KeyboardBoxTest, InsertionFilterCutsAtFirstRefusedCharacter) {
  int32_t v = 0;
  KeyboardBox box = Box(Int(&v, -100000, 100000));
  box.Paste("12a3");
  EXPECT_EQ(box.Text(), "12");
  box.PressKey(kIdAc);
  box.InsertDate(2026, 12, 3);
  EXPECT_EQ(box.Text(), "2026");

  char buf[64] = "";
  KeyboardBox text = Box(Str(buf, 63, false, 1));
  text.InsertDate(2026, 12, 3);
  EXPECT_EQ(text.Text(), "2026/12/3");
  text.PressKey(kIdAc);
  text.Paste(plat::ToSjis("抵抗\r\nR1"));  // no check on insertion; control characters end it
  EXPECT_EQ(text.Text(), plat::ToSjis("抵抗"));
}

// ClickEdit returns true when the box has dealt with the click itself and false when the widget
// should place the caret. An empty edit counts as dealt with even if the history has nothing to
// offer.
TEST_F(KeyboardBoxTest, ClickInEmptyEditInsertsNewestHistory) {
  char buf[16] = "";
  KeyboardBox first = Box(Str(buf, 15));
  EXPECT_TRUE(first.ClickEdit());  // empty history: nothing
  EXPECT_EQ(first.Text(), "");
  Line(first, "C12");
  KeyboardBox box = Box(Str(buf, 15));
  EXPECT_TRUE(box.ClickEdit());
  EXPECT_EQ(box.Text(), "C12");
  EXPECT_FALSE(box.ClickEdit());  // not empty: the click places the caret
}

// -------------------------------------------------------------- numbering

TEST_F(KeyboardBoxTest, NumberingTemplateAndCounter) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15));
  box.PressKey(kIdNum);
  EXPECT_EQ(box.PromptId(), kStrPromptTemplate);
  MsgBoxScript::Expect("「*」がありません");
  Line(box, "R");
  MsgBoxScript::Expect("「*」が複数あります");
  Line(box, "**");
  box.PressKey(kIdAc);
  Line(box, "R*");
  EXPECT_TRUE(box.StartEntry());
  EXPECT_EQ(box.PromptId(), kStrPromptStart);
  EXPECT_EQ(box.Text(), "");
  box.PressKey(kIdLetterA);  // only digits in start entry
  box.TypeText("x1");
  box.PressKey(kIdSpace1);
  EXPECT_EQ(box.Text(), "1");
  EXPECT_EQ(Beeps().size(), 1u);
  box.PressKey(kIdEnter);
  EXPECT_FALSE(box.StartEntry());
  EXPECT_EQ(box.PromptId(), kStrPromptString);
  EXPECT_STREQ(param_->numberingTemplate, "R*");
  EXPECT_EQ(param_->numberingCounter, 1);
  box.PressKey(kIdNumUp);
  EXPECT_EQ(box.Text(), "R1");
  box.PressKey(kIdNumUp);
  EXPECT_EQ(box.Text(), "R2");
  EXPECT_EQ(param_->numberingCounter, 3);
  EXPECT_EQ(param_->historyCount, 0);  // numbering entries are not history
}

// Escape follows the same two steps as the right click: the first ends numbering, the second ends
// the box.
TEST_F(KeyboardBoxTest, EscapeDuringNumberingOnlyLeavesIt) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15));
  box.PressKey(kIdNum);
  box.PressKey(kIdEsc);
  EXPECT_FALSE(box.Done());
  EXPECT_FALSE(box.TemplateEntry());
  box.PressKey(kIdEsc);
  EXPECT_EQ(box.Result(), kBoxEscape);
}

// ------------------------------------------------------- registered lists

TEST_F(KeyboardBoxTest, RegisterChoosesAListAndAsksForPrefixes) {
  char buf[16] = "";
  param_->displayFlags = kShowLists;
  KeyboardBox box = Box(Str(buf, 15));
  box.TypeText("abc");
  box.PressKey(kIdReg);
  EXPECT_TRUE(box.Registering());
  EXPECT_EQ(box.PromptId(), kStrClickList);
  box.PressKey(kIdLetterA);  // keys are ignored while a list is chosen
  box.EndRegister(1);
  EXPECT_EQ(box.PromptId(), kStrPromptString);
  ASSERT_EQ(param_->listCount[0], 1);
  EXPECT_STREQ(param_->list[0][0], "abc");

  // "AB" matches the start of the stored "abc" regardless of case, which raises the question.
  // Cancel leaves count and selection alone, No keeps the count and selects entry 0, Yes adds the
  // text in front. Yes must come last, because its new entry would change the counts the others
  // expect.
  struct Case {
    int answer;
    int count;
    int selected;
  } cases[] = {{plat::IDCANCEL, 1, -1}, {plat::IDNO, 1, 0}, {plat::IDYES, 2, 0}};
  for (const Case& c : cases) {
    KeyboardBox again = Box(Str(buf, 15));
    again.TypeText("AB");
    MsgBoxScript::Expect("同じ文字列が登録されています", c.answer);
    again.PressKey(kIdReg);
    again.EndRegister(1);
    EXPECT_EQ(param_->listCount[0], c.count);
    EXPECT_EQ(again.ListSelection(1), c.selected);
  }
  EXPECT_STREQ(param_->list[0][0], "AB");
  EXPECT_EQ(Beeps().back(), plat::MB_ICONQUESTION);
}

// One condition is broken at a time: first there is text but the lists are hidden, then the lists
// are shown but the edit has been cleared.
TEST_F(KeyboardBoxTest, RegisterNeedsShownListsAndText) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15));
  box.TypeText("A");
  box.PressKey(kIdReg);  // lists hidden
  EXPECT_FALSE(box.Registering());
  box.PressKey(kIdListArea);
  box.PressKey(kIdAc);
  box.PressKey(kIdReg);  // empty edit
  EXPECT_FALSE(box.Registering());
}

// New strings go to the front and the last one falls off. The loop runs through i == kListEntries,
// one string more than fits, so S0 is lost and S1 becomes the last. The entry in list 2 lies right
// behind list 1 in memory and would show a write past its end.
TEST_F(KeyboardBoxTest, FiftyFirstStringDropsTheOldestAndStaysInItsList) {
  char buf[16] = "";
  std::strcpy(param_->list[1][0], "LIST2");
  param_->listCount[1] = 1;
  KeyboardBox box = Box(Str(buf, 15));
  for (int i = 0; i <= kListEntries; ++i) box.RegisterString(1, "S" + std::to_string(i));
  EXPECT_EQ(param_->listCount[0], kListEntries);
  EXPECT_STREQ(param_->list[0][0], "S50");
  EXPECT_STREQ(param_->list[0][kListEntries - 1], "S1");
  EXPECT_EQ(box.ListShown(1).size(), static_cast<size_t>(kListEntries));
  EXPECT_EQ(box.ListShown(1).back(), "S1");
  EXPECT_EQ(param_->listCount[1], 1);
  EXPECT_STREQ(param_->list[1][0], "LIST2");
}

// Registration stores newest first, giving a, C, b. Sorting changes just what this box shows, in
// byte order, where capital C (0x43) comes before a (0x61). A box opened later reads the stored
// order again.
TEST_F(KeyboardBoxTest, SortShowsByteOrderAndKeepsStoredOrder) {
  char buf[16] = "";
  KeyboardBox box = Box(Str(buf, 15));
  for (const char* s : {"b", "C", "a"}) box.RegisterString(2, s);
  box.SortRegisteredList(2);
  EXPECT_EQ(box.ListShown(2), (std::vector<std::string>{"C", "a", "b"}));
  box.SelectListEntry(2, 2);
  box.ChooseListEntry(2);
  EXPECT_EQ(box.Text(), "b");
  KeyboardBox next = Box(Str(buf, 15));
  EXPECT_EQ(next.ListShown(2), (std::vector<std::string>{"a", "C", "b"}));
}

// The page is treated as unchecked data: a count of 1000 is cut to kListEntries and -5 counts as
// none. An entry without a terminator is read up to kListEntryBytes - 1 characters, so reading
// never runs into the next one. Registering into the full list must leave the count at its limit.
TEST_F(KeyboardBoxTest, LoadedPageWithBadCountsIsReadWithinItsAreas) {
  char buf[16] = "";
  param_->listCount[0] = 1000;
  param_->listCount[1] = -5;
  std::memset(param_->list[0], 'x', sizeof param_->list[0]);  // no NUL anywhere
  std::memset(param_->history, 'h', kHistoryBytes);
  param_->historyCount = 99;
  KeyboardBox box = Box(Str(buf, 15));
  EXPECT_EQ(box.ListShown(1).size(), static_cast<size_t>(kListEntries));
  EXPECT_EQ(box.ListShown(1)[0].size(), kListEntryBytes - 1);
  EXPECT_TRUE(box.ListShown(2).empty());
  EXPECT_TRUE(box.ClickEdit());
  EXPECT_EQ(box.Text(), "");  // the unterminated history holds no string
  box.RegisterString(1, "new");
  EXPECT_EQ(param_->listCount[0], kListEntries);
}

}  // namespace
}  // namespace quillet::test
