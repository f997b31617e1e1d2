// The group length list without its window: row colours by the limits, the
// length reports (green row, selection), the cells drawn for the settings,
// the layout and the window's place in the environment table.
#include "editor/exchange/group_length_list_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/pages/environ_table.h"
#include "core/nets/net_lengths.h"
#include "platform/dc_recording.h"
#include "tests/core/select/select_fixture.h"
#include "tests/editor/exchange/group_length_fixture.h"

namespace {

using group_test::GroupDesign;

constexpr plat::ColorRef kButtonText = plat::Rgb(1, 2, 3), kWindow = plat::Rgb(250, 250, 250);

TEST(GroupListColour, LimitsColourTheTotal) {
  const int32_t mm = 100000;
  struct Case {
    int32_t min, max, total;
    plat::ColorRef colour;
  } cases[] = {
      {12 * mm, 13 * mm, 1300010, kGlRed},   {12 * mm, 13 * mm, 1199990, kGlBlue},
      {12 * mm, 13 * mm, 12 * mm, kButtonText}, {12 * mm, 13 * mm, 13 * mm, kButtonText},
      {0, 13 * mm, 0, kButtonText},           {0, 13 * mm, 14 * mm, kGlRed},  // MAX only: never blue
      {5 * mm, 0, 1, kGlRed},                 {5 * mm, 0, 0, kGlBlue},   // MIN only: above 0 red
      {0, 0, 99 * mm, kButtonText},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GroupRowColour(c.total, c.min, c.max, kButtonText), c.colour) << c.min << " " << c.max << " " << c.total;
}

TEST(GroupListLayout, ColumnThreeWidensTheListAndMovesTheTotal) {
  EXPECT_EQ(GroupListLayoutFor(true).windowWidth, 460);
  EXPECT_EQ(GroupListLayoutFor(true).totalX, 400);
  EXPECT_EQ(GroupListLayoutFor(false).windowWidth, 330);
  EXPECT_EQ(GroupListLayoutFor(false).totalX, 270);
  struct Case {
    int window, client, height, list;
  } cases[] = {{600, 570, 500, 403}, {100, 70, 170, 80}, {300, 270, 300, 210}};
  for (const Case& c : cases) {
    const GroupListSize s = GroupListSizeFor(false, c.window, c.client);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.listHeight, c.list);
    EXPECT_EQ(s.width, 330);
  }
}

struct GroupList : GroupDesign {
  GroupLengthListModel m;
  void SetUp() override {
    GroupDesign::SetUp();
    Net(10, "P", {1, 1, 1});
    Net(20, "Q", {1, 2, 1});
    Net(30, "R", {1, 3, 2});
    Net(40, "S", {2, 1, 1});
    S().showNet3 = 1;
    ASSERT_TRUE(m.Open(ctx));
  }
  std::vector<std::string> Draw(int row, bool lengths) {
    if (S().showLengths != lengths) m.SetShowLengths(ctx, lengths);
    plat::RecordingDc dc;
    m.DrawRow(dc, row, plat::Rect{0, 0, 448, 16}, 8, {kWindow, kButtonText});
    return dc.Calls();
  }
  static std::vector<std::string> Starting(const std::vector<std::string>& calls, const std::string& head) {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(head, 0) == 0) out.push_back(c);
    return out;
  }
};

TEST_F(GroupList, OpeningSetsGroupZeroToOneAndShowsItsRows) {
  EXPECT_EQ(m.CurrentGroup(), 1);
  EXPECT_EQ(m.Work().shownRows, 2);
  m.SelectGroup(ctx, 2);
  EXPECT_EQ(S().currentGroup, 2);
  EXPECT_EQ(m.Work().shownRows, 1);
}

