// Picking one of several placed parts under the cursor: the chooser's lines
// and size, the choice, and the cycling pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/part_pick_one.h"
#include "editor/parts/pick_choice_model.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/parts/part_pick_held.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

// Picks parts on a small board with a scripted chooser in place of the dialog. The hook set in
// SetUp stores the lines it is offered in shown and chooses the row in answer, so a test sets
// answer before a pick and reads shown after it. Each list a pick returns belongs to the test, and
// Picked turns it into a part number and frees it. The last two tests check the list's size and
// the choice without a board.
struct PartPick : tolva::test::SelEngineFixture {
  static inline std::vector<std::string> shown;
  static inline int answer = -1;
  void SetUp() override {
    SelEngineFixture::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
    shown.clear();
    answer = -1;
    PdpSymSetPickChooser([](plat::Hwnd, PickChoiceParam* param) {
      shown = PickChoiceLines(*param->list);
      return PickChoiceChoose(param, answer);
    });
  }
  void TearDown() override {
    PdpSymSetPickChooser(nullptr);
    SelEngineFixture::TearDown();
  }
  // Clears the whole field first, so a shorter name leaves no tail of an older one; the length is
  // not checked, so assign must fit.
  void Name(int32_t part, const char* assign) {
    std::memset(PartRec(part).assignName, 0, sizeof PartRec(part).assignName);
    std::memcpy(PartRec(part).assignName, assign, std::strlen(assign));
  }
  // A null list gives 0; otherwise the list is freed here and must not be used again.
  int32_t Picked(ElemPickList* list) {
    if (!list) return 0;
    const int32_t no = PdpSymRecord(list->entries[0].part)->elementNo;
    EXPECT_EQ(list->count, 1);
    MemFree(nullptr, list, "test");
    return no;
  }
};

TEST_F(PartPick, SeveralPartsUnderTheCursorGoToTheChooser) {
  const int32_t a = Part(0, 0, 500, 500), b = Part(0, 0, 500, 500), lone = Part(5000, 0, 500, 500);
  Name(a, "U12   ");
  EXPECT_EQ(Picked(tolva::test::PickHeldAndLetGo(ctx, 5100, 100)), lone);  // one part: no chooser
  EXPECT_TRUE(shown.empty());
  answer = 1;
  const int32_t chosen = Picked(tolva::test::PickHeldAndLetGo(ctx, 100, 100));
  ASSERT_EQ(shown.size(), 2u);
  // Either part may come first in the list, so the checks below follow the chosen one; the blanks
  // that pad U12 are not shown.
  EXPECT_NE(chosen, 0);
  // The answer takes the second line: the chosen part's.
  EXPECT_EQ(shown[1], chosen == a ? "U12" : "アサイン無し");
  EXPECT_EQ(shown[0], chosen == a ? "アサイン無し" : "U12");
  // The pick tells the chosen part held (and its batch lets it go); the
  // unlocked form tells nothing.
  TZMC_TestTakeReports();
  answer = 0;
  Picked(tolva::test::PickHeldAndLetGo(ctx, 100, 100));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].operation, kTzmcLock);
  EXPECT_EQ(reports[0].dataCode, kPageCodeSymbol);
  EXPECT_EQ(reports[1].operation, kTzmcUnlock);
  Picked(PdpSymPickUnlocked(nullptr, 100, 100));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  answer = -1;  // closed without a choice
  EXPECT_EQ(PdpSymPickUnlocked(nullptr, 100, 100), nullptr);
  // The hook writes shown just when it is called, so the lines of earlier picks are cleared to
  // prove that no chooser came up.
  PartRec(b).head |= kPdpLocked;  // one left for the unlocked form: no chooser
  shown.clear();
  EXPECT_EQ(Picked(PdpSymPickUnlocked(nullptr, 100, 100)), a);
  EXPECT_TRUE(shown.empty());
}

TEST_F(PartPick, RepeatedPicksAtOnePointCycleThroughThePartsThere) {
  // The point 200,200 lies in all three parts; 50,50 lies in a and b but outside c, which starts
  // at 100.
  const int32_t a = Part(0, 0, 500, 500), b = Part(0, 0, 500, 500), c = Part(100, 100, 500, 500);
  Part(5000, 0, 500, 500);
  std::vector<int32_t> seen;
  for (int k = 0; k < 4; ++k) seen.push_back(Picked(PdpSymPickOne(nullptr, 200, 200)));
  EXPECT_EQ(seen[3], seen[0]);
  std::vector<int32_t> three(seen.begin(), seen.begin() + 3);
  std::sort(three.begin(), three.end());
  std::vector<int32_t> all{a, b, c};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(three, all);
  EXPECT_EQ(Picked(PdpSymPickOne(nullptr, 9000, 9000)), 0);
  PartRec(b).head |= kPdpDeleted;
  seen.clear();
  for (int k = 0; k < 4; ++k) seen.push_back(Picked(PdpSymPickOne(nullptr, 50, 50)));  // only a is there now
  EXPECT_EQ(seen, (std::vector<int32_t>(4, a)));
}

TEST(PickChoice, TheListShowsAtMostSixteenRows) {
  int w = 0, h = 0;
  // Twenty entries are cut to 16 rows, 12 * 16 + 2 = 194 high; three entries need 38.
  PickChoiceListSize(80, 12, 1, 20, &w, &h);
  EXPECT_EQ(w, 82);
  EXPECT_EQ(h, 12 * 16 + 2);
  PickChoiceListSize(80, 12, 1, 3, &w, &h);
  EXPECT_EQ(h, 12 * 3 + 2);
}

TEST(PickChoice, AChoiceReplacesTheListByTheChosenEntry) {
  // ElemPickList already holds one entry, so room for two more makes three.
  auto* list = static_cast<ElemPickList*>(MemAlloc(nullptr, sizeof(ElemPickList) + 2 * sizeof(ElemPickEntry), "t"));
  std::memset(list, 0, sizeof(ElemPickList) + 2 * sizeof(ElemPickEntry));
  list->count = 3;
  for (int i = 0; i < 3; ++i) list->entries[i].moveDx = 10 + i;
  PickChoiceParam param{0, 0, list};
  EXPECT_EQ(PickChoiceChoose(&param, -1), 0);
  EXPECT_EQ(param.list, list);
  EXPECT_EQ(PickChoiceChoose(&param, 3), 0);
  // From here the list is reached through param.list, which the choice may have replaced; -1 and 3
  // lie outside the three entries and changed nothing.
  ASSERT_EQ(PickChoiceChoose(&param, 2), 1);
  EXPECT_EQ(param.list->count, 1);
  EXPECT_EQ(param.list->entries[0].moveDx, 12);
  MemFree(nullptr, param.list, "t");
}

}  // namespace
