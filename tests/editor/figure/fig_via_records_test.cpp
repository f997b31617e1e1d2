// Figure via records, their addition to the work list and the via walks by
// status marks.
#include "editor/figure/fig_via_records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_work_list.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// Having no bit in common, the marks can be joined into a mask that tells walks needing both bits
// from walks needing one.
constexpr uint32_t kMarkA = 0x10000, kMarkB = 0x40000;

// Insert stores the vias, a walk changes or copies them, and All and Ops show the records and the
// reports that result. Ops empties the queue, so its next call covers just what happened in
// between.
struct FigViaRecords : tolva::test::FigPaintFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    FigPaintFixture::SetUp();
    TZMC_TestSetElementCounter(100);
  }
  void Insert(std::vector<uint32_t> statuses) {
    for (size_t i = 0; i < statuses.size(); ++i) {
      // Vias are spaced 1000 apart in x in the order of the statuses given, and the tests find
      // them in All by that same order.
      QNFigRec r = ViaRec(int32_t(i) * 1000, 0, statuses[i]);
      DataPH* page = nullptr;
      ASSERT_NE(PDV_InsertNewData(&r, &page), nullptr);
    }
    TZMC_TestTakeReports();
  }
  // The records are copied out, so a list taken before a walk still shows the old values after it.
  static std::vector<QNFigRec> All() {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) { return out.push_back(r), true; });
    return out;
  }
  static std::vector<int> Ops() {
    std::vector<int> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) out.push_back(r.operation);
    return out;
  }
};

TEST_F(FigViaRecords, ANewViaHoldsItsFieldsAndANameBoundedByItsField) {
  QNFigRec r{};
  // Fills the record with a pattern, so that a field the call forgot to set would not pass for
  // zero.
  std::memset(&r, 0x5A, sizeof r);
  r.elementNo = 77;
  PdvMakeNewVia(kFigKindVia, &r, 12, 34, 56, {-7, 8}, "PAD-1", -1);
  EXPECT_EQ(r.status, 0u);
  EXPECT_EQ(r.kind, kFigKindVia);
  EXPECT_EQ(r.tableNo, 12);
  EXPECT_EQ(r.length, 0);
  EXPECT_EQ(r.p.pos.x, -7);
  EXPECT_EQ(r.p.pos.y, 8);
  EXPECT_EQ(r.u.via.zero, 0);
  EXPECT_EQ(r.phNet, 34);
  EXPECT_EQ(r.lgNet, 56);
  EXPECT_EQ(r.pinNo, -1);
  EXPECT_EQ(r.taperPage, 0u);
  EXPECT_EQ(r.work, 0);
  EXPECT_EQ(r.elementNo, 77) << "left to the insertion";
  // Reports carry the record as plain bytes, so a shift of this field would change what is sent.
  EXPECT_EQ(offsetof(QNFigRec, u.via.name), 24u);
  struct Case {
    const char* given;
    std::string stored;
  } cases[] = {
      {"PAD-1", "PAD-1"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},     // 13 characters and the zero
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLM"},  // cut at the field
      {"ABCDEFGHIJKL\x95\x5c", "ABCDEFGHIJKL"},  // a double-byte character is never split
      {"ABCDEFGHIJ\x95\x5cX", "ABCDEFGHIJ\x95\x5cX"},
      {nullptr, ""},
  };
  // At most 13 bytes are kept, with a zero at index 13. Twelve letters and a two-byte character
  // make 14, and cutting at 13 would leave half a character, so all of it goes. Ten letters, the
  // character and one more letter make exactly 13 and stay whole.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PdvSetViaData(&r, 12, 34, 56, {-7, 8}, c.given, -1);
    EXPECT_EQ(std::string(r.u.via.name, strnlen(r.u.via.name, sizeof r.u.via.name)), c.stored);
    EXPECT_EQ(r.u.via.name[13], 0);
  }
}

