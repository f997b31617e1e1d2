// Signal data held in the edit batch: the locks a hold reports, the marks
// its marker sets and the end clears, the release or the records sent at the
// end, the one redraw request that closes the edit, and the entries kept by
// page and index rather than through the caller's list.
#include "core/editops/edit_batch_sig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_sync_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "tests/core/editops/route_commit_fixture.h"

namespace {

// A segment's marks are kept on its first point. Other bits may be set there too, so SegMarks
// looks at these two only.
constexpr uint16_t kMark1 = 0x2, kMark2 = 0x4;

// Runs with a member list of 2, since an empty list would silence the reports the tests compare.
// The size set here outlives the fixture, so TearDown has to set it back. SetUp also drops the
// reports made before the test.
struct EditBatchSig : route_commit_test::CommitBoard {
  void SetUp() override {
    CommitBoard::SetUp();
    TZMC_TestSetMemberList(2);
    Reports();
  }
  void TearDown() override {
    TZMC_TestSetMemberList(1);  // back to working alone, the default
    CommitBoard::TearDown();
  }
  // A string of n points with a taper at each end (elements 901, 902).
  SigStringData* Tapered(int32_t n) {
    route_commit_test::Points pts;
    for (int32_t i = 0; i < n; ++i) pts.push_back({1000 * i, 0});
    SigStringData* s = Str(pts);
    Taper(s, 0, 0x4000000, 1, 901);
    Taper(s, n - 1, 0x8000000, n - 2, 902);
    return s;
  }
  // Operation, data code and element number of each report (an update's
  // mode after a slash).
  static std::vector<std::string> Seq(const std::vector<TzmcReport>& reports) {
    // A lock of taper 901 reads 4:t901, and an update of string 1 in mode 1 reads 3:s1/1. In
    // 3:-0/0, the redraw request, the dash stands for data code 0 and is no minus sign. A question
    // mark is any other code.
    std::vector<std::string> out;
    for (const TzmcReport& r : reports)
      out.push_back(std::to_string(r.operation) + ":" + (r.dataCode == kPageCodeSigString  ? "s"
                                                         : r.dataCode == kPageCodeSigTaper ? "t"
                                                         : r.dataCode == 0                 ? "-"
                                                                                           : "?") +
                    std::to_string(r.elementNo) + (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : ""));
    return out;
  }
  static uint16_t SegMarks(const SigStringData* s, int32_t point) {
    return SigStringPoint(s, point)->marks & (kMark1 | kMark2);
  }
  // The string's first live copy (strings are found anew: pages move).
  SigStringData* First() { return Live().empty() ? nullptr : Live().front(); }
};

// The first 1 asks for kMark1 and the second for kMark2, so this marks a segment with both, while
// {kSelect, 0, 1, 1} sets kMark2 alone.
const SigMarks kPicked{SigMarker::kNet, 1, 1, 1};

// The plain course of a hold: Hold returns the entry's position, locks and marks; Commit releases
// in the order of the locks, clears the marks and empties the batch, so that a second Commit finds
// nothing to do and returns false.
TEST_F(EditBatchSig, AHoldLocksAndMarksAndItsCommitReleasesUnmarksAndClosesOnce) {
  SigStringData* s = Tapered(2);
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  EXPECT_EQ(sig.Hold(ctx, view, nullptr, kPicked), -1) << "nothing to hold";
  ASSERT_EQ(sig.Hold(ctx, view, Seg(s, 0), kPicked), 0);
  // The tapers at the picked point and its neighbour, then the string.
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"4:t901", "4:t902", "4:s1"}));
  EXPECT_EQ(SegMarks(First(), 0), kMark1 | kMark2);
  EXPECT_FALSE(batch.Empty());

  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"5:t901", "5:t902", "5:s1", "3:-0/0"}))
      << "released, then one redraw request";
  EXPECT_EQ(SegMarks(First(), 0), 0);
  EXPECT_TRUE(batch.Empty());
  EXPECT_FALSE(batch.Commit(ctx)) << "ended: nothing left to end";
}