TEST_F(GroupList, ReportsSelectAndGreenTheRowOfTheLastReportedNet) {
  EXPECT_EQ(m.Report(ctx, 30, 500000), 1);  // R sits in column 3 of row 2
  EXPECT_EQ(m.Work().shown[1].total, 500000);
  EXPECT_EQ(Starting(Draw(1, true), "SetBkColor")[0], "SetBkColor 0x0040ff40");
  EXPECT_EQ(Starting(Draw(0, true), "SetBkColor")[0], "SetBkColor 0x00fafafa");

  EXPECT_EQ(m.Report(ctx, 10, 100000), 0);  // the green moves to P's row
  EXPECT_EQ(Starting(Draw(0, true), "SetBkColor")[0], "SetBkColor 0x0040ff40");
  EXPECT_EQ(Starting(Draw(1, true), "SetBkColor")[0], "SetBkColor 0x00fafafa");

  EXPECT_EQ(m.Report(ctx, 0, 0), 0);  // every length read again; P stays
  EXPECT_EQ(m.ReportedNet(), "P");
  EXPECT_EQ(m.Report(ctx, 999, 5), 0);  // a net the list does not know
  EXPECT_EQ(m.ReportedNet(), "P");
}

TEST_F(GroupList, CellsForTheLengthSettings) {
  m.Report(ctx, 10, 1234567);
  // Lengths shown: name, length, ...; an empty name's length stays empty.
  std::vector<std::string> shown = Starting(Draw(0, true), "DrawText");
  ASSERT_EQ(shown.size(), 6u);  // P, 12.35, Q, 0.00, " " (no length beside it), total
  EXPECT_NE(shown[1].find("\"12.35 \""), std::string::npos) << shown[1];
  EXPECT_NE(shown[5].find("\"12.35 \""), std::string::npos) << shown[5];
  // Lengths hidden: three names of 16 characters and the total.
  std::vector<std::string> hidden = Starting(Draw(0, false), "DrawText");
  ASSERT_EQ(hidden.size(), 4u);
  std::vector<std::string> lines = Starting(Draw(0, false), "LineTo");
  EXPECT_EQ(lines[0], "LineTo 127 15");  // the first cell ends at 16 * 8
  EXPECT_EQ(lines[2], "LineTo 255 15");
}

TEST_F(GroupList, RowTipNamesEmptyCellsNashi) {
  m.Report(ctx, 30, 250000);
  EXPECT_EQ(m.RowTip(1),
            "ネット名1 なし (0.0000)   \r\nネット名2 なし (0.0000)  \r\nネット名3 R (2.5000)  \r\n線長 2.5000");
}

TEST(GroupListPlace, StoredOnlyWhileTheProgramFolderEndsBeforeIt) {
  EnvironTable env{};
  std::strcpy(env.binPath, "c:\\tolva\\");
  GroupListStorePosition(&env, 100, 200);
  GroupListStoreSize(&env, 330, 300);
  int32_t l, t, w, h;
  ASSERT_TRUE(GroupListPlaceGet(&env, &l, &t, &w, &h));
  EXPECT_EQ(l, 100);
  EXPECT_EQ(t, 200);
  EXPECT_EQ(w, 330);
  EXPECT_EQ(h, 300);
  EXPECT_STREQ(env.binPath, "c:\\tolva\\");

  std::memset(env.binPath, 'a', 200);
  env.binPath[200] = '\0';
  const std::string before(env.binPath);
  GroupListStorePosition(&env, 1, 2);
  GroupListStoreSize(&env, 3, 4);
  EXPECT_EQ(std::string(env.binPath), before);
  EXPECT_FALSE(GroupListPlaceGet(&env, &l, &t, &w, &h));
}

}  // namespace

namespace {

// The lengths the list takes in one walk are DDM_GetNetLength's, net by net.
struct GroupLengths : select_test::SelectDesign {};

TEST_F(GroupLengths, OneWalkGivesEachNetsRoutedLength) {
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1000, 1000}});
  AddString(5, 2, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 0, 300}});
  AddString(7, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 200}, {kSigPointLine, 1000, 1000}});
  Net(9);
  const std::unordered_map<int32_t, int32_t> sums = GroupNetLengths(ctx);
  for (int32_t net : {5, 7, 9}) {
    const auto it = sums.find(net);
    EXPECT_EQ(it == sums.end() ? 0 : it->second, DDM_GetNetLength(ctx, net)) << net;
  }
  EXPECT_EQ(sums.at(5), 2300);
}

}  // namespace
