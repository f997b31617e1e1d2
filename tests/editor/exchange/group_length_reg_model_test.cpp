// The registration dialog without its window: copies into a column, moved
// and displaced nets, emptied cells, the limits and "登録", cancel, the
// filters and the settings boxes.
#include "editor/exchange/group_length_reg_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/nets/net_group_query.h"
#include "tests/editor/exchange/group_length_fixture.h"

namespace {

using group_test::GroupDesign;

// Drives the registration model over a small design, with callbacks in place of the dialog. Open
// stores the nets, makes the working copy, builds the rows of the current group and then opens the
// model on them. A copy or a deletion changes the pending cells and the visible rows; Register
// carries the pending cells to the saved ones and to the net records, while a confirmed Cancel
// puts the saved ones back. The tests therefore compare three states: Pending, work.saved and
// Stored.
struct GroupReg : GroupDesign {
  GroupLengthWork work;
  std::vector<std::string> boxes;
  std::vector<std::pair<int, int>> answers;
  int answer = plat::IDYES;
  std::unique_ptr<GroupLengthRegModel> m;

  void Open(const std::vector<group_test::NetDef>& nets) {
    Nets(nets);
    ASSERT_TRUE(GroupLengthWorkCreate(ctx, &S(), &work));
    // A current group of 0 means that none has been chosen yet, and group 1 is shown instead.
    GroupRowsBuildSaved(&work, S().currentGroup ? S().currentGroup : 1);
    // The last filter outlives the model that set it, so without this reset an earlier test could
    // decide which names are listed here.
    GroupRegResetFilter();
    // The model works on this fixture's work through a pointer and the callbacks capture this, so
    // both must outlive it; m is declared last and is destroyed first.
    m = std::make_unique<GroupLengthRegModel>(&work, ctx, GroupRegUi{[this](const std::string& t, const std::string& c,
                                                                             unsigned) {
      boxes.push_back(c + ": " + t);
      // Read anew at each box, so a test can change its reply between two calls.
      return answer;
    }, [this](int kind, int value) { answers.emplace_back(kind, value); }});
    m->Open();
  }
  // Rows count from 0 here and columns from 1, whereas GroupCell counts both from 1: Cell(3, 1)
  // shows the net whose cell is {1, 1, 4}.
  std::string Cell(int row, int c) const { return work.full[row].name[c - 1]; }
  // The name must belong to a net of the design: GroupNetFind gives -1 for an unknown one, which
  // is no valid index.
  GroupCell Pending(const char* name) const { return work.pending[GroupNetFind(work, name)]; }
  GroupCell Stored(int32_t netNo) { return GroupCellOf(*DDM_GetNetGrpData(ctx, netNo)); }
};

bool Same(const GroupCell& a, const GroupCell& b) {
  return a.group == b.group && a.column == b.column && a.row == b.row;
}

TEST_F(GroupReg, CopiesNeedEnoughRowsBelowTheSelectedOne) {
  Open({{"N1", {}}, {"N2", {}}, {"N3", {}}, {"N4", {}}, {"N5", {}}, {"N6", {}}});
  EXPECT_FALSE(m->Copy(1, {0, 1, 2}, -1));
  // Three names from row index 4 would need indexes 4 to 6, but six nets give only 0 to 5. From
  // index 3 they just fit, as 3 + 3 = 6.
  EXPECT_FALSE(m->Copy(1, {0, 1, 2}, 4));  // row 5 of 6
  EXPECT_EQ(boxes, (std::vector<std::string>{"等長グループ登録: ネット名を複写する行を選択してください。",
                                             "等長グループ登録: 複写する行が不足しています。"}));
  EXPECT_TRUE(m->Copy(1, {0, 1, 2}, 3));  // row 4: rows 4, 5, 6
  EXPECT_EQ(Cell(3, 1) + Cell(4, 1) + Cell(5, 1), "N1N2N3");
  EXPECT_TRUE(Same(Pending("N3"), {1, 1, 6}));
  EXPECT_TRUE(Same(work.saved[2], {}));  // nothing stored before "登録"
}

TEST_F(GroupReg, MovedDisplacedAndUnchangedNets) {
  Open({{"A", {3, 2, 2}}, {"B", {1, 1, 1}}, {"C", {1, 1, 2}}});
  // A net of another group moves, with its message; its old cell empties.
  EXPECT_TRUE(m->Copy(1, {0}, 0));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "等長配線: ネット名 A は設定済みです。\n同じネット名は重複設定できません。\n設定が変更されました。\n\n"
            " グループ3  ネット名2  2行目      \n   ↓\n グループ1  ネット名1  1行目　\n");
  EXPECT_TRUE(Same(Pending("A"), {1, 1, 1}));
  EXPECT_TRUE(Same(Pending("B"), {0, 0, 0}));  // displaced from row 1
  // The cell A left belongs to a group that is not on view, so it can be checked only after
  // switching to group 3, where the rows are built from the pending cells.
  m->SelectGroup(3);
  EXPECT_EQ(Cell(1, 2), " ");
  m->SelectGroup(1);
  // Onto its own cell: no message, nothing changes.
  boxes.clear();
  EXPECT_TRUE(m->Copy(1, {2}, 1));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Same(Pending("C"), {1, 1, 2}));
  // Emptying a cell; without a row nothing happens.
  m->Delete(1, -1);
  m->Delete(1, 0);
  EXPECT_TRUE(Same(Pending("A"), {0, 0, 0}));
  EXPECT_EQ(Cell(0, 1), " ");
}