// A default hold sends its records at a commit only after Changed, while one held with
// SigSend::kRecords sends them without it. A take back sends the records of both, Changed or not,
// and works from the last hold to the first.
TEST_F(EditBatchSig, AChangedHoldSendsItsRecordsAndTwoHoldsCloseWithOneRequest) {
  SigStringData* a = Tapered(2);
  SigStringData* b = Str({{0, 5000}, {4000, 5000}, {4000, 9000}});
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    SigEditKind& sig = batch.Kind<SigEditKind>();
    const int first = sig.Hold(ctx, view, Seg(a, 0), kPicked);
    sig.Hold(ctx, view, Seg(b, 1), kPicked, SigSend::kRecords);
    Reports();
    if (!takeBack) sig.Changed(first);
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    // Each string's record, its release, its tapers' records; a take back
    // sends both records (the command reversed them), the last hold first.
    const std::vector<std::string> ofA{"3:s1/1", "5:s1", "3:t901/1", "3:t902/1"}, ofB{"3:s2/1", "5:s2"};
    std::vector<std::string> expected = takeBack ? ofB : ofA;
    const std::vector<std::string>& then = takeBack ? ofA : ofB;
    expected.insert(expected.end(), then.begin(), then.end());
    // Added once after both blocks, because the request belongs to the batch and not to a single
    // hold.
    expected.push_back("3:-0/0");
    EXPECT_EQ(Seq(Reports()), expected);
  }
}

// Hold keeps page and index of the entries itself, so overwriting the caller's list with index 77
// and point 0 must change neither the marks cleared nor the string released.
TEST_F(EditBatchSig, TheHoldKeepsItsEntriesNotTheCallersList) {
  SigStringData* s = Str({{0, 0}, {3000, 0}, {3000, 3000}});
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  {
    SelectObj* list = Seg(s, 1);
    ASSERT_EQ(sig.Hold(ctx, view, list, SigMarks{SigMarker::kCorner, 0, 1, 0}), 0);
    // The caller's list gone and its memory reused.
    list->grp[0]->data[0].index = 77;
    list->grp[0]->data[0].pointIndex = 0;
  }
  // The corner marker marks both segments at point 1.
  EXPECT_EQ(SegMarks(First(), 0), kMark2);
  EXPECT_EQ(SegMarks(First(), 1), kMark2);
  // Other strings stored meanwhile.
  for (int i = 0; i < 20; ++i) Str({{0, 10000 + 1000 * i}, {2000, 10000 + 1000 * i}});
  // Built anew from the kept entry after twenty strings were added; point 1 shows that the 0
  // written into the caller's list did not reach it.
  SelectObj* copy = sig.List(ctx, 0);
  ASSERT_NE(copy, nullptr);
  lists.push_back(copy);
  EXPECT_EQ(copy->grp[0]->data[0].pointIndex, 1);
  Reports();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(SegMarks(Live().front(), 0), 0);
  EXPECT_EQ(SegMarks(Live().front(), 1), 0);
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"5:s1", "3:-0/0"}));
}

TEST_F(EditBatchSig, EveryEntryOfTheListIsHeldMarkedAndReleased) {
  SigStringData* s = Str({{0, 0}, {3000, 0}, {3000, 3000}, {6000, 3000}});
  SelectObj* list = Seg(s, 0);
  // Adds segment 2 and leaves out segment 1 between them. The two entries belong to one string,
  // yet it is locked and released once for each entry.
  AddEntry(list, s, 2, 0);
  EditBatch batch(view);
  batch.Kind<SigEditKind>().Hold(ctx, view, list, kPicked);
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"4:s1", "4:s1"}));
  EXPECT_EQ(SegMarks(First(), 0), kMark1 | kMark2);
  EXPECT_EQ(SegMarks(First(), 1), 0) << "not named";
  EXPECT_EQ(SegMarks(First(), 2), kMark1 | kMark2);
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"5:s1", "5:s1", "3:-0/0"}));
  EXPECT_EQ(SegMarks(First(), 2), 0);
}

// Unmark ends the hold's claim on the marks but not its lock. Clearing them again at the end would
// wipe a mark set by another command, so the commit only sends the release and the redraw request.
TEST_F(EditBatchSig, MarksClearedEarlyStayAsTheyAreAtTheEnd) {
  SigStringData* s = Str({{0, 0}, {3000, 0}});
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  const int h = sig.Hold(ctx, view, Seg(s, 0), kPicked);
  EXPECT_TRUE(sig.Unmark(ctx, h));
  EXPECT_FALSE(sig.Unmark(ctx, h)) << "cleared once";
  EXPECT_EQ(SegMarks(First(), 0), 0);
  // Marked again by another command's marking meanwhile: the end leaves it.
  SigStringPoint(First(), 0)->marks |= kMark2;
  Reports();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(SegMarks(First(), 0), kMark2);
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"5:s1", "3:-0/0"}));
}

