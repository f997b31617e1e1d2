/*
 * Giving up nets must turn their live rats, strings and vias into figure records and remove the
 * net data. Convert does this for one selected net group, DDM_SigToFig_VB for the whole design.
 * Figures collects the resulting records over the levels, and the recording sink keeps the texts
 * of what was added and deleted. Page numbers must be noted before the conversion, since the group
 * that lists them is gone afterwards.
 */
#include "core/nets/sig_to_fig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/net_group_query.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using select_test::Pt;

struct SigToFig : select_test::SelectDesign {
  // The command that gives the nets up tells the members.
  tolva::test::RecordingSink sink;
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
  }
  std::vector<QNFigRec> Figures(uint32_t code) {
    std::vector<QNFigRec> out;
    ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void* page) {
      if (DAM_GetPageCode(page) == code) ForEachLive<QNFigRec>(h, kFigDeleted, [&](const QNFigRec& r) { out.push_back(r); });
    });
    return out;
  }
  // Key 3 holds the net number, the value the conversion takes away. The page is also entered in
  // the level page, so that a walk over the levels can meet it.
  void* Fill(int32_t net) {
    void* page = DAM_CreatePage(dam(), 8, kPageCodePlanePage, 40);
    DAM_SetPageKey(dam(), page, 1, 1);
    DAM_SetPageKey(dam(), page, 3, net);
    DDM_AddPageToLevelPage(ctx, page, 1);
    return page;
  }
  int Convert(int32_t net) {
    // The selection names the page of the group, not single strings, so the whole net is
    // converted.
    SelectObj* sel = Keep(DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(No(Net(net))), 0, 0, 0, 0, 0, 0, 0, 0, 0));
    return DDM_SigToFig(nullptr, ctx, sink, sel);
  }
};

TEST_F(SigToFig, RatsStringAndViaBecomeFiguresAndTheNetGoes) {
  AddRats(5, 1, 3, {0, 0}, {100, 0});
  AddRats(5, 1, 3, {0, 0}, {200, 0}, kSigStsDeleted);            // deleted: not converted
  AddRats(5, 1, 3, {0, 0}, {300, 0}, kSigStsDeleted | kSigStsHeld);  // held by another: converted
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 500, 0}});
  AddVia(5, 1, 700, 0);
  AddVia(5, 1, 800, 0)->status = kSigStsDeleted;
  Net(6);
  const int32_t listLength = NetListCount(ctx);
  const DAMPageNo grp = No(Net(5));
  std::vector<DAMPageNo> pages;
  for (int32_t i = 0; i < Net(5)->count; ++i) pages.push_back(NetGrpPageAt(Net(5), i));
  TZMC_TestTakeReports();

  EXPECT_EQ(Convert(5), 1);
  const std::vector<QNFigRec> lines = Figures(kPageCodeFigLinePage);
  int fromRats = 0, plain = 0;
  // 0x8000000 sets lines made from rats apart from those made from a string's segments.
  for (const QNFigRec& r : lines) (r.status & 0x8000000 ? fromRats : plain)++;
  EXPECT_EQ(fromRats, 2);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(Figures(kPageCodeFigViaPage).size(), 1u);
  for (DAMPageNo no : pages) EXPECT_EQ(DAM_GetPage(dam(), no), nullptr);
  EXPECT_EQ(DAM_GetPage(dam(), grp), nullptr);
  // The entry of net 5 is emptied and the list is not closed up, so its length stays the same.
  EXPECT_EQ(NetListCount(ctx), listLength);
  EXPECT_TRUE(IsPagenoEmpty(DDM_PCBInf_GetEntry(DDM_Open_PCBInfData(ctx), kRootNetList, 0)));
  EXPECT_EQ(DDM_GetNetGrpData(ctx, 5), nullptr);
  EXPECT_NE(DDM_GetNetGrpData(ctx, 6), nullptr);

  // Every new record took a number and was told to the sink alone; so were
  // the live records and the net group that went.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  // Counts texts that begin with the kind, a colon and the page code in hex; rfind from position 0
  // can match at the very start alone.
  auto told = [&](char kind, uint32_t code) {
    char head[16];
    std::snprintf(head, sizeof head, "%c:%x:", kind, code);
    int n = 0;
    for (const std::string& t : sink.told) n += t.rfind(head, 0) == 0;
    return n;
  };
  // Two from rats and one from the string's single segment.
  EXPECT_EQ(told('a', kPageCodeFigLinePage), 3);
  EXPECT_EQ(told('a', kPageCodeFigViaPage), 1);
  for (const std::string& t : sink.told)
    EXPECT_TRUE(t[0] != 'a' || t.substr(t.rfind(':') + 1) != "0") << t << " took no number";
  // The live rats and the held one; the one that was deleted already is not told again.
  EXPECT_EQ(told('d', kPageCodeRats), 2);
  EXPECT_EQ(told('d', kPageCodeSigString), 1);
  EXPECT_EQ(told('d', kPageCodeSigVia), 1);
  EXPECT_EQ(told('d', kPageCodeNetGroup), 1);
}

TEST_F(SigToFig, FillsOfTheNetLoseItUnlessHeld) {
  void* mine = Fill(5);
  void* held = Fill(5);
  void* other = Fill(6);
  DAM_SetStatus(dam(), held, kPlanePageDeleted);  // another designer's
  Net(5);
  Convert(5);
  // Losing the net means -1 in key 3, not 0.
  EXPECT_EQ(DAM_GetKey(dam(), mine, 3), -1);
  EXPECT_EQ(DAM_GetKey(dam(), held, 3), 5);
  EXPECT_EQ(DAM_GetKey(dam(), other, 3), 6);
}

TEST_F(SigToFig, TaperPagesGoWithTheirNet) {
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}});
  AddTaper(5, StringOf(5), 1, kTaperStsAtSecond);
  std::vector<DAMPageNo> tapers;
  for (int32_t i = 0; i < Net(5)->count; ++i)
    if (NetGrpDataPage(ctx, Net(5), i, kPageCodeSigTaper)) tapers.push_back(NetGrpPageAt(Net(5), i));
  ASSERT_FALSE(tapers.empty());
  Convert(5);
  for (DAMPageNo no : tapers) EXPECT_EQ(DAM_GetPage(dam(), no), nullptr);
  // The taper now hangs on the figure line.
  const std::vector<QNFigRec> lines = Figures(kPageCodeFigLinePage);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].taperPage, 0u);
}

TEST_F(SigToFig, EveryNetAndTheTaperOutlinesOfFigureLines) {
  AddString(5, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}});
  StringOf(5)->physNet = 55;
  AddTaper(5, StringOf(5), 1, kTaperStsAtSecond);
  AddRats(6, 1, 3, {0, 0}, {100, 0});
  EXPECT_EQ(DDM_SigToFig_VB(ctx, EditSink_Members()), 1);
  EXPECT_EQ(DDM_GetNetGrpData(ctx, 5), nullptr);
  EXPECT_EQ(DDM_GetNetGrpData(ctx, 6), nullptr);
  int outline = 0;
  // Lines with a taper page and lines from rats are passed over, so what is counted are the
  // outline lines, which take the physical net 55 of the string.
  for (const QNFigRec& r : Figures(kPageCodeFigLinePage))
    if (r.taperPage == 0 && !(r.status & 0x8000000)) {
      ++outline;
      EXPECT_EQ(r.phNet, 55);
    }
  EXPECT_GT(outline, 0);
}

}  // namespace