TEST_F(GroupReg, ANetPlacedEarlierByTheSameCopyIsNotUnassigned) {
  Open({{"C", {1, 1, 2}}, {"B", {}}, {"A", {1, 1, 1}}});
  // C goes to row 1 (A there is unassigned), B to row 2, whose cell still
  // names C: C stays where this copy put it.
  EXPECT_TRUE(m->Copy(1, {0, 1}, 0));
  // Clearing whatever net the overwritten cell names would set C to {0, 0, 0} here, although its
  // pending cell already points to row 1.
  EXPECT_TRUE(Same(Pending("C"), {1, 1, 1}));
  EXPECT_TRUE(Same(Pending("B"), {1, 1, 2}));
  EXPECT_TRUE(Same(Pending("A"), {}));
  EXPECT_EQ(Cell(0, 1) + Cell(1, 1), "CB");
}

// MIN must lie below MAX as soon as MIN is set: 5 with 0 is refused although 0 stands for no MAX,
// and equal limits are refused too. A MAX alone passes.
TEST_F(GroupReg, LimitsAtRegistration) {
  Open({{"A", {}}, {"B", {}}});
  struct Case {
    double min, max;
    bool stored;
  } cases[] = {{5, 0, false}, {0, 5, true}, {5, 5, false}, {4, 5, true}};
  for (const Case& c : cases) {
    boxes.clear();
    m->SetLimit(0, c.min);
    m->SetLimit(1, c.max);
    EXPECT_EQ(m->Register(), c.stored ? 1 : 0) << c.min << " " << c.max;
    EXPECT_EQ(boxes.size(), c.stored ? 0u : 1u);
    if (!c.stored) {
      EXPECT_EQ(boxes[0], "線長グループ登録: 線長MINがMAXより大きい（又は等しい）ので修正してください");
    }
  }
  // Two groups before one "登録"; 12.345678 mm truncated to design units.
  m->SetLimit(0, 12.345678);
  m->SetLimit(1, 20);
  // Limits typed for group 1 must survive the switch to group 4 and back, since one registration
  // stores those of both.
  m->SelectGroup(4);
  m->SetLimit(1, 7.5);
  EXPECT_EQ(m->LimitText(1), " 7.5");
  // A limit of 0 is shown as a single blank, not as "0".
  EXPECT_EQ(m->LimitText(0), " ");
  m->SelectGroup(1);
  EXPECT_EQ(m->LimitText(0), "12.3457");
  EXPECT_EQ(m->Register(), 1);
  // 12.345678 mm is 1234567.8 units at 100000 to the millimetre and is stored as 1234567, while
  // the text above rounds to four decimals. The first index is the group less one, so group 4 is
  // limits[3].
  EXPECT_EQ(S().limits[0][0], 1234567);
  EXPECT_EQ(S().limits[0][1], 2000000);
  EXPECT_EQ(S().limits[3][1], 750000);
  // The list is not cleared between the cases, so these are the first two pairs sent in the whole
  // test.
  EXPECT_EQ(answers.front(), std::make_pair(7, 1852));
  EXPECT_EQ(answers[1], std::make_pair(7, 1853));
}

