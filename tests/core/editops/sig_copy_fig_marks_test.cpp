// The undo and keep of a figure-line copy: which figure records carry the
// copy mark, what each does to them and to a marked line's tapers, and what
// the members are told.
#include "core/editops/sig_copy_fig_marks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/sig_copy_build.h"
#include "tests/core/editops/sig_copy_board.h"
#include "tests/support/recording_sink.h"

namespace {

constexpr uint32_t kDeleted = 0x80000000u;

// Levels 1, 2 and 4 hold figure data (type 2), level 3 does not.
struct FigMarks : sig_copy_test::CopyBoard {
  void SetUp() override {
    CopyBoard::SetUp();
    SetLevel(3, 3, 15);
  }
  QNFigRec* Line(int16_t level, uint32_t status, int32_t y) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, y, 1000, y);
    r.status = status;
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  QNFigRec* FigVia(uint32_t status, int32_t x) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = 1;
    r.p.pos = {x, 0};
    r.phNet = r.lgNet = -1;
    r.pinNo = -1;
    r.status = status;
    DataPH* page = nullptr;
    return PDV_InsertNewData(&r, &page);
  }
  // A taper at the line's first point.
  void Taper(QNFigRec* line, int16_t level) {
    FigTaperRec t{};
    t.size = kFigTaperBytes;
    t.kind = 14;
    t.status = 0x8000000;
    t.level = level;
    t.lineNo = 1;
    t.ax = line->u.ends.x2, t.ay = line->u.ends.y2;
    t.bx = t.padX = line->u.ends.x1, t.by = t.padY = line->u.ends.y1;
    t.halfPadWidth = 300;
    t.elementNo = 4321;
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, level, &line->taperPage), nullptr);
  }
};

TEST_F(FigMarks, UndoDeletesWhatCarriesTheWholeMarkWithItsTapersAndKeepClearsIt) {
  struct Case {
    const char* name;
    bool via;
    int16_t level;
    uint32_t status;
    bool marked;
  };
  const Case cases[] = {
      {"line with the mark", false, 1, kSigCopyFigureMark, true},
      {"line with the mark and more bits", false, 2, kSigCopyFigureMark | 0x20, true},
      {"line with part of the mark", false, 1, 0x1011, false},
      {"deleted line with the mark", false, 1, kSigCopyFigureMark | kDeleted, false},
      {"line on a level of no figure data", false, 3, kSigCopyFigureMark, false},
      {"via with the mark alone", true, 0, kSigCopyFigureMark, true},
      {"via with the mark and more", true, 0, kSigCopyFigureMark | 0x20, false},
  };
  for (bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "keep");
    TearDown();
    SetUp();
    std::vector<QNFigRec*> recs;
    int32_t y = 0;
    for (const Case& c : cases) recs.push_back(c.via ? FigVia(c.status, y += 5000) : Line(c.level, c.status, y += 5000));
    Taper(recs[0], 1);
    TZMC_TestTakeReports();

    const int n = undo ? SigCopyFigUndo(EditSink_Members(), ctx) : SigCopyFigKeep(EditSink_Members(), ctx);
    EXPECT_EQ(n, 3);
    const auto reports = TZMC_TestTakeReports();
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(c.name);
      ASSERT_NE(recs[i], nullptr);
      if (!c.marked) {
        EXPECT_EQ(recs[i]->status, c.status);
        continue;
      }
      const uint32_t code = c.via ? kPageCodeFigViaPage : kPageCodeFigLinePage;
      bool reported = false;
      for (const TzmcReport& r : reports)
        reported |= r.dataCode == code && r.elementNo == recs[i]->elementNo &&
                    r.operation == (undo ? kTzmcDelete : kTzmcUpdate);
      EXPECT_TRUE(reported);
      if (undo)
        EXPECT_EQ(recs[i]->status, kDeleted);
      else
        EXPECT_EQ(recs[i]->status, c.via ? (c.status & ~kSigCopyFigureMark) : 0u);
    }
    // The marked line's taper goes with it on the undo, reported with both
    // ends' mask; the keep leaves it.
    int taperReports = 0;
    for (const TzmcReport& r : reports)
      if (r.dataCode == kPageCodeFigTaper) {
        ++taperReports;
        EXPECT_EQ(r.operation, kTzmcDelete);
        EXPECT_EQ(r.elementNo, 4321);
        EXPECT_EQ(r.values[2], 0xC000000);
        EXPECT_EQ(r.payload.size(), size_t(kFigTaperBytes));
      }
    EXPECT_EQ(taperReports, undo ? 1 : 0);
    EXPECT_EQ(!IsPagenoEmpty(recs[0]->taperPage), !undo);
  }
}

// The copy command hands the undo and the keep the sink its edit tells: the
// member client hears nothing from them, the sink each marked record (and on
// the undo the line's taper after its line).
TEST_F(FigMarks, UndoAndKeepTellTheirSinkAlone) {
  for (bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "keep");
    TearDown();
    SetUp();
    QNFigRec* line = Line(1, kSigCopyFigureMark, 5000);
    Taper(line, 1);
    QNFigRec* via = FigVia(kSigCopyFigureMark, 9000);
    ASSERT_NE(via, nullptr);
    TZMC_TestTakeReports();
    tolva::test::RecordingSink sink;
    EXPECT_EQ(undo ? SigCopyFigUndo(sink, ctx) : SigCopyFigKeep(sink, ctx), 2);
    EXPECT_TRUE(TZMC_TestTakeReports().empty());
    auto note = [](char kind, uint32_t code, int32_t elementNo) {
      char s[40];
      std::snprintf(s, sizeof s, "%c:%x:0/0:%d", kind, code, elementNo);
      return std::string(s);
    };
    const char kind = undo ? 'd' : 'u';
    std::vector<std::string> want{note(kind, kPageCodeFigLinePage, line->elementNo)};
    if (undo) want.push_back(note('d', kPageCodeFigTaper, 4321));
    want.push_back(note(kind, kPageCodeFigViaPage, via->elementNo));
    EXPECT_EQ(sink.told, want);
    EXPECT_TRUE(sink.shown.empty());
  }
}

}  // namespace
