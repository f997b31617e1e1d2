#include "core/nets/sig_line_edit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/nets/sig_string.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/select/select_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using select_test::Pt;

// Net 1 on level 1, line row 1 (10000 wide): a string of four points along
// y = 0, 100000 apart. Row 2 is 20000 wide, row 3 60000.
struct SigLineEdit : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    ENV_SetLineLenMin(env, 1);
    LineAperture(1, 1, 10000);
    LineAperture(2, 2, 20000);
    LineAperture(3, 3, 60000);
    AddString(1, 1, 1,
              {{kSigPointFirst, 0, 0}, {kSigPointLine, 100000, 0}, {kSigPointLine, 200000, 0},
               {kSigPointLine, 300000, 0}});
    TZMC_TestTakeReports();
  }
  void LineAperture(int32_t lineNo, int32_t aperture, int32_t width) {
    SetAperture(aperture, width, width);
    tolva::test::SetLineAperture(ctx, lineNo, aperture);
  }
  // A taper on the segment from 'pad' toward 'far' with a pad of half width
  // 30000, stored at the given point of the string.
  SigTaper* Taper(int32_t point, FmtXY pad, FmtXY far, uint32_t side) {
    SigStringData* s = StringOf(1);
    SigTaper t{};
    DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 0, 0, far.x, far.y, pad.x, pad.y, 0, 0, 0, 5000, pad.x, pad.y, 30000, side,
                        &t);
    t.elementNo = 900 + point;
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, 1, &SigStringPoint(s, point)->taperPage));
  }
  // Changes segment i to the row and level, told to the sink (by default
  // straight to the member client).
  EdtChnWorkRec* Change(int32_t i, int32_t lineNo, int16_t level, EditSink* to = nullptr) {
    const SelectObj* sel = Sel(1, kPageCodeSigString, 0, i);
    EXPECT_NE(DDM_EdtChnSigLin(ctx, sel, &work), nullptr);
    work.fig.tableNo = lineNo;
    work.fig.work = level;
    return DDM_EdtChnSigLin_UpDate(ctx, to ? *to : members, view, sel, &work);
  }
  // The live strings of the net as (row, level, first x, last x, points).
  struct Str {
    int32_t lineNo, level, x1, x2, points;
    bool operator==(const Str&) const = default;
  };
  std::vector<Str> Strings(int32_t net = 1) {
    std::vector<Str> out;
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t r = 0; r < SigPageCount(ctx, page); ++r) {
          auto* s = static_cast<SigStringData*>(SigVarRecord(page, r));
          if (s->status & kSigStsDeleted) continue;
          out.push_back({s->lineNo, s->level, SigStringPoint(s, 0)->x, SigStringPoint(s, s->used - 1)->x, s->used});
        }
    return out;
  }
  SigStringData* StringWithRow(int32_t lineNo) {
    NetGrpData* grp = Net(1);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t r = 0; r < SigPageCount(ctx, page); ++r) {
          auto* s = static_cast<SigStringData*>(SigVarRecord(page, r));
          if (!(s->status & kSigStsDeleted) && s->lineNo == lineNo) return s;
        }
    return nullptr;
  }
  EdtChnWorkRec work{};
  MemberSink members;
};

TEST_F(SigLineEdit, TheWorkRecordCopiesThePickedSegment) {
  const SelectObj* sel = Sel(1, kPageCodeSigString, 0, 2);
  std::memset(&work, 0x55, sizeof work);
  ASSERT_EQ(DDM_EdtChnSigLin(ctx, sel, &work), &work);
  EXPECT_EQ(work.fig.status, 0u);
  EXPECT_EQ(work.fig.kind, 0);
  EXPECT_EQ(work.fig.tableNo, 1);
  EXPECT_EQ(work.fig.u.ends.x1, 200000);
  EXPECT_EQ(work.fig.u.ends.x2, 300000);
  EXPECT_EQ(work.fig.lgNet, 1);
  EXPECT_EQ(work.fig.work, 1);
  EXPECT_EQ(work.stringPage, Entry(sel).pageNo);
}

