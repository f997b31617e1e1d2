// The box text move and delete through the command thread: repeated moves of
// a held box and the operation back of the last one, the panel's fixed height
// in the move and in the work-area test, the move onto the active level, the
// box deletion taken back after a declined second box.
#include "editor/nets/text_box_cmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/figures/work_area.h"
#include "tests/editor/nets/text_cmd_fixture.h"

namespace {

using Live = tolva::test::TextCmdFixture::Live;
using Strs = std::vector<std::string>;

constexpr int kBoxMove = 26, kBoxDelete = 25, kFromTo = 7, kSure = 8, kBackQ = 24;
constexpr int32_t kMm = 100000;

Strs Sorted(Strs v) {
  std::sort(v.begin(), v.end());
  return v;
}

struct TextBoxCmd : tolva::test::TextCmdFixture {
  void MoveBy(int32_t dx, int32_t dy) {
    ui->Points({{0, 0}, {dx, dy}});
    Wait(DIN_REQ_FROM_TO, kFromTo);
  }
};

TEST_F(TextBoxCmd, TwoMovesThenBackLeaveTheTextsWhereTheFirstMovePutThem) {
  const int32_t a = Put(1, "A", 0, 0), b = Put(2, "B", 50, 0), c = Put(1, "I", 100, 0);
  const int32_t outside = Put(1, "A", 0, 500);
  Reports();
  ui->MenuRaw(40171);
  Wait(DIN_REQ_BOX, kBoxMove);
  ui->Box({-20, -20}, {-10, -10});  // empty: a beep, the box is asked again
  Wait(DIN_REQ_BOX, kBoxMove);
  EXPECT_EQ(Beeps(), 1);
  ui->Box({-10, -10}, {150, 40});
  Wait(DIN_REQ_FROM_TO, kFromTo);
  const std::string na = std::to_string(a), nb = std::to_string(b), nc = std::to_string(c);
  EXPECT_EQ(Sorted(Reports()), (Strs{"3:flush", "4:" + na, "4:" + nb, "4:" + nc}));
  MoveBy(10 * kMm, 0);
  EXPECT_EQ(Rec(b).x, 50 + 10 * kMm);
  EXPECT_NE(Rec(b).status & kTextHeld, 0u) << "held between moves";
  EXPECT_EQ(Sorted(Reports()), (Strs{"3:" + na, "3:" + nb, "3:" + nc, "3:flush"})) << "told, not locked again";
  MoveBy(10 * kMm, 0);
  EXPECT_EQ(Rec(b).x, 50 + 20 * kMm);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBoxMove);
  std::vector<Live> now = Texts();
  ASSERT_EQ(now.size(), 4u);
  EXPECT_NE(std::find(now.begin(), now.end(), Live{1, outside, 0, 500, "A"}), now.end()) << "the text outside stays";
  for (const Live& l : now) {
    if (l.y == 500) continue;
    EXPECT_EQ(l.elementNo, l.text == "A" ? a : l.text == "B" ? b : c) << "its own number";
    EXPECT_EQ(l.level, l.text == "B" ? 2 : 1) << "the old level";
    EXPECT_EQ(l.x, (l.text == "A" ? 0 : l.text == "B" ? 50 : 100) + 10 * kMm) << l.text;
  }
  const Strs back = Reports();
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.back(), "3:flush");
  EXPECT_EQ(Sorted(back), (Strs{"3:" + na, "3:" + nb, "3:" + nc, "3:flush", "5:" + na, "5:" + nb, "5:" + nc}))
      << "each given back and let go once";
  for (int32_t no : {a, b, c}) EXPECT_EQ(Rec(no).status & (kTextDeleted | kTextHeld | kTextInUse), 0u);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextBoxCmd, AFixedHeightIsMeasuredAndTheWorkAreaTestUsesItsOutline) {
  const int32_t a = Put(1, "I", 0, 0, 2 * kMm);
  TEXT_MoveSettings().heightFixed = 1, TEXT_MoveSettings().height = 1.0;
  ui->MenuRaw(40171);
  Wait(DIN_REQ_BOX, kBoxMove);
  struct Case {
    int32_t beyond;  // units past the top of the work area with the fixed height
    bool moves;
  };
  // At 2 mm the text would leave the area even where the 1 mm outline fits.
  for (const Case& k : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(k.beyond);
    ui->Box({-10, -10}, {100, 100});
    Wait(DIN_REQ_FROM_TO, kFromTo);
    const int32_t dy = kWorkAreaLimit - kMm + k.beyond;
    if (!k.moves) tolva::test::MsgBoxScript::Expect("作業エリアを超えました。強制終了します。");
    ui->Points({{0, 0}, {0, dy}});
    Wait(k.moves ? DIN_REQ_FROM_TO : DIN_REQ_BOX, k.moves ? kFromTo : kBoxMove);
    const TextRec& t = Rec(a);
    EXPECT_EQ(t.y, k.moves ? dy : 0);
    EXPECT_EQ(t.height, k.moves ? kMm : 2 * kMm);
    EXPECT_EQ(t.width, k.moves ? kMm * 10 / 32 : 2 * kMm * 10 / 32);
    EXPECT_EQ(t.status & (kTextHeld | kTextInUse), k.moves ? kTextHeld : 0u) << "released when refused";
  }
  ui->Space();
  Wait(DIN_REQ_BOX, kBoxMove);
  EXPECT_EQ(Rec(a).status & (kTextHeld | kTextInUse), 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// The copies the move leaves on the active level are held in their texts'
// place; the operation back deletes them, and each text stands again on its
// own level under its own number.
TEST_F(TextBoxCmd, OntoTheActiveLevelEachTextLeavesItsDeletedRecordBehindTillBack) {
  const int32_t a = Put(2, "A", 0, 0), b = Put(4, "B", 50, 0);
  TEXT_MoveSettings().toActive = 1;
  ui->MenuRaw(40171);
  Wait(DIN_REQ_BOX, kBoxMove);
  ui->Box({-10, -10}, {150, 40});
  Wait(DIN_REQ_FROM_TO, kFromTo);
  MoveBy(kMm, 0);
  for (auto [no, level] : {std::pair{a, 2}, std::pair{b, 4}}) {
    int16_t at = 0;
    ASSERT_NE(Find(no, &at), nullptr);
    EXPECT_EQ(at, level);
    EXPECT_NE(Rec(no).status & kTextDeleted, 0u);
  }
  std::vector<Live> now = Texts();
  std::sort(now.begin(), now.end(), [](const Live& p, const Live& q) { return p.x < q.x; });
  ASSERT_EQ(now.size(), 2u);
  for (size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(now[i].level, 1);
    EXPECT_EQ(now[i].x, (i ? 50 : 0) + kMm);
    EXPECT_GT(now[i].elementNo, b) << "a new number for the copy";
  }
  const std::string na = std::to_string(a), nb = std::to_string(b);
  const std::string ca = std::to_string(now[0].elementNo), cb = std::to_string(now[1].elementNo);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBoxMove);
  // In the reverse order of the holds (the copy made last goes first); a
  // text stood again is not unlocked: its delete ended its lock.
  const Strs aBack = {"2:" + ca, "3:" + na}, bBack = {"2:" + cb, "3:" + nb};
  Strs expected = now[0].elementNo > now[1].elementNo ? aBack : bBack;
  for (const std::string& r : now[0].elementNo > now[1].elementNo ? bBack : aBack) expected.push_back(r);
  expected.push_back("3:flush");
  EXPECT_EQ(Reports(), expected);
  EXPECT_EQ(Texts(), (std::vector<Live>{{2, a, 0, 0, "A"}, {4, b, 50, 0, "B"}}));
  for (int32_t no : {a, b}) EXPECT_EQ(Rec(no).status & (kTextDeleted | kTextHeld | kTextInUse), 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextBoxCmd, ADeletedBoxComesBackWithItsNumbersAfterADeclinedSecondBox) {
  const int32_t a = Put(1, "A", 0, 0), b = Put(2, "B", 50, 0), c = Put(1, "I", 0, 500);
  ui->MenuRaw(40172);
  Wait(DIN_REQ_BOX, kBoxDelete);
  ui->Box({-10, -10}, {150, 40});
  Wait(DIN_REQ_CLICK, kSure);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBoxDelete);
  EXPECT_EQ(Texts(), (std::vector<Live>{{1, c, 0, 500, "I"}}));
  // A second box, declined: its text stays and is released.
  ui->Box({-10, 490}, {40, 540});
  Wait(DIN_REQ_CLICK, kSure);
  Reports();
  ui->Click(false);
  Wait(DIN_REQ_BOX, kBoxDelete);
  EXPECT_EQ(Reports(), (Strs{"5:" + std::to_string(c), "3:flush"}));
  // The first deletion is still offered back; declined it stays offered.
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(false);
  Wait(DIN_REQ_BOX, kBoxDelete);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBoxDelete);
  EXPECT_EQ(Texts(), (std::vector<Live>{{1, a, 0, 0, "A"}, {1, c, 0, 500, "I"}, {2, b, 50, 0, "B"}}));
  EXPECT_EQ(Sorted(Reports()), (Strs{"3:" + std::to_string(a), "3:" + std::to_string(b), "3:flush"}));
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
