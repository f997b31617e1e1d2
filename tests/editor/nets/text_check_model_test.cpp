// The assign text check's work on a design: counts by mirror and angle seen
// from a side, the missing, duplicate and mismatch lists, the fixed room of
// the tallies, the jump targets, the markers and their deletion question.
#include "editor/nets/text_check_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/figure/fig_kinds.h"
#include "tests/editor/nets/text_check_fixture.h"

namespace {

using tolva::test::MsgBoxScript;

using tolva::test::kMarker;
using tolva::test::kTexts;

// Runs the assign text check on small designs of parts and texts, with the side given as 0 for A
// and 1 for B. The side decides twice: which parts are looked at, and whether a text's mirror bit
// counts as mirrored. Counting, lists and jumps only read the design, while the marker calls
// change figure lines and are checked by the lines left and the reports sent. Scripted message
// boxes are cleared before the base teardown so none reaches the next test.
struct TextCheckModel : tolva::test::TextCheckDesign {
  void TearDown() override {
    MsgBoxScript::Clear();
    TextCheckDesign::TearDown();
  }
};

TEST_F(TextCheckModel, MirrorIsCountedAsSeenFromTheSideAndAnglesAreTallied) {
  TextAt("A", 0, 0, 0);
  // Bit 0 of the flags is the mirror and the bits from 8 up hold the angle in thousandths of a
  // degree, so 90000 is tallied as 90.0.
  TextAt("A", 0, 0, 90000u << 8);
  TextAt("A", 0, 0, (90000u << 8) | 1u);
  TextAt("A", 0, 0, 0, 3);  // another level
  const TextCheckCounts a = TextCheckCount(kTexts, 0), b = TextCheckCount(kTexts, 1);
  EXPECT_EQ(a.unmirrored, 2);
  EXPECT_EQ(a.mirrored, 1);
  EXPECT_EQ(b.unmirrored, 1) << "on side B a text with bit 0 set is seen unmirrored";
  EXPECT_EQ(b.mirrored, 2) << "and one with bit 0 clear mirrored";
  // Mirrored and unmirrored texts share one tally per angle, which is why 90.0 has two.
  EXPECT_EQ(TextCheckAngleLines(a), (std::vector<std::string>{"    0.0:      1", "   90.0:      2"}));
}

TEST_F(TextCheckModel, ListsOfOneSideInPartOrder) {
  PartAt("U1", 0, 0);
  PartAt("U2  ", 200, 0);      // no text: missing
  PartAt("    ", 400, 0);      // only blanks: never missing
  PartAt("R1", 600, 0, true);  // the other side
  PartAt("C1", 800, 0);
  TextAt("U1", 0, 500);
  TextAt("C1", 0, 600, 1);  // mirrored against side A
  TextAt("U1", 0, 700);
  const TextCheckLists lists = TextCheckAssignLists(kTexts, 0);
  EXPECT_EQ(lists.missing, std::vector<std::string>{"U2"});
  // The list has one row for each text of the repeated name, so two texts give U1 twice.
  EXPECT_EQ(lists.duplicate, (std::vector<std::string>{"U1", "U1"}));
  // C1 has a text, only mirrored the wrong way, so it is a mismatch and not missing.
  EXPECT_EQ(lists.mismatch, std::vector<std::string>{"C1"});
  EXPECT_FALSE(lists.full);
  const TextCheckLists b = TextCheckAssignLists(kTexts, 1);
  EXPECT_EQ(b.missing, std::vector<std::string>{"R1"});
  EXPECT_TRUE(b.mismatch.empty());
  EXPECT_EQ(TextCheckSorted({"U2", "C10", "C1"}), (std::vector<std::string>{"C1", "C10", "U2"}));
}

TEST_F(TextCheckModel, TalliesStopAtTheirRoom) {
  PartAt("U1", 0, 0);
  // The bound is inclusive: one text more than the list has room for. Shifting by 8 gives each its
  // own angle and leaves the mirror bit clear.
  for (size_t i = 0; i <= kTextCheckListRows; ++i) TextAt("U1", 0, 0, uint32_t(i) << 8);
  const TextCheckLists lists = TextCheckAssignLists(kTexts, 0);
  EXPECT_EQ(lists.duplicate.size(), kTextCheckListRows);
  EXPECT_TRUE(lists.full);
  // Carries the angles on from the first loop, so the distinct angles exceed their room by exactly
  // one.
  for (size_t i = kTextCheckListRows + 1; i <= kTextCheckAngles; ++i) TextAt("A", 0, 0, uint32_t(i) << 8);
  const TextCheckCounts c = TextCheckCount(kTexts, 0);
  EXPECT_EQ(c.angles.size(), kTextCheckAngles);
  EXPECT_TRUE(c.full);
  EXPECT_EQ(c.unmirrored, int32_t(kTextCheckAngles) + 1) << "every text still counted";
}

TEST_F(TextCheckModel, JumpsFindThePartByNameAndTheKthText) {
  PartAt("U1", 1000, 2000);
  TextAt("U1", 10, 20);
  TextAt("U1", 300, 400);
  TextCheckJump j;
  // The name is matched without regard to case or trailing blanks.
  ASSERT_TRUE(TextCheckFindPart("u1  ", &j));
  EXPECT_EQ(j.point.x, 1000);
  EXPECT_EQ(j.rect[0], 1000);
  // The rectangle runs left, top, right, bottom with y growing upwards, so the top is 2000 + 100.
  EXPECT_EQ(j.rect[1], 2100);
  EXPECT_EQ(j.rect[2], 1100);
  EXPECT_EQ(j.rect[3], 2000);
  // The index counts from 0: 1 is the second text, and 2 is past the end and fails.
  ASSERT_TRUE(TextCheckFindText(kTexts, "U1", 1, &j));
  EXPECT_EQ(j.point.x, 300);
  EXPECT_EQ(j.point.y, 400);
  EXPECT_FALSE(TextCheckFindText(kTexts, "U1", 2, &j));
  EXPECT_FALSE(TextCheckFindPart("U9", &j));
}

TEST_F(TextCheckModel, MarkersRunFromEachPartToItsFirstTextAndAskBeforeDeletingFigureLines) {
  PartAt("U1", 1000, 2000);
  PartAt("U2", 3000, 2000, true);  // the other side
  TextAt("U1", 10, 20);
  TextAt("U1", 30, 40);
  // Drops the reports made while building the design, so that the two counted below come from the
  // markers alone.
  TZMC_TestTakeReports();
  // An empty marker level: no question.
  ASSERT_EQ(TextCheckMarkers(ctx, kTexts, kMarker, 0, 3, nullptr), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // The line goes from the part's origin to its first text, with the given line number 3; the
  // second text gets none.
  EXPECT_EQ(Lines(kMarker), std::vector<std::string>{"1000,2000-10,20 #3"});
  EXPECT_EQ(Reports().size(), 2u) << "registered and flushed";
  // Now it holds a figure line: asked; cancel keeps everything.
  FigLine(kMarker, 0, 0, 5, 5);
  MsgBoxScript::Expect("マーカー及びすべての図形線を削除します", plat::IDCANCEL);
  EXPECT_EQ(TextCheckMarkers(ctx, kTexts, kMarker, 0, 3, nullptr), 0);
  EXPECT_EQ(Lines(kMarker).size(), 2u);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "アサイン文字検査");
  // OK deletes every figure line of the level, each reported.
  std::vector<std::string> expected;
  // Gathered before the deletion and in storage order, because the reports are compared in order.
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
    if (l == kMarker) expected.push_back("2:" + std::to_string(r.elementNo));
    return true;
  });
  expected.push_back("3:flush");
  TZMC_TestTakeReports();
  MsgBoxScript::Expect("マーカー及びすべての図形線を削除します", plat::IDOK);
  EXPECT_EQ(TextCheckMarkersDelete(ctx, kMarker, nullptr), 1);
  EXPECT_TRUE(Lines(kMarker).empty());
  EXPECT_EQ(Reports(), expected);
}

}  // namespace
