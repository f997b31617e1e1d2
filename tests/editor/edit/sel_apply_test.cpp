// Acting on the marked set: the work-area check, copies, moves with their
// level step, delete, and each taken back by the edit batch it recorded in.
#include "editor/edit/sel_apply.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/editops/fig_taper_upkeep.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

// Marks records by setting kSelMark straight in their status, runs a check, copy, move or delete
// over the marked set, and compares the records and the recorded change reports with what is
// expected. An edit records into one EditBatch, which the tests commit with CommitKept before
// asking it for TakeBack. TZMC_TestTakeReports hands over the reports gathered so far, so it is
// called once before an edit to drop those of the setup and again afterwards to count the edit's
// own.
struct SelApplyTest : tolva::test::SelEngineFixture {
  EditBatch edit;  // the edit under test, kept for its take back
  // A line of level 1 from (0, 0) to (1000, 0) with a straight taper at its
  // second end (element 900); 0 when the taper cannot be stored.
  int32_t TaperedLine() {
    const int32_t no = Line(1, 0, 0, 1000, 0);
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, 0, 0, 1000, 0, 0, 0, 0, 50, 1000, 0, 200,
                        kFigTaperAtSecond, &t);
    // Set by hand so that a test can tell a copied taper, which gets a number of its own, from
    // this one.
    t.elementNo = 900;
    // The address of the line's own taperPage is passed in, so registering the taper also links it
    // to the line.
    return DDM_RegistorFigTaper(ctx, &t, 1, &LineRec(no).taperPage) ? no : 0;
  }
  int CountOps(const std::vector<TzmcReport>& reps, int op, uint32_t code) {
    // Operation and data code must both match, so a delete of a via does not count as a delete of
    // a line.
    return static_cast<int>(std::count_if(reps.begin(), reps.end(),
                                          [&](const TzmcReport& r) { return r.operation == op && r.dataCode == code; }));
  }
};

TEST_F(SelApplyTest, AreaCheckTestsEveryRepeat) {
  const int32_t l = Line(1, 0, 0, 1000000, 0);
  LineRec(l).status |= kSelMark;
  const SelKindFilter f = AllKinds();
  // Three repeats carry the far end to 1000000 + 3 x 50000000 = 151000000, which is refused with
  // 0; two carry it to 101000000, which still fits.
  EXPECT_EQ(SelAreaCheck(ctx, 50000000, 0, f, 3), 0);
  EXPECT_EQ(SelAreaCheck(ctx, 50000000, 0, f, 2), 1);
  SelKindFilter noLines = f;
  noLines.kinds[kSelLine] = 0;
  EXPECT_EQ(SelAreaCheck(ctx, 50000000, 0, noLines, 3), 1);  // switched off: not tested
  // A via counts with its pad: centre 149999800 + 500 leaves the area.
  const int32_t v = ViaAt(5, 149999000, 0);
  ViaRec(v).status |= kSelMark;
  // Lines stay switched off, so the via alone decides. With an offset of 800 its pad reaches
  // 150000300 and is refused; with 400 it reaches 149999400 + 500 = 149999900 and fits.
  EXPECT_EQ(SelAreaCheck(ctx, 800, 0, noLines, 1), 0);
  EXPECT_EQ(SelAreaCheck(ctx, 400, 0, noLines, 1), 1);
}

