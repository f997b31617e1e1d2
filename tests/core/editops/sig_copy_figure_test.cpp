// Figure copies of marked signal data.
#include "core/editops/sig_copy_figure.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/editops/sig_copy_build.h"
#include "core/nets/sig_taper.h"
#include "tests/core/editops/sig_copy_board.h"

namespace {

using sig_copy_test::CopyBoard;

// Checks the copy of marked signal data into figure lines and vias. A test marks segments and vias
// on the board, drains the setup's reports, runs the copy and reads the new figure records out of
// the reports the members would get. Both bits of this mark must be set for a segment or via to be
// copied. A segment's mark is kept on its first point.
constexpr uint16_t kMarked = kSigPtMarkWork | kSigPtMarkInUse;

struct CopyFigure : CopyBoard {
  // The figure records the copy registered: kind, ends (or centre), status.
  std::vector<std::array<int32_t, 6>> Made() {
    std::vector<std::array<int32_t, 6>> out;
    for (const auto& r : TZMC_TestTakeReports()) {
      // Reports of other operations and of other sizes are skipped, and the size check also guards
      // the memcpy below.
      if (r.operation != kTzmcRegister || r.payload.size() != sizeof(QNFigRec)) continue;
      QNFigRec f;
      std::memcpy(&f, r.payload.data(), sizeof f);
      if (f.kind == kFigKindVia)
        out.push_back({f.kind, f.p.pos.x, f.p.pos.y, 0, 0, int32_t(f.status)});
      else
        out.push_back({f.kind, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, int32_t(f.status)});
    }
    return out;
  }
  using Recs = std::vector<std::array<int32_t, 6>>;
  static constexpr int32_t L = kFigKindLine, V = kFigKindVia, M = int32_t(kSigCopyFigureMark);
};

TEST_F(CopyFigure, MarkedSegmentsAndViasAreCopiedAtEachMultipleOfTheOffset) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 1000, 1000}});
  SigStringPoint(NthString(1, 0), 1)->marks = kMarked;
  SigVia* v = Via(1, 1, {500, 500});
  v->status = kMarked;
  TZMC_TestTakeReports();
  // A count of 0 succeeds and makes nothing.
  EXPECT_EQ(DDM_SigLineCopy_CopyZukei(view, ctx, 10, 20, 0), 1);
  EXPECT_TRUE(Made().empty());
  EXPECT_EQ(DDM_SigLineCopy_CopyZukei(view, ctx, 10, 20, 2), 1);
  // Copy k is moved by k times (10, 20), so the start (1000, 0) goes to (1010, 20) and then (1020,
  // 40). All copies of one item come before the next item, and lines before vias. Segment 0 is
  // missing because its point has no mark.
  EXPECT_EQ(Made(), (Recs{{L, 1010, 20, 1010, 1020, M}, {L, 1020, 40, 1020, 1040, M}, {V, 510, 520, 0, 0, M}, {V, 520, 540, 0, 0, M}}));
  EXPECT_EQ(SigStringPoint(NthString(1, 0), 1)->marks, kMarked);  // the signal data stays as it was
}

// Four refusals in one run: a segment with only the first bit, one with only the second, a deleted
// via with both, and a marked segment in a deleted string.
TEST_F(CopyFigure, OneMarkAloneOrADeletedRecordIsNotCopied) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 0}});
  SigStringPoint(NthString(1, 0), 0)->marks = kSigPtMarkWork;
  SigStringPoint(NthString(1, 0), 1)->marks = kSigPtMarkInUse;
  SigVia* v = Via(1, 1, {500, 500});
  v->status = kMarked | kSigStsDeleted;
  Line(2, 1, {0, 5000}, {1000, 5000});
  SigStringPoint(NthString(2, 0), 0)->marks = kMarked;
  NthString(2, 0)->status = kSigStsDeleted;
  TZMC_TestTakeReports();
  DDM_SigLineCopy_CopyZukei(view, ctx, 10, 20, 1);
  EXPECT_TRUE(Made().empty());
}

TEST_F(CopyFigure, HiddenLevelsAreCopiedAndFilletsBecomeSharpCorners) {
  AddString(1, 3, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 300}, {kSigPointLine, 1000, 1000}});
  Hide(3);
  SigStringPoint(NthString(1, 0), 0)->marks = kMarked;
  SigStringPoint(NthString(1, 0), 1)->marks = kMarked;
  TZMC_TestTakeReports();
  DDM_SigLineCopy_CopyZukei(view, ctx, 0, 5000, 1);
  // The lines meet at (1000, 5000), the moved corner itself. Neither is shortened for the fillet,
  // and no arc is made.
  EXPECT_EQ(Made(), (Recs{{L, 0, 5000, 1000, 5000, M}, {L, 1000, 5000, 1000, 6000, M}}));
}

}  // namespace