TEST_F(GroupReg, RegistrationWritesTheRecordsAndReportsThem) {
  Open({{"A", {}}, {"B", {2, 1, 1}}});
  TzmcReportRecorder recorder;
  ASSERT_TRUE(m->Copy(2, {0}, 0));
  // The copy alone leaves the net record untouched; it takes its new cell only in Register.
  EXPECT_TRUE(Same(Stored(1), {}));
  ASSERT_EQ(m->Register(), 1);
  EXPECT_TRUE(Same(Stored(1), {1, 2, 1}));
  EXPECT_TRUE(Same(Stored(2), {2, 1, 1}));
  EXPECT_TRUE(Same(work.saved[0], {1, 2, 1}));
  bool netReported = false, settingsReported = false;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    // Results are gathered over all reports, so neither their order nor further reports matter.
    // The element number is the net number and the values are group, column and row.
    netReported |= r.dataCode == 0x3030 && r.elementNo == 1 && r.values[0] == 1 && r.values[1] == 2 && r.values[2] == 1;
    settingsReported |= r.dataCode == 0x23B0;
  }
  EXPECT_TRUE(netReported);
  EXPECT_TRUE(settingsReported);
}

TEST_F(GroupReg, CancelDropsCopiesButKeepsTheSettingsBoxes) {
  Open({{"A", {}}, {"B", {}}});
  ASSERT_TRUE(m->Copy(1, {0}, 0));
  m->SetShowNet3(true);
  m->SelectGroup(5);
  answer = plat::IDNO;
  // Answering no returns 0 and keeps the copy pending, so the dialog can go on; answering yes
  // brings back the saved cell, which is empty here.
  EXPECT_EQ(m->Cancel(), 0);
  EXPECT_TRUE(Same(Pending("A"), {1, 1, 1}));
  answer = plat::IDYES;
  EXPECT_EQ(m->Cancel(), 1);
  EXPECT_EQ(boxes.back(), "線長グループ登録: 変更したネットは保存されません。よろしいですか？");
  EXPECT_TRUE(Same(Pending("A"), {}));
  // The boxes write to the settings at once, so there is nothing pending for Cancel to drop.
  EXPECT_EQ(S().showNet3, 1);
  EXPECT_EQ(S().currentGroup, 5);
}

TEST_F(GroupReg, SortBoxes) {
  Open({{"A", {}}});
  m->SetSorting(true);
  // Sorting switched on with no key chosen falls back to the total.
  EXPECT_EQ(m->KeyButton(), kGrKeyTotal);
  m->SetShortestFirst(true);
  m->SetKey(kGrKeyNet2);
  // The keys exclude each other: choosing net 2 removes the total's bit, leaving just the switch
  // and one key.
  EXPECT_EQ(uint32_t(S().sortFlags), kGroupSortOn | kGroupSortNet2);
  m->SetSorting(false);
  m->SetSorting(true);
  // Switching off clears the shortest-first choice but keeps the key, so net 2 is still selected
  // when sorting comes back.
  EXPECT_FALSE(m->ShortestFirst());
  EXPECT_EQ(m->KeyButton(), kGrKeyNet2);
}

TEST_F(GroupReg, FiltersAndTheirMemory) {
  Open({{"b1", {}}, {"A2", {}}, {"a1", {}}, {"A1", {}}, {"12", {}}, {"#x", {}}, {"あ", {}}});
  std::vector<std::string> names;
  auto shown = [&] {
    names.clear();
    for (int32_t i = 0; i < m->ShownCount(); ++i) names.push_back(m->ShownName(i));
    return names;
  };
  m->Filter(kGrFilterA);
  // The letter filter ignores case, but the order does not: capitals come before small letters, so
  // "A2" precedes "a1".
  EXPECT_EQ(shown(), (std::vector<std::string>{"A1", "A2", "a1"}));
  m->Filter(kGrDigits);
  EXPECT_EQ(shown(), (std::vector<std::string>{"12"}));
  m->Filter(kGrSymbols);
  EXPECT_EQ(shown().size(), 2u);  // "#x" and the Japanese name
  m->Filter(kGrInputOrder);
  EXPECT_EQ(shown()[0], "b1");
  m->Filter(kGrFilterA + 1);  // "B"
  EXPECT_EQ(GroupRegLastFilter(), kGrFilterA + 1);
  // The next opening applies the remembered filter.
  GroupLengthRegModel again(&work, ctx, GroupRegUi{[](const std::string&, const std::string&, unsigned) { return 1; }, {}});
  // The working copy still holds the list filtered to "b1". Showing all seven names again first
  // means that the single name found below must come from Open applying the filter.
  work.shownNames = work.names;
  work.shownCount = work.netCount;
  again.Open();
  EXPECT_EQ(again.ShownCount(), 1);
  EXPECT_EQ(again.ShownName(0), "b1");
}

}  // namespace