// The marks given to Follow say what to clear; they are not set. Since nothing was locked, the end
// sends the record without a release. After an early Unmark the commit leaves the marks alone, but
// a take back clears them again, because the reversing call may have set them once more.
TEST_F(EditBatchSig, AFollowedListIsNeitherLockedNorReleasedAndATakeBackUnmarksAgain) {
  SigStringData* s = Str({{0, 0}, {3000, 0}});
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    SigEditKind& sig = batch.Kind<SigEditKind>();
    SigStringPoint(First(), 0)->marks |= kMark2;  // as a marking before left it
    const int h = sig.Follow(ctx, view, Seg(s, 0), SigMarks{SigMarker::kNet, 0, 1, 1});
    EXPECT_TRUE(Reports().empty()) << "no lock";
    EXPECT_EQ(SegMarks(First(), 0), kMark2) << "not marked by the follow";
    sig.Unmark(ctx, h);
    SigStringPoint(First(), 0)->marks |= kMark2;  // the reverse call marked it again
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:s1/1", "3:-0/0"})) << "the record, no release";
    EXPECT_EQ(SegMarks(First(), 0), takeBack ? 0 : kMark2);
    // Both passes share the string, so the mark the commit left is taken off here.
    SigStringPoint(First(), 0)->marks &= ~kMark2;
  }
}

TEST_F(EditBatchSig, ADeletedElementSendsNothingOfItsOwnAtTheEnd) {
  SigStringData* s = Tapered(2);
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  sig.Hold(ctx, view, Seg(s, 0), kPicked, SigSend::kRecords);
  Reports();
  // Deleted after the hold, so the end has to look at the status as it is then. The release is
  // dropped together with the records, even though a lock was sent.
  s->status |= kSigStsDeleted;
  ASSERT_TRUE(batch.Commit(ctx));
  // Neither the string's record nor its tapers': the delete told them.
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:-0/0"}));
}

TEST_F(EditBatchSig, AGoneHoldIsNotMarkedAgainAndACarriedEditClosesWithARequestWhenAsked) {
  SigStringData* s = Str({{0, 0}, {3000, 0}});
  {
    EditBatch batch(view);
    SigEditKind& sig = batch.Kind<SigEditKind>();
    const int h = sig.Hold(ctx, view, Seg(s, 0), kPicked, SigSend::kRecords);
    s->status |= kSigStsDeleted;
    // After Gone the end leaves the elements alone: no marks cleared, nothing painted, no record
    // and no release. The closing redraw request still goes out.
    sig.Gone(h);
    Reports();
    MarkPaints();
    ASSERT_TRUE(batch.Commit(ctx));
    EXPECT_TRUE(NewPaints().empty()) << "a deleted segment drawn again";
    EXPECT_EQ(SegMarks(s, 0), kMark1 | kMark2) << "its marks went with it";
    EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:-0/0"}));
  }
  for (const bool redraw : {false, true}) {
    EditBatch batch(view);
    // Carried makes the batch non-empty without holding a list, so that Commit has something to
    // end; the flag decides whether a redraw request is sent.
    batch.Kind<SigEditKind>().Carried(redraw);
    EXPECT_FALSE(batch.Empty());
    ASSERT_TRUE(batch.Commit(ctx));
    EXPECT_EQ(Seq(Reports()), redraw ? std::vector<std::string>{"3:-0/0"} : std::vector<std::string>{});
    EXPECT_TRUE(batch.Empty());
  }
}

TEST_F(EditBatchSig, WithNoMemberNothingIsReportedAndNoRedrawIsAsked) {
  // An empty member list silences locks, records, releases and the redraw request, but the marks
  // are local and are still set and cleared.
  TZMC_TestSetMemberList(0);
  SigStringData* s = Str({{0, 0}, {3000, 0}});
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  sig.Hold(ctx, view, Seg(s, 0), kPicked, SigSend::kRecords);
  EXPECT_EQ(SegMarks(First(), 0), kMark1 | kMark2) << "marked all the same";
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(SegMarks(First(), 0), 0);
}