TEST_F(SelApplyTest, CopiesMakeNewRecordsAtEveryMultipleOfTheOffset) {
  const int32_t l = Line(1, 0, 0, 100, 0), v = ViaAt(5, 0, 0), t = Text(1, 0, 0, 10, 10);
  LineRec(l).status |= kSelMark;
  ViaRec(v).status |= kSelMark;
  TextRecOf(t).status |= kSelMark;
  Line(1, 0, 500, 100, 500);  // not marked: not copied
  TZMC_TestTakeReports();
  // Level 2 is passed as the target although AllKinds leaves levelEdit at 0; the level check
  // further down shows that the target is then ignored.
  EXPECT_EQ(SelCopyMarked(ctx, nullptr, 1000, 0, 3, AllKinds(), 2, edit), 1);
  const auto reps = TZMC_TestTakeReports();
  EXPECT_EQ(CountOps(reps, kTzmcRegister, 0x24010), 3);
  EXPECT_EQ(CountOps(reps, kTzmcRegister, 0x14000), 3);
  EXPECT_EQ(CountOps(reps, kTzmcRegister, 0x34020), 3);
  std::vector<int32_t> xs;
  for (QNFigRec* r : All<FigLineKind>()) {
    // Leaves out the source and the unmarked line at y 500, so only the three copies are checked.
    if (r->elementNo == l || r->u.ends.y1 == 500) continue;
    xs.push_back(r->u.ends.x1);
    EXPECT_NE(r->elementNo, l);
    // A copy carries kSelNewMark in place of the source's kSelMark, which keeps new records apart
    // from the marked set.
    EXPECT_EQ(r->status & 3u, kSelNewMark);
    EXPECT_EQ(r->status & (kMarkSelected | kMarkHighlighted), 0u);  // released
    EXPECT_EQ(r->u.ends.x2 - r->u.ends.x1, 100);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{1000, 2000, 3000}));
  EXPECT_EQ(All<FigViaKind>().size(), 4u);
  EXPECT_EQ(All<TextMarkKind>().size(), 4u);
  // corner[3] is the lower right corner, at x 10 in the source, so the third copy has it at 10 + 3
  // x 1000.
  EXPECT_EQ(All<TextMarkKind>().back()->corner[3].x, 3010);
  // Without the level-edit switch each copy stays on its source's level.
  for (QNFigRec* r : All<FigLineKind>()) EXPECT_EQ(LevelOfLine(r->elementNo), 1);

  // Taken back: every copy deleted, the sources and the unmarked line kept.
  ASSERT_TRUE(edit.CommitKept(ctx));
  ASSERT_TRUE(edit.TakeBack(ctx));
  // A copy taken back stays in its page with kFigDeleted set and All still returns it, so the
  // count has to filter on that bit.
  auto live = [](auto records) {
    return std::count_if(records.begin(), records.end(), [](const auto* r) { return !(r->status & kFigDeleted); });
  };
  EXPECT_EQ(live(All<FigLineKind>()), 2);
  EXPECT_EQ(live(All<FigViaKind>()), 1);
  EXPECT_FALSE(LineRec(l).status & kFigDeleted);
  EXPECT_FALSE(ViaRec(v).status & kFigDeleted);
}

TEST_F(SelApplyTest, ALevelMoveReinsertsOtherLevelsAndUndoRestoresExactly) {
  const int32_t stay = Line(2, 0, 0, 100, 0), go = Line(1, 0, 50, 100, 50);
  LineRec(stay).status |= kSelMark;
  LineRec(go).status |= kSelMark;
  SelKindFilter f = AllKinds(kEditMoveKind);
  f.levelEdit = 1;
  TZMC_TestTakeReports();
  // The target is level 2. The line already there is shifted in place and keeps its element
  // number; the one on level 1 is deleted and registered again on level 2 under a new number.
  SelMoveMarked(ctx, nullptr, 1000, 0, f, 2, edit);
  edit.CommitKept(ctx);
  auto reps = TZMC_TestTakeReports();
  EXPECT_EQ(LineRec(stay).u.ends.x1, 1000);
  EXPECT_EQ(LevelOfLine(stay), 2);
  EXPECT_TRUE(LineRec(go).status & kFigDeleted);
  EXPECT_EQ(CountOps(reps, kTzmcDelete, 0x24010), 1);
  EXPECT_EQ(CountOps(reps, kTzmcRegister, 0x24010), 1);
  const auto lines = All<FigLineKind>();
  // Three records: the shifted line, the deleted one, which is still found, and the new one on
  // level 2.
  ASSERT_EQ(lines.size(), 3u);
  const QNFigRec* moved = nullptr;
  for (const QNFigRec* r : lines)
    if (r->elementNo != stay && r->elementNo != go) moved = r;
  ASSERT_NE(moved, nullptr);
  const int32_t copyNo = moved->elementNo;
  EXPECT_EQ(LevelOfLine(moved->elementNo), 2);
  EXPECT_EQ(moved->u.ends.x1, 1000);
  EXPECT_EQ(moved->u.ends.y1, 50);
  EXPECT_EQ(moved->status & 3u, kSelNewMark);

  edit.TakeBack(ctx);
  EXPECT_EQ(LineRec(stay).u.ends.x1, 0);
  EXPECT_FALSE(LineRec(go).status & kFigDeleted);
  EXPECT_EQ(LineRec(go).u.ends.x1, 0);
  EXPECT_EQ(LevelOfLine(go), 1);
  EXPECT_TRUE(LineRec(copyNo).status & kFigDeleted);  // the re-levelled copy
  // The take back also leaves neither line shown as selected or highlighted.
  for (int32_t no : {stay, go}) EXPECT_EQ(LineRec(no).status & (kMarkSelected | kMarkHighlighted), 0u);
}

