// A design for the multi-part move tests: the part-move design (parts with
// symbol records, nets, strings, rats) plus figure lines, figure and signal
// vias, a plane and a text, and a work object whose lists the tests fill as
// the catch would.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/editops/move_multi_obj.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/part_move_fixture.h"

namespace move_multi_test {

// A record by its page and index.
struct At {
  DAMPageNo page;
  int32_t index;
};

struct MoveMultiDesign : part_move_test::PartMoveDesign {
  MoveSymMultiObj obj{};

  void SetUp() override {
    PartMoveDesign::SetUp();
    DDM_MoveSymMulti_InitObj(&obj);
  }
  void TearDown() override {
    DDM_MoveSymMulti_DeleteObj(ctx, &obj);
    PartMoveDesign::TearDown();
  }

  // Appends an entry to a list of the object, as the catch does.
  void Catch(SelectObj*& list, int32_t kind, At at, int32_t point = 0, DAMPageNo owner = 0) {
    list = DDM_SelectObj_AddData(ctx, list, kind, int32_t(at.page), at.index, point, 0, 0, int32_t(owner), 0, 0, 0,
                                 0);
    ASSERT_NE(list, nullptr);
  }

  // Record 'index' of the net's first data page of the code.
  At NetRecord(int32_t net, uint32_t code, int32_t index = 0) {
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, code)) return At{No(page), index};
    return At{0, index};
  }
  DAMPageNo NetNo(int32_t net) { return No(Net(net)); }
  // Every string of the net, in page order.
  std::vector<At> StringsOf(int32_t net) {
    std::vector<At> out;
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k)
          if (s->kind == kSigKindString) out.push_back(At{No(page), k});
    return out;
  }
  // Adds a string to the net on level 1; its place.
  At NewString(int32_t net, std::initializer_list<select_test::Pt> pts) {
    const std::vector<At> before = StringsOf(net);
    AddString(net, 1, 1, pts);
    for (const At& a : StringsOf(net)) {
      bool old = false;
      for (const At& b : before) old = old || (a.page == b.page && a.index == b.index);
      if (!old) return a;
    }
    ADD_FAILURE() << "no new string";
    return At{0, 0};
  }
  void CatchPoint(At string, int32_t net, int32_t point) {
    Catch(obj.sigLineList, 0, string, point, NetNo(net));
  }
  void CatchRats(int32_t net, int32_t slot, int32_t ends) {
    Catch(obj.ratsList, ends, NetRecord(net, kPageCodeRats, slot), 0, NetNo(net));
  }
  SigStringData* String(At at) {
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), at.page), at.index));
  }

  // A figure line (kind 1297) or arc on the level; its place.
  At AddFig(int16_t level, int16_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, FmtXY centre = {0, 0},
            int32_t radius = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    if (kind != kFigKindLine) {
      r.kind = kind;
      r.length = radius;
      r.p.centre = {centre.x, centre.y};
    }
    DataPH* page = nullptr;
    QNFigRec* rec = PDL_InsertNewData(level, &r, &page);
    EXPECT_NE(rec, nullptr);
    void* data = DAM_GetPageData(page);
    return At{No(data), int32_t(rec - static_cast<QNFigRec*>(data))};
  }
  QNFigRec* Fig(At at) { return static_cast<QNFigRec*>(DAM_GetPage(dam(), at.page)) + at.index; }
  // A straight figure taper of the line at the pad toward the far point.
  FigTaperRec* AddFigTaper(At line, FmtXY pad, FmtXY far, uint32_t position, int32_t elementNo) {
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, far.x, far.y, pad.x, pad.y, 0, 0, 0, 50, pad.x, pad.y,
                        300, position, &t);
    t.elementNo = elementNo;
    return DDM_RegistorFigTaper(ctx, &t, 1, &Fig(line)->taperPage);
  }
  // A signal taper on point 'point' of a string: pad end, far end, pad centre.
  SigTaper* AddSigTaper(int32_t net, At string, int32_t point, uint32_t side, FmtXY pad, FmtXY far,
                        int32_t elementNo) {
    SigTaper t;
    DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 0, 0, far.x, far.y, pad.x, pad.y, 0, 0, 0, 50, pad.x, pad.y, 300, side, &t);
    t.elementNo = elementNo;
    return static_cast<SigTaper*>(
        DDM_RegistorSigTaper(ctx, &t, net, &SigStringPoint(String(string), point)->taperPage));
  }
  SigTaper* SigTaperOf(At string, int32_t point, uint32_t side) {
    return DDM_SigTaper_GetTaperData(ctx, SigStringPoint(String(string), point), side);
  }

  std::vector<TzmcReport> Reports() { return TZMC_TestTakeReports(); }
  // The reports of one data code, in order.
  std::vector<TzmcReport> ReportsOf(const std::vector<TzmcReport>& all, uint32_t code) {
    std::vector<TzmcReport> out;
    for (const TzmcReport& r : all)
      if (r.dataCode == code) out.push_back(r);
    return out;
  }
};

}  // namespace move_multi_test