TEST_F(FigViaRecords, TheActiveViaStartsTheWorkListAndADrawnSlotIsTaken) {
  TVT_Set_ActiveQNViaNo(Vias(), 5);
  WIN_SetViaDispMode(ctx, 3);
  dc.Clear();
  ASSERT_EQ(PdlWorkAddActiveVia(0x10002, 3, 4, {10, 20}), 1);  // the mode keeps its low 16 bits
  EXPECT_TRUE(Painted());
  const PdlWorkList& w = PdlWorkGet();
  EXPECT_EQ(w.activeMode, 2);
  // This path leaves the position of the via just added, 0, while the next index is already 1.
  EXPECT_EQ(w.lastPosition, 0);
  EXPECT_EQ(w.nextIndex, 1);
  EXPECT_EQ(PdlWorkCount(w), 1);
  const QNFigRec& r = PdlWorkRecords(w)[0];
  EXPECT_EQ(r.kind, kFigKindVia);
  EXPECT_EQ(r.tableNo, 5);
  EXPECT_EQ(r.phNet, 3);
  EXPECT_EQ(r.lgNet, 4);
  EXPECT_EQ(r.pinNo, -1);
  EXPECT_EQ(r.u.via.name[0], 0);
  EXPECT_EQ(w.links[0].elementClass, kFigKindVia);
  EXPECT_EQ(w.links[0].level, 0);
}

TEST_F(FigViaRecords, AllBitWalksTakeEveryViaForAnEmptyMaskAnyBitWalksNone) {
  struct Case {
    const char* walk;
    // The lambdas capture nothing, so they convert to plain function pointers and can stand in the
    // table.
    void (*run)();
    bool changed;
  } cases[] = {
      {"delete", [] { PdvDeleteByFlag(0, 1); }, true},
      {"move", [] { PdvMoveByFlag(0, 5, 0, 0); }, true},
      {"copy", [] { PdvCopyByFlag(0, 0, 5, 1); }, true},
      {"select", [] { PdvSetSelectByFlagNoFlush(0, 1, 1); }, false},
      {"paint", [] { EXPECT_EQ(PdvPaintByFlag(0, 1), 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    // Vias left by earlier rows are marked deleted, so each row starts with just the two it
    // inserts as live ones.
    by_flag::ForEachRecord<FigViaKind>([](DataPH*, int16_t, QNFigRec& r) { return r.status |= kFigDeleted, true; });
    Insert({0, kMarkA});
    const auto before = All();
    c.run();
    const auto after = All();
    EXPECT_EQ(!Ops().empty(), c.changed);
    ASSERT_GE(after.size(), before.size());
    // The copy shows as a longer list, and the size is tested first. For the other walks the
    // records that were there before are compared byte for byte.
    EXPECT_EQ(after.size() > before.size() ||
                  std::memcmp(before.data(), after.data(), before.size() * sizeof(QNFigRec)) != 0,
              c.changed);
  }
}

TEST_F(FigViaRecords, AllBitWalksNeedEveryBitOfTheMask) {
  Insert({kMarkA, kMarkA | kMarkB, kMarkB});
  // Moves by 7 in y. The first and third via have one of the two bits each, so only the middle one
  // moves.
  PdvMoveByFlag(kMarkA | kMarkB, 0, 7, 0);
  std::vector<int32_t> ys;
  for (const QNFigRec& r : All()) ys.push_back(r.p.pos.y);
  EXPECT_EQ(ys, (std::vector<int32_t>{0, 7, 0}));
  PdvDeleteByFlag(kMarkA | kMarkB, 1);
  std::vector<bool> deleted;
  for (const QNFigRec& r : All()) deleted.push_back(r.status & kFigDeleted);
  EXPECT_EQ(deleted, (std::vector<bool>{false, true, false}));
}

TEST_F(FigViaRecords, DeletingReportsNoPayloadRestoringTheWholeRecord) {
  Insert({kMarkA});
  PdvDeleteByFlag(kMarkA, 1);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcDelete);
  EXPECT_EQ(reports[0].dataCode, 0x14000u);
  EXPECT_TRUE(reports[0].payload.empty());
  // The same call with 0 takes the deletion back. It still finds the via by its mark, which the
  // deletion left in place.
  PdvDeleteByFlag(kMarkA, 0);
  reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  ASSERT_EQ(reports[0].payload.size(), 60u);
  QNFigRec sent;
  std::memcpy(&sent, reports[0].payload.data(), 60);
  EXPECT_EQ(sent.status & kFigDeleted, 0u);
}

TEST_F(FigViaRecords, CopiesLoseTheMaskAndTheLockAndTakeTheCopyMark) {
  // Bit 1 is the copy mark and 0x1000 the lock. The second via has the copy mark without kMarkA,
  // to show that the walk leaves it alone.
  Insert({kMarkA | 0x1000 | 1, kMarkB | 1});
  // A count of 0 still changes something: the matching source loses its copy mark, although
  // nothing is added or reported.
  EXPECT_EQ(PdvCopyByFlag(kMarkA, 0, 0, 0), 1);
  auto all = All();
  ASSERT_EQ(all.size(), 2u) << "a copy count of 0 copies nothing";
  EXPECT_EQ(all[0].status, kMarkA | 0x1000) << "only the source's copy mark goes";
  EXPECT_EQ(all[1].status, kMarkB | 1u);
  EXPECT_TRUE(Ops().empty());
  EXPECT_EQ(PdvCopyByFlag(kMarkA, 100, 10, 2), 1);
  all = All();
  ASSERT_EQ(all.size(), 4u);
  // The copies follow the two originals, so copy j is at index 1 + j. Its offset is j times the
  // step, which puts the second at (200, 20).
  for (int j = 1; j <= 2; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(all[1 + j].status, 1u) << "not marked, not locked";
    EXPECT_EQ(all[1 + j].p.pos.x, 100 * j);
    EXPECT_EQ(all[1 + j].p.pos.y, 10 * j);
    EXPECT_NE(all[1 + j].elementNo, all[0].elementNo);
  }
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcRegister, kTzmcRegister}));
}