// The copy on the new level takes the line's taper link (the deleted line
// keeps none: one owner per taper page); the take-back hands it back.
TEST_F(SelApplyTest, ALevelMoveTakesTheLinesTapersToTheNewLevelAndUndoBack) {
  const int32_t go = TaperedLine();
  ASSERT_NE(go, 0);
  LineRec(go).status |= kSelMark;
  SelKindFilter f = AllKinds(kEditMoveKind);
  f.levelEdit = 1;
  SelMoveMarked(ctx, nullptr, 0, 500, f, 2, edit);
  edit.CommitKept(ctx);
  const QNFigRec* moved = nullptr;
  for (const QNFigRec* r : All<FigLineKind>())
    if (r->elementNo != go) moved = r;
  ASSERT_NE(moved, nullptr);
  int32_t n = 0;
  void* page = drcLineTaperData(ctx, *moved, &n);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(FigTaperPageRecord(page, 0)->level, 2);
  EXPECT_EQ(FigTaperPageRecord(page, 0)->padY, 500);
  // The link was handed over and not duplicated: an empty page number on the old line means that
  // deleting or restoring it cannot touch the copy's tapers.
  EXPECT_TRUE(LineRec(go).taperPage == DAMPageNo{});
  edit.TakeBack(ctx);
  page = drcLineTaperData(ctx, LineRec(go), &n);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(FigTaperPageRecord(page, 0)->level, 1);
  EXPECT_EQ(FigTaperPageRecord(page, 0)->padY, 0);
  // The pointer found before the take back is read again, which relies on the deleted record
  // staying where it was.
  EXPECT_TRUE(moved->taperPage == DAMPageNo{});
}

TEST_F(SelApplyTest, DeleteAndRestore) {
  const int32_t l = Line(1, 0, 0, 100, 0), v = ViaAt(5, 0, 0), keep = Line(1, 0, 9, 9, 9);
  LineRec(l).status |= kSelMark;
  ViaRec(v).status |= kSelMark;
  TZMC_TestTakeReports();
  SelDeleteMarked(ctx, nullptr, edit);
  edit.CommitKept(ctx);
  auto reps = TZMC_TestTakeReports();
  EXPECT_TRUE(LineRec(l).status & kFigDeleted);
  EXPECT_TRUE(ViaRec(v).status & kFigDeleted);
  EXPECT_FALSE(LineRec(keep).status & kFigDeleted);
  EXPECT_EQ(CountOps(reps, kTzmcDelete, 0x24010), 1);
  EXPECT_EQ(CountOps(reps, kTzmcDelete, 0x14000), 1);
  EditBatch again;
  // A batch of its own keeps the first delete in 'edit' untouched for the take back below.
  SelDeleteMarked(ctx, nullptr, again);  // deleting again changes and reports nothing
  EXPECT_EQ(CountOps(TZMC_TestTakeReports(), kTzmcDelete, 0x24010), 0);
  edit.TakeBack(ctx);
  reps = TZMC_TestTakeReports();
  EXPECT_FALSE(LineRec(l).status & kFigDeleted);
  EXPECT_FALSE(ViaRec(v).status & kFigDeleted);
  ASSERT_EQ(CountOps(reps, kTzmcUpdate, 0x24010), 2);  // the restore, then mode 3's update
  // The first report carries the whole record, as an update does; reports that only change a state
  // have an empty payload.
  EXPECT_EQ(reps.front().payload.size(), sizeof(QNFigRec));
}