TEST_F(SigLineEdit, AMiddleSegmentSplitsTheStringAndReportsInOrder) {
  ASSERT_EQ(Change(1, 2, 2), &work);
  EXPECT_EQ(Strings(), (std::vector<Str>{{1, 1, 0, 100000, 2}, {1, 1, 200000, 300000, 2}, {2, 2, 100000, 200000, 2}}));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].operation, kTzmcRegister);  // the tail
  EXPECT_EQ(reports[0].subMode, 0);
  EXPECT_EQ(reports[1].operation, kTzmcUpdate);  // the cut string
  EXPECT_EQ(reports[1].dataCode, kPageCodeSigString);
  EXPECT_EQ(reports[2].operation, kTzmcRegister);  // the segment
  EXPECT_EQ(reports[2].subMode, 1);
  EXPECT_EQ(reports[2].levelOrMode, 1);  // the net
  // Every new string and point has an element number of its own.
  const SigStringData* seg = StringWithRow(2);
  ASSERT_NE(seg, nullptr);
  EXPECT_NE(seg->elementNo, 0);
  EXPECT_EQ(SigStringPoint(seg, 0)->elementNo, seg->elementNo + 1);
  EXPECT_EQ(SigStringPoint(seg, 1)->kind, kSigPointLine);
}

// An edit's sink hears each change in the same order, the member client
// nothing: the edit decides how its members are told.
TEST_F(SigLineEdit, AChangeIsToldToItsSinkAlone) {
  tolva::test::RecordingSink sink;
  ASSERT_EQ(Change(1, 2, 2, &sink), &work);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  const SigStringData* seg = StringWithRow(2);
  ASSERT_NE(seg, nullptr);
  const SigStringData* cut = StringWithRow(1);
  ASSERT_NE(cut, nullptr);
  auto note = [](char kind, int sub, int level, int32_t element) {
    char line[40];
    std::snprintf(line, sizeof line, "%c:%x:%d/%d:%d", kind, kPageCodeSigString, sub, level, element);
    return std::string(line);
  };
  // The tail stored, the cut string changed, the segment stored (mode 1),
  // both new strings under the net's number.
  EXPECT_EQ(sink.told, (std::vector<std::string>{note('a', 0, 1, 0), note('u', 0, 0, cut->elementNo),
                                                  note('a', 1, 1, 0)}));
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(SigLineEdit, TheFirstSegmentLeavesADeletedHeadTheLastNoTail) {
  ASSERT_EQ(Change(0, 2, 1), &work);
  EXPECT_EQ(Strings(), (std::vector<Str>{{1, 1, 100000, 300000, 3}, {2, 1, 0, 100000, 2}}));
  const auto first = TZMC_TestTakeReports();
  ASSERT_EQ(first.size(), 3u);
  const auto* head = reinterpret_cast<const SigStringData*>(first[1].payload.data());
  EXPECT_NE(head->status & kSigStsDeleted, 0u);  // reported as deleted
  // Now the tail string: its last segment makes no tail of its own.
  SigStringData* tail = StringWithRow(1);
  ASSERT_NE(tail, nullptr);
  NetGrpData* grp = Net(1);
  SelectObj* sel = nullptr;
  for (int32_t i = 0; i < grp->count && !sel; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      for (int32_t r = 0; r < SigPageCount(ctx, page) && !sel; ++r)
        if (SigVarRecord(page, r) == tail)
          sel = Keep(DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(No(page)), r, 1, 0, 0, int32_t(No(grp)), 0, 0, 0,
                                           0));
  ASSERT_NE(sel, nullptr);
  ASSERT_EQ(DDM_EdtChnSigLin(ctx, sel, &work), &work);
  work.fig.tableNo = 3;
  ASSERT_EQ(DDM_EdtChnSigLin_UpDate(ctx, members, view, sel, &work), &work);
  const auto second = TZMC_TestTakeReports();
  ASSERT_EQ(second.size(), 2u);  // cut string, segment: no tail
  EXPECT_EQ(second[0].operation, kTzmcUpdate);
  EXPECT_EQ(second[1].operation, kTzmcRegister);
}

// Tapers on both ends of segment 1, then the segment changed to the row.
struct SigLineEditTapers : SigLineEdit {
  std::vector<TzmcReport> reports;
  SigStringData* seg = nullptr;
  SigTaper* fwd = nullptr;
  SigTaper* back = nullptr;
  void ChangeTapered(int32_t lineNo) {
    ASSERT_NE(Taper(1, {100000, 0}, {200000, 0}, kTaperStsAtFirst), nullptr);
    ASSERT_NE(Taper(2, {200000, 0}, {100000, 0}, kTaperStsAtSecond), nullptr);
    TZMC_TestTakeReports();
    ASSERT_EQ(Change(1, lineNo, 1), &work);
    reports = TZMC_TestTakeReports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[0].operation, kTzmcDelete);
    EXPECT_EQ(reports[0].elementNo, 901);
    EXPECT_EQ(reports[0].values[1], 1);  // the point index
    EXPECT_EQ(reports[0].values[2], int32_t(kTaperStsAtFirst));
    EXPECT_EQ(reports[1].operation, kTzmcDelete);
    EXPECT_EQ(reports[1].elementNo, 902);
    EXPECT_EQ(reports[1].values[2], int32_t(kTaperStsAtSecond));
    seg = StringWithRow(lineNo);
    ASSERT_NE(seg, nullptr);
    fwd = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(seg, 0), kTaperStsAtFirst);
    back = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(seg, 1), kTaperStsAtSecond);
  }
};