TEST_F(FigViaRecords, SelectingEndsWithTheRedrawRequestUnlessItIsLeftToTheCaller) {
  Insert({kMarkA, 0, kMarkA});
  PdvSetSelectByFlag(kMarkA, 1, 1);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].operation, kTzmcLock);
  EXPECT_EQ(reports[1].operation, kTzmcLock);
  EXPECT_EQ(reports[2].operation, kTzmcUpdate);
  EXPECT_EQ(reports[2].dataCode, 0u);
  EXPECT_EQ(reports[2].elementNo, 0);
  EXPECT_TRUE(reports[2].payload.empty());
  PdvSetSelectByFlagNoFlush(kMarkA, 0, 0);
  // Two vias give two unlock reports and no redraw request, so a caller of this form has to send
  // that itself.
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcUnlock, kTzmcUnlock}));
}

TEST_F(FigViaRecords, PaintingByMarkCountsAndPaintsRemovedViasAsRemoved) {
  WIN_SetViaDispMode(ctx, 3);
  Insert({kMarkA, kMarkA | kMarkSelected, kMarkB});
  EXPECT_EQ(PdvPaintByFlag(kMarkA, 1), 2);
  // A via with either bit is counted here, which gives 3. The move and delete walks would need
  // both bits and find none.
  EXPECT_EQ(PdvPaintByFlag(kMarkA | kMarkB, 1), 3);
  EXPECT_EQ(PdvPaintByFlag(0x8, 1), 0);
  EXPECT_EQ(port.Outstanding(), 0);
}

TEST_F(FigViaRecords, ClearingWorkZeroesTheWordAndTheMaskBits) {
  Insert({kMarkA | kMarkB, kMarkB});
  by_flag::ForEachRecord<FigViaKind>([](DataPH*, int16_t, QNFigRec& r) { return r.work = 9, true; });
  // The second via does not carry the mask bit, and its work word is zeroed all the same. The mask
  // decides only which status bits go.
  PdvClearWork(kMarkA);
  for (const QNFigRec& r : All()) {
    EXPECT_EQ(r.work, 0);
    EXPECT_EQ(r.status, kMarkB);
  }
}

}  // namespace