// Compares free functions with a batch instead of with fixed lists: SigEditNotices against the
// locks of a hold, SigEditRecords with kTzmcUnlock against the end of a hold with kRecords. A
// change to the reports of one side has to be matched on the other.
TEST_F(EditBatchSig, TheSelectionReportsOfTheEditorAreTheKinds) {
  // A list reported by itself and a hold tell the members the same.
  SigStringData* s = Tapered(3);
  SelectObj* sel = Seg(s, 1);
  SigEditNotices(ctx, sel, kTzmcLock);
  const auto bySelf = Seq(Reports());
  EditBatch batch(view);
  batch.Kind<SigEditKind>().Hold(ctx, view, sel, SigMarks{});
  EXPECT_EQ(Seq(Reports()), bySelf);
  batch.Commit(ctx);
  Reports();
  SigEditRecords(ctx, sel, kTzmcUnlock, true);
  const auto recordsBySelf = Seq(Reports());
  batch.Kind<SigEditKind>().Hold(ctx, view, sel, SigMarks{}, SigSend::kRecords);
  Reports();
  batch.Commit(ctx);
  EXPECT_EQ(Seq(Reports()), recordsBySelf);
}

TEST_F(EditBatchSig, AQuietHoldMarksAndUnmarksButTellsTheMembersNothing) {
  SigStringData* s = Str({{0, 0}, {3000, 0}, {3000, 3000}});
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    SigEditKind& sig = batch.Kind<SigEditKind>();
    EXPECT_EQ(sig.HoldQuiet(ctx, view, nullptr, kPicked), -1);
    const int h = sig.HoldQuiet(ctx, view, Seg(s, 1), SigMarks{SigMarker::kSelect, 0, 1, 1});
    ASSERT_EQ(h, 0);
    EXPECT_EQ(SegMarks(First(), 1), kMark2);
    EXPECT_TRUE(Reports().empty()) << "no lock";
    // For an ordinary hold this makes the commit send its records; a quiet one stays silent.
    sig.Changed(h);
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    EXPECT_EQ(SegMarks(First(), 1), 0);
    EXPECT_TRUE(Reports().empty()) << "no record, no release, no redraw request";
  }
  // Unmarked early for an edit that repaints the whole view: nothing drawn
  // then or at the end.
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  const int h = sig.HoldQuiet(ctx, view, Seg(s, 1), SigMarks{SigMarker::kSelect, 0, 1, 1});
  MarkPaints();
  // Clears the marks without drawing the segment. The hold then has no marks left to clear, so the
  // commit does not draw it either.
  EXPECT_TRUE(sig.UnmarkUnpainted(ctx, h));
  EXPECT_EQ(SegMarks(First(), 1), 0);
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_TRUE(NewPaints().empty());
}

// The flags the taper and via catches set, and what the markers show.
struct Flags {
  uint32_t taper = 0, via = 0;
};
// Reads the status straight from the stored records. A flag word stays 0 if no record matches, and
// the callbacks return false so that the walk goes on to the next record.
Flags FlagsNow(DDMContext* ctx, int32_t taperNo, int32_t viaX) {
  Flags f;
  ForEachTaperRecord(ctx, [&](NetGrpData*, SigTaper* t) {
    if (t->elementNo == taperNo) f.taper = t->status;
    return false;
  });
  ForEachViaRecord(ctx, [&](NetGrpData*, SigVia* v) {
    if (v->x == viaX) f.via = v->status;
    return false;
  });
  return f;
}