TEST_F(SigLineEditTapers, EndTapersAreReMadeForTheNewWidth) {
  ChangeTapered(2);
  ASSERT_NE(fwd, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(fwd->halfLineWidth, 10000);
  EXPECT_EQ(fwd->lineNo, 2);
  EXPECT_EQ(fwd->farX, 200000);
  EXPECT_EQ(fwd->padX, 100000);
  EXPECT_EQ(back->farX, 100000);
  EXPECT_EQ(back->padX, 200000);
  EXPECT_NE(fwd->elementNo, 901);
  ASSERT_EQ(reports.size(), 7u);
  EXPECT_EQ(reports[5].operation, kTzmcRegister);
  EXPECT_EQ(reports[5].dataCode, kPageCodeSigTaper);
  EXPECT_EQ(reports[5].elementNo, seg->elementNo);
  EXPECT_EQ(reports[6].values[1], 1);  // the second point
}

TEST_F(SigLineEditTapers, TapersWithoutRoomForTheirFanAreDropped) {
  ChangeTapered(3);  // as wide as the pad
  EXPECT_EQ(fwd, nullptr);
  EXPECT_EQ(back, nullptr);
  EXPECT_EQ(reports.size(), 5u);  // two deletes, tail, cut string, segment
}

TEST_F(SigLineEdit, ViaNumbersAreReadAndWrittenBack) {
  SigVia* via = AddVia(1, 7, 5000, 6000);
  ASSERT_NE(via, nullptr);
  const SelectObj* sel = Sel(1, kPageCodeSigVia, 0);
  ASSERT_EQ(DDM_EdtChnSigVia(ctx, sel, &work), &work);
  EXPECT_EQ(work.fig.tableNo, 7);
  EXPECT_EQ(work.fig.u.ends.x1, 5000);
  EXPECT_EQ(work.fig.u.ends.y1, 6000);
  EXPECT_EQ(work.fig.lgNet, 1);
  TZMC_TestTakeReports();
  work.fig.tableNo = 9;
  ASSERT_EQ(DDM_EdtChnSigVia_ViaNoWrite(ctx, sel, &work), &work);
  EXPECT_EQ(static_cast<SigVia*>(Record(sel))->viaNo, 9);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(DDM_EdtChnSigVia(ctx, Sel(1, kPageCodeSigString, 0), &work), nullptr);  // not a via
}

}  // namespace

namespace {

TEST_F(SigLineEdit, SplitsCutAtOneOrTwoPoints) {
  struct Case {
    int32_t first, second;
    int result;
    std::vector<SigLineEdit::Str> strings;
    std::vector<int> ops;
  };
  const Case cases[] = {
      {1, -1, 1, {{1, 1, 0, 100000, 2}, {1, 1, 100000, 300000, 3}}, {kTzmcRegister, kTzmcUpdate}},
      {1, 2, 1, {{1, 1, 0, 100000, 2}, {1, 1, 200000, 300000, 2}}, {kTzmcRegister, kTzmcUpdate}},
      {0, 1, 1, {{1, 1, 100000, 300000, 3}}, {kTzmcRegister, kTzmcDelete}},  // a one-point head goes
      {2, 3, 1, {{1, 1, 0, 200000, 3}}, {kTzmcUpdate}},                      // no tail of one point
      {1, 3, 0, {{1, 1, 0, 300000, 4}}, {}},                                 // cuts not adjacent
      {3, 4, 0, {{1, 1, 0, 300000, 4}}, {}},                                 // past the last point
  };
  int32_t net = 10;
  for (const Case& c : cases) {
    ++net;
    AddString(net, 1, 1,
              {{kSigPointFirst, 0, 0}, {kSigPointLine, 100000, 0}, {kSigPointLine, 200000, 0},
               {kSigPointLine, 300000, 0}});
    TZMC_TestTakeReports();
    const SelectObj* sel = Sel(net, kPageCodeSigString, 0, 0);
    EXPECT_EQ(DDM_EdtChnSigLin_Split(ctx, members, sel, c.first, c.second), c.result) << c.first << ' ' << c.second;
    EXPECT_EQ(Strings(net), c.strings) << c.first << ' ' << c.second;
    std::vector<int> ops;
    for (const TzmcReport& r : TZMC_TestTakeReports()) ops.push_back(r.operation);
    EXPECT_EQ(ops, c.ops) << c.first << ' ' << c.second;
  }
}

}  // namespace