TEST_F(SelApplyTest, ADeletedLineTakesItsTapersAlongAndItsRestoreBringsThemBack) {
  const int32_t l = TaperedLine();
  ASSERT_NE(l, 0);
  // Gives 0 both when the line has no taper page and when the page is empty.
  auto tapers = [&] {
    int32_t n = 0;
    return drcLineTaperData(ctx, LineRec(l), &n) ? n : 0;
  };
  LineRec(l).status |= kSelMark;
  TZMC_TestTakeReports();
  SelDeleteMarked(ctx, nullptr, edit);
  edit.CommitKept(ctx);
  EXPECT_TRUE(LineRec(l).status & kFigDeleted);
  EXPECT_EQ(tapers(), 0) << "no taper left on a deleted line";
  // While the line is deleted its tapers are held aside for the restore; the count drops back to 0
  // once they are on the line again.
  EXPECT_EQ(FigTaperHeldLines(), 1);
  EXPECT_EQ(CountOps(TZMC_TestTakeReports(), kTzmcDelete, kPageCodeFigTaper), 1);
  edit.TakeBack(ctx);
  EXPECT_FALSE(LineRec(l).status & kFigDeleted);
  EXPECT_EQ(tapers(), 1);
  EXPECT_EQ(FigTaperHeldLines(), 0);
  EXPECT_EQ(CountOps(TZMC_TestTakeReports(), kTzmcRegister, kPageCodeFigTaper), 1);
}

TEST_F(SelApplyTest, ALinesTapersFollowItsShownStateMovesAndCopies) {
  const int32_t l = TaperedLine();
  ASSERT_NE(l, 0);
  // Copies the records out of the page, so a result stays valid when a later edit changes the
  // page. Without a page it is empty, and at(0) then throws.
  auto tapersOf = [&](int32_t no) {
    int32_t n = 0;
    void* page = drcLineTaperData(ctx, LineRec(no), &n);
    std::vector<FigTaperRec> out;
    for (int32_t i = 0; page && i < n; ++i) out.push_back(*FigTaperPageRecord(page, i));
    return out;
  };
  LineRec(l).status |= kSelMark;
  SelMarkSetAll(ctx, nullptr, 2);
  // Masking both bits shows that the states replace each other: mode 2 leaves only the highlight,
  // mode 3 only the selection.
  EXPECT_EQ(tapersOf(l).at(0).status & (kFigTaperSelected | kFigTaperHighlighted), kFigTaperHighlighted);
  SelMarkSetAll(ctx, nullptr, 3);
  EXPECT_EQ(tapersOf(l).at(0).status & (kFigTaperSelected | kFigTaperHighlighted), kFigTaperSelected);

  TZMC_TestTakeReports();
  SelMoveMarked(ctx, nullptr, 0, 500, AllKinds(kEditMoveAll), 1, edit);
  edit.CommitKept(ctx);
  // Both the taper's own point and its pad centre follow the line, from y 0 to 500, and the whole
  // taper is reported as one update.
  EXPECT_EQ(tapersOf(l).at(0).by, 500);
  EXPECT_EQ(tapersOf(l).at(0).padY, 500);
  EXPECT_EQ(CountOps(TZMC_TestTakeReports(), kTzmcUpdate, kPageCodeFigTaper), 1);
  edit.TakeBack(ctx);
  EXPECT_EQ(tapersOf(l).at(0).by, 0);

  SelMarkBitsClear(ctx, nullptr, 2);
  // The copy acts on marked records alone, so the line is marked again after the move and its take
  // back.
  LineRec(l).status |= kSelMark;
  TZMC_TestTakeReports();
  SelCopyMarked(ctx, nullptr, 0, 2000, 2, AllKinds(), 0, edit);
  const auto reps = TZMC_TestTakeReports();
  EXPECT_EQ(CountOps(reps, kTzmcRegister, kPageCodeFigTaper), 2);
  std::vector<int32_t> ys;
  for (QNFigRec* r : All<FigLineKind>()) {
    if (r->elementNo == l) continue;
    EXPECT_NE(r->taperPage, LineRec(l).taperPage);  // a page of its own
    const auto copied = tapersOf(r->elementNo);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_NE(copied[0].elementNo, 900);
    ys.push_back(copied[0].padY);
  }
  // The order in which the lines are found does not matter here, only that the copies lie at 1 x
  // 2000 and 2 x 2000.
  std::sort(ys.begin(), ys.end());
  EXPECT_EQ(ys, (std::vector<int32_t>{2000, 4000}));
  EXPECT_EQ(tapersOf(l).at(0).padY, 0);
}

}  // namespace