// HoldFlagged takes no list; it finds its elements by the work flags set below on taper 901 and on
// the via. Taper 902 stays unflagged to show that others are left alone.
TEST_F(EditBatchSig, FlaggedTapersAndViasAreShownInUseAndBackAndGoneTapersAreReportedOnce) {
  Tapered(2);
  constexpr int32_t kVia = 9000;  // the via's x
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, 1, -1, 0, kVia, 9000, &v);
  ASSERT_NE(DDM_RegistorSigVia(ctx, &v, route_commit_test::kNet, "", "", nullptr), nullptr);
  ForEachTaperRecord(ctx, [&](NetGrpData*, SigTaper* t) {
    if (t->elementNo == 901) t->status |= kTaperStsWork;
    return false;
  });
  ForEachViaRecord(ctx, [&](NetGrpData*, SigVia* v) {
    if (v->x == kVia) v->status |= kSigPtMarkWork;
    return false;
  });
  // Makes sure the via was found and flagged; with a status of 0 the later checks that its bits
  // are cleared would pass for nothing.
  ASSERT_NE(FlagsNow(ctx, 901, kVia).via, 0u);
  Reports();

  struct Case {
    const char* name;
    bool gone;
    std::vector<std::string> end;
    uint32_t hidden;  // the taper's erase mark after the end
  };
  // The reports are not taken between UnmarkErasing and Commit, so the row for deleted tapers
  // lists what both send together: the unlock, the redraw request and one delete, shown with a
  // question mark because its data code is none of those Seq names.
  const Case cases[] = {
      {"let go", false, {"5:t901", "3:-0/0"}, 0},
      {"deleted", true, {"5:t901", "3:-0/0", "2:?0"}, kSigStsHidden},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EditBatch batch(view);
    SigEditKind& sig = batch.Kind<SigEditKind>();
    const int tapers = sig.HoldFlagged(ctx, view, SigEditKind::Flagged::kTapers);
    sig.HoldFlagged(ctx, view, SigEditKind::Flagged::kVias);
    // Only the taper marker tells the members: each taper locked, a redraw.
    EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"4:t901", "3:-0/0"}));
    EXPECT_EQ(FlagsNow(ctx, 901, kVia).taper & kSigStsInUse, kSigStsInUse);
    EXPECT_EQ(FlagsNow(ctx, 902, kVia).taper & kSigStsInUse, 0u) << "not flagged";
    EXPECT_EQ(FlagsNow(ctx, 901, kVia).via & kSigStsInUse, kSigStsInUse);
    if (k.gone) {
      EXPECT_TRUE(sig.UnmarkErasing(ctx, tapers));
      EXPECT_FALSE(sig.UnmarkErasing(ctx, tapers)) << "cleared once";
      sig.Gone(tapers);
    }
    batch.Commit(ctx);
    EXPECT_EQ(Seq(Reports()), k.end);
    const Flags after = FlagsNow(ctx, 901, kVia);
    EXPECT_EQ(after.taper & kSigStsInUse, 0u);
    // The erase mark stays on a taper that went, while one that was let go ends without it.
    EXPECT_EQ(after.taper & kSigStsHidden, k.hidden);
    EXPECT_EQ(after.via & (kSigStsInUse | kSigStsHidden), 0u);
  }
}

// EndCarried needs no batch: it sends the redraw request and repaints the whole view at once, each
// only if its flag asks for it.
TEST_F(EditBatchSig, ACarriedChangeEndedAtOnceAndAJoinAreToldAsNamed) {
  struct Case {
    bool redraw, whole;
    std::vector<std::string> reports;
  };
  for (const Case& k : {Case{true, false, {"3:-0/0"}}, Case{false, true, {}}, Case{true, true, {"3:-0/0"}}}) {
    SCOPED_TRACE(std::string(k.redraw ? "redraw " : "") + (k.whole ? "repaint" : ""));
    const size_t before = port.Invalidations().size();
    SigEditKind::EndCarried(ctx, view, k.redraw, k.whole);
    EXPECT_EQ(Seq(Reports()), k.reports);
    ASSERT_EQ(port.Invalidations().size(), before + (k.whole ? 1u : 0u));
    if (k.whole) {
      EXPECT_FALSE(port.Invalidations().back().rect.has_value()) << "the whole view";
    }
  }
  SigEditKind::StringsJoined(route_commit_test::kNet);
  const std::vector<TzmcReport> joined = Reports();
  // Joining strings is told as one update that has the net's number as its element number and 1 as
  // its sub mode, not as a report per string.
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].operation, kTzmcUpdate);
  EXPECT_EQ(joined[0].elementNo, route_commit_test::kNet);
  EXPECT_EQ(joined[0].subMode, 1) << "a net's strings joined";
}

// SendLocked turns a quiet hold into a locked one: it sends the record, a lock and a redraw
// request at once, and from then on the end owes a release.
TEST_F(EditBatchSig, AQuietHoldSentLockedAfterItsChangeIsReleasedAtTheEnd) {
  SigStringData* s = Str({{0, 0}, {3000, 0}, {3000, 3000}});
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  const int h = sig.HoldQuiet(ctx, view, Seg(s, 1), SigMarks{SigMarker::kCornerTapers, 1, 1, 0});
  // The corner marker marks both segments at the corner.
  EXPECT_EQ(SegMarks(First(), 0), kMark1 | kMark2);
  EXPECT_EQ(SegMarks(First(), 1), kMark1 | kMark2);
  EXPECT_TRUE(Reports().empty());
  EXPECT_FALSE(sig.SendLocked(ctx, h + 1));
  ASSERT_TRUE(sig.Unmark(ctx, h));
  ASSERT_TRUE(sig.SendLocked(ctx, h));
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:s1/1", "4:s1", "3:-0/0"}));
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"5:s1", "3:-0/0"})) << "released, not left locked";
  EXPECT_EQ(SegMarks(First(), 0), 0);
  EXPECT_EQ(SegMarks(First(), 1), 0);
}

// The two via calls give one report each, and the pin call gives two: a registration with the
// pin's record and old number, then an update with its point and new number. So tableNo 3 becomes
// the second value of the third row, and the 4 passed in becomes the element number of the fourth.
TEST_F(EditBatchSig, TheViaReportsOfAPlacementAndOfAViaNumberGivenBackCarryTheRecords) {
  constexpr int32_t kNo = route_commit_test::kNet;
  SigVia via{};
  DDM_MakeFmtSigVia(ctx, 1, -1, 0, 4000, 5000, &via);
  via.elementNo = 31;
  SigEditKind::ViaRegistered(kNo, via);
  SigEditKind::ViaViaNoChanged(kNo, via);
  QNFigRec pin{};
  pin.tableNo = 3;
  pin.p.pos.x = 7000;
  pin.p.pos.y = 8000;
  SigEditKind::PinViaNoChanged(kNo, pin, 4);
  const std::vector<TzmcReport> r = Reports();
  ASSERT_EQ(r.size(), 4u);
  struct Row {
    int op;
    uint32_t code;
    int32_t sub, element;
    std::array<int32_t, 3> values;
    size_t bytes;
  };
  const Row rows[] = {
      {kTzmcRegister, kPageCodeSigVia, 0, 0, {0, 0, 0}, sizeof(SigVia)},  // placed
      {kTzmcRegister, 0x2060, 1, 0, {0, 1, 0}, sizeof(SigVia)},           // the via as it was
      {kTzmcRegister, 0x2060, 0, 0, {0, 3, 1}, sizeof(QNFigRec)},         // the pin, its old number
      {kTzmcUpdate, 0x2060, 0, 4, {0, 0, 1}, 2 * sizeof(int32_t)},        // its point, the new one
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].operation, rows[i].op);
    EXPECT_EQ(r[i].dataCode, rows[i].code);
    EXPECT_EQ(r[i].subMode, rows[i].sub);
    EXPECT_EQ(r[i].levelOrMode, kNo);
    EXPECT_EQ(r[i].elementNo, rows[i].element);
    EXPECT_EQ((std::array<int32_t, 3>{r[i].values[0], r[i].values[1], r[i].values[2]}), rows[i].values);
    EXPECT_EQ(r[i].payload.size(), rows[i].bytes);
  }
  SigVia sent{};
  std::memcpy(&sent, r[0].payload.data(), sizeof sent);
  EXPECT_EQ(sent.elementNo, 31);
  int32_t point[2] = {};
  std::memcpy(point, r[3].payload.data(), sizeof point);
  EXPECT_EQ(point[0], 7000);
  EXPECT_EQ(point[1], 8000);
}

// SendAtEnd asks for the record at the end. No lock was sent for the quiet hold, so, unlike after
// SendLocked, no release follows.
TEST_F(EditBatchSig, AQuietHoldGivenBackIsSentWithoutARelease) {
  SigStringData* s = Str({{0, 0}, {3000, 0}, {3000, 3000}});
  EditBatch batch(view);
  SigEditKind& sig = batch.Kind<SigEditKind>();
  const int h = sig.HoldQuiet(ctx, view, Seg(s, 0), SigMarks{SigMarker::kLineTapers, 1, 1, 1});
  EXPECT_EQ(SegMarks(First(), 0), kMark1 | kMark2);
  EXPECT_EQ(SegMarks(First(), 1), 0);
  // The marker sends the string itself.
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:s1/0"}));
  sig.Unmark(ctx, h);
  // With this marker, taking the marks off sends the string again, just as setting them did.
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:s1/0"}));
  sig.SendAtEnd(h);
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Seq(Reports()), (std::vector<std::string>{"3:s1/1", "3:-0/0"})) << "its record, no release";
  EXPECT_EQ(SegMarks(First(), 0), 0);
}

}  // namespace
