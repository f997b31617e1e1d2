/*
 * Tests how rats lines are made for nets whose pin references carry kPinRefNetinRead, and how the
 * result reaches storage, reports, paints and the log. On the optimised path
 * pDS_Netin_RatsOptimaize fills a NetinOptiPinObj and takes the marks off, then
 * pDS_Netin_Rats_Add_Opti stores rats from that same object, so the order of the two calls
 * matters. The sequence, append and point-block calls are checked against the same stored segments
 * through RatsOf. The tests share one NetInParam, which supplies levels and the flash aperture and
 * takes back resultCode, and a log file opened anew for each test.
 */
#include "core/nets/netin_rats.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "core/base/heap/heap.h"
#include "core/nets/netin_file_idx.h"
#include "platform/os_file.h"
#include "platform/sjis.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/support/test_env.h"

namespace {

using rats_test::Seg;
using select_test::PinPlan;

struct NetinRats : rats_test::RatsDesign {
  NetInParam param{};
  std::string logPath;
  // Stays -1 until SetUp has opened the log, so TearDown closes nothing when the open failed.
  int fd = -1;

  void SetUp() override {
    RatsDesign::SetUp();
    logPath = tolva::test::TempDir() + "netin.nil";
    // The file name is fixed, so O_TRUNC keeps text of an earlier run out of Log().
    fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
  }
  void TearDown() override {
    if (fd >= 0) ::close(fd);
    RatsDesign::TearDown();
  }
  std::string Log() {
    // Reads through a second handle while fd is still open; binary mode leaves the CR LF pairs as
    // they were written.
    std::ifstream in(logPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Marks every pin reference of the net as read by the net input.
  void MarkAll(int32_t net) {
    // The mark is or-ed in, so other status bits such as the deleted flag survive.
    for (PinRef* r : Refs(net)) r->status |= kPinRefNetinRead;
  }
  // Two marked pins of net 5 at one point (1 mm, 2 mm), optimised; the
  // minimum line length above 0.
  NetinOptiPinObj* TwoPinsAtOnePoint() {
    // The rats between two pins at one point has length 0, which is below this minimum and must be
    // refused.
    ENV_SetLineLenMin(env, 10);
    NamedPart("U1", {{1, 100000, 200000, 5, 0}, {1, 100000, 200000, 5, 0}});
    MarkAll(5);
    int status = -5;
    return Optimised(5, &status);
  }
  // Callers go on with the returned pointer, not with the object created here, and release it with
  // DDM_NetinOptiPinObjDelete.
  NetinOptiPinObj* Optimised(int32_t net, int* status) {
    NetinOptiPinObj* obj = DDM_NetinOptiPinObjCreate(view, ctx, 1);
    return pDS_Netin_RatsOptimaize(view, ctx, fd, &param, net, 1, 2, 0, obj, 1, status);
  }
};

TEST_F(NetinRats, OptimisedRatsAreStoredReportedPaintedAndFlashed) {
  NamedPart("U1", {{1, 0, 0, 5, 0}, {2, 1000, 0, 5, 0}, {2, 5000, 0, 5, 0}});
  MarkAll(5);
  param.flashAperture = 3;
  // Starts at a value other than the expected 0, so the check below proves that the call wrote it.
  int status = -5;
  NetinOptiPinObj* obj = Optimised(5, &status);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(obj->count, 3);
  // The optimiser consumes the marks: the pins now live in obj, and a second run would find none
  // marked.
  for (PinRef* r : Refs(5)) EXPECT_FALSE(r->status & kPinRefNetinRead);
  // Empties the report queue, so that the next take holds only what Add_Opti sends.
  TZMC_TestTakeReports();
  EXPECT_EQ(pDS_Netin_Rats_Add_Opti(view, ctx, fd, &param, 5, 1, 2, obj), 1);
  // The shortest tree joins 0 to 1000 and 5000 to 1000 (lengths 1000 and 4000); a direct line from
  // 0 to 5000 would be longer.
  EXPECT_EQ(RatsOf(5), (std::vector<Seg>{{0, 0, 1000, 0}, {5000, 0, 1000, 0}}));
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  std::vector<TzmcReport> rats, flashes;
  // Whatever is not a rats report counts as a flash, so the size checks also catch reports of an
  // unexpected kind.
  for (const TzmcReport& r : reports) (r.dataCode == kPageCodeRats ? rats : flashes).push_back(r);
  ASSERT_EQ(rats.size(), 2u);
  EXPECT_EQ(rats[0].operation, kTzmcRegister);
  EXPECT_EQ(rats[0].subMode, 0);
  EXPECT_EQ(rats[0].levelOrMode, 5);
  EXPECT_EQ(rats[0].elementNo, 0);
  ASSERT_EQ(rats[0].payload.size(), 46u);
  // The payload must equal the stored rats record byte for byte over its 46 bytes.
  EXPECT_EQ(std::memcmp(rats[0].payload.data(), AllRats(5)[0], 46), 0);
  // Edge 0-1 flashes via rows 1 and 2; edge 2-1 only row 2 (ve equals vs).
  ASSERT_EQ(flashes.size(), 3u);
  EXPECT_EQ(flashes[0].elementNo, 1);
  EXPECT_EQ(flashes[1].elementNo, 2);
  EXPECT_EQ(flashes[2].elementNo, 2);
  int painted = 0;
  // Only paints with the low bit set beside the page code are counted, one for each of the two
  // rats.
  for (const auto& p : port.Paints()) painted += p.wParam == (kPageCodeRats | 1);
  EXPECT_EQ(painted, 2);
  DDM_NetinOptiPinObjDelete(view, ctx, obj);
}

TEST_F(NetinRats, TooShortRatsIsLoggedNotStored) {
  NetinOptiPinObj* obj = TwoPinsAtOnePoint();
  // A refused rats is no error: the call still returns 1, and the reason is found in
  // param.resultCode.
  EXPECT_EQ(pDS_Netin_Rats_Add_Opti(view, ctx, fd, &param, 5, 1, 2, obj), 1);
  EXPECT_EQ(param.resultCode, kNetinResultTooShort);
  EXPECT_TRUE(RatsOf(5).empty());
  // The log is Shift-JIS, so the expected text is converted before the bytes are compared.
  // Coordinates are printed in mm with five decimals: 100000 becomes 1.00000.
  const std::string expected = plat::ToSjis(
      "ラッツネストの長さが最小値未満になるので発生できません。\r\n"
      "    U1-P1             始点：X =    1.00000  Y =    2.00000\r\n"
      "    U1-P2             終点：X =    1.00000  Y =    2.00000\r\n");
  EXPECT_EQ(Log(), expected);
  DDM_NetinOptiPinObjDelete(view, ctx, obj);
}

TEST_F(NetinRats, AFailedLogWriteStopsWithAnError) {
  NetinOptiPinObj* obj = TwoPinsAtOnePoint();
  // Every write to /dev/full fails with "no space left", which gives a real write error without
  // filling a disk.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  tolva::test::MsgBoxScript::Expect("Netin Log Write Error.");
  // Unlike a rats that is too short, a log that cannot be written ends the call with 0.
  EXPECT_EQ(pDS_Netin_Rats_Add_Opti(view, ctx, full, &param, 5, 1, 2, obj), 0);
  ::close(full);
  EXPECT_EQ(param.resultCode, kNetinResultLogFailed);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "");
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].type, plat::MB_OK | plat::MB_ICONSTOP);
  EXPECT_EQ(tolva::test::Beeps(), (std::vector<unsigned>{plat::MB_ICONSTOP}));
  // Without a log file nothing is written and the write counts as done.
  EXPECT_EQ(PDS_Netin_WriteLogData(view, -1, "x"), 1);
  DDM_NetinOptiPinObjDelete(view, ctx, obj);
}

// After the program's start-up a log on a pipe whose reader has gone fails
// with the log's message instead of ending the program.
TEST_F(NetinRats, ALogOnAClosedPipeFailsWithItsMessage) {
  // The statement runs in a child process, so the changed signal handling and the _exit do not
  // touch the other tests. SIGPIPE is first set back to its default, which would kill the child,
  // so a pass shows that IgnoreWriteSignals took effect. Exit code 2 means the pipe could not be
  // made, 1 a wrong result or message count.
  EXPECT_EXIT(
      {
        std::signal(SIGPIPE, SIG_DFL);
        plat::os::IgnoreWriteSignals();
        int ends[2];
        if (::pipe(ends) != 0) _exit(2);
        ::close(ends[0]);
        tolva::test::MsgBoxScript::Expect("Netin Log Write Error.");
        const int r = PDS_Netin_WriteLogData(view, ends[1], "x");
        _exit(r == 0 && tolva::test::MsgBoxScript::Shown().size() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(NetinRats, NextNetCountsMarkedPinsAndPassesOverUnmarkedNets) {
  NamedPart("U1", {{1, 0, 0, 5, 0}, {1, 10, 0, 6, 0}, {1, 20, 0, 6, 0}, {1, 30, 0, 7, 0}});
  Net(5)->ratsLineNo = 4;
  // The index is the netinFileIdx of a marked pin: net 6 has file 2 and no level of its own, so it
  // gets 3 from here.
  param.ratsLevel[2] = 3;
  Refs(6)[0]->status |= kPinRefNetinRead;
  Refs(6)[0]->netinFileIdx = 2;
  Refs(7)[0]->status |= kPinRefNetinRead;
  Net(7)->ratsLevel = 2;
  // The same condition is passed to each call below and carries the position in the net list from
  // one call to the next.
  SelCondition* cond = Cond(kPageCodeNetGroup);
  int32_t net = -1, line = -1;
  int16_t level = -1;
  // Net 5 has no marked pin: passed over. Net 6: one marked pin, file 2.
  EXPECT_EQ(pDS_Netin_GetRatsCreateNetno(ctx, view, fd, &param, cond, &net, &level, &line), 1);
  EXPECT_EQ(net, 6);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(line, 0);
  // The call has used the file index and set it back to 0.
  EXPECT_EQ(Refs(6)[0]->netinFileIdx, 0);
  // Net 7: its own rats level wins.
  EXPECT_EQ(pDS_Netin_GetRatsCreateNetno(ctx, view, fd, &param, cond, &net, &level, &line), 1);
  EXPECT_EQ(net, 7);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(pDS_Netin_GetRatsCreateNetno(ctx, view, fd, &param, cond, &net, &level, &line), 0);
  // A single marked pin gives no rats.
  EXPECT_EQ(pDS_Netin_Rats_Add_Sequence(view, ctx, fd, &param, 6, 1, 1, 1), 1);
  EXPECT_TRUE(RatsOf(6).empty());
}

TEST_F(NetinRats, FileIndexOfTheLastMarkedPin) {
  NamedPart("U1", {{1, 0, 0, 5, 0}, {1, 10, 0, 5, 0}, {1, 20, 0, 5, 0}});
  std::vector<PinRef*> refs = Refs(5);
  // Only pins 0 and 2 are marked. Pin 1 gets an index without a mark and must neither be counted
  // nor supply the result.
  refs[0]->status |= kPinRefNetinRead, refs[0]->netinFileIdx = 1;
  refs[2]->status |= kPinRefNetinRead, refs[2]->netinFileIdx = 4;
  refs[1]->netinFileIdx = 3;
  SelectObj* sel = Sel(5, kPageCodePinRef, 0);
  sel->grp[0]->data[0].pageNo = No(Net(5));
  int32_t idx = -1;
  // The return value is the number of marked pins, 2; idx comes from the last of them, pin 2, and
  // is 4.
  EXPECT_EQ(DDM_Netin_GetFileIdx(ctx, sel, 0, &idx), 2);
  EXPECT_EQ(idx, 4);
  // With 1 as the third argument the indexes of the marked pins are also reset, while unmarked pin
  // 1 keeps its 3.
  EXPECT_EQ(DDM_Netin_GetFileIdx(ctx, sel, 1, &idx), 2);
  EXPECT_EQ(refs[0]->netinFileIdx, 0);
  EXPECT_EQ(refs[1]->netinFileIdx, 3);
  EXPECT_EQ(refs[2]->netinFileIdx, 0);
}

TEST_F(NetinRats, SequenceChainsMarkedPinsInStorageOrder) {
  // Marked A, C, E, F; B unmarked; D marked but deleted.
  NamedPart("U1", {{1, 0, 0, 5, 0},
                   {1, 100, 0, 5, 0},
                   {1, 200, 0, 5, 0},
                   {1, 300, 0, 5, 0},
                   {1, 400, 0, 5, 0},
                   {1, 500, 0, 5, 0}});
  std::vector<PinRef*> refs = Refs(5);
  for (int i : {0, 2, 4, 5}) refs[size_t(i)]->status |= kPinRefNetinRead;
  refs[3]->status |= kSigStsDeleted | kPinRefNetinRead;
  EXPECT_EQ(pDS_Netin_Rats_Add_Sequence(view, ctx, fd, &param, 5, 1, 1, 4), 1);
  // Each rats starts where the one before ended: A to C, C to E, E to F. B and D are skipped
  // without breaking the chain.
  EXPECT_EQ(RatsOf(5), (std::vector<Seg>{{0, 0, 200, 0}, {200, 0, 400, 0}, {400, 0, 500, 0}}));
  // The second rats starts at C, whose reference index is 2.
  EXPECT_EQ(AllRats(5)[1]->lgpin, 2);
  EXPECT_TRUE(refs[3]->status & kPinRefNetinRead);  // the deleted one keeps its mark
}

TEST_F(NetinRats, RatsAgainAfterDeletionOverAllLivePins) {
  NamedPart("U1", {{1, 0, 0, 5, 0}, {1, 0, 700, 5, 0}, {1, 300, 0, 5, 0}});
  EXPECT_EQ(DDM_SigDelete_RatsAppend_Lgnet(ctx, view, 5, 1, 1, 0), 1);
  // No pin is marked here, so all live pins take part. The tree uses lengths 300 and 700; joining
  // (0, 700) to (300, 0) would take about 762.
  EXPECT_EQ(RatsOf(5), (std::vector<Seg>{{0, 0, 300, 0}, {0, 700, 0, 0}}));
  // A net number without a net group counts as done, not as an error.
  EXPECT_EQ(DDM_SigDelete_RatsAppend_Lgnet(ctx, view, 99, 1, 1, 0), 1);
}

TEST_F(NetinRats, PointBlocksAreOptimisedAndStoredAsRats) {
  Net(5);
  RatsPntObj* obj = RatsPntObjCreate(view, 3);
  RatsPntObjAdd(obj, 0, 0, 4);
  int status = 5;
  EXPECT_EQ(DDM_RatsPntOptimaize(ctx, obj, &status), obj);
  EXPECT_EQ(status, -1);  // one point: nothing
  RatsPntObjAdd(obj, 0, 1000, 0);
  // Carries the mark and one more bit, to show that optimising clears the mark alone and leaves
  // 0x1.
  RatsPntEntries(obj)[1].pnt.status = int32_t(kRatsPntNetinMark | 0x1);
  RatsPntObjAdd(obj, 0, 1200, 2);
  DDM_RatsPntOptimaize(ctx, obj, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RatsPntEntries(obj)[1].pnt.status, 0x1);
  // A net without net group gets nothing.
  EXPECT_EQ(DDM_RatsPntOptimaize_RatsAdd(view, ctx, 99, 1, 1, obj), 1);
  EXPECT_EQ(DDM_GetNetGrpData(ctx, 99), nullptr);
  // Taken just before the call, so only the paints of the two new rats are counted.
  const size_t paints = port.Paints().size();
  EXPECT_EQ(DDM_RatsPntOptimaize_RatsAdd2(view, ctx, 5, 2, 3, obj), 1);
  EXPECT_EQ(RatsOf(5), (std::vector<Seg>{{0, 0, 0, 1000}, {0, 1200, 0, 1000}}));
  EXPECT_EQ(AllRats(5)[1]->lgpin, 0);
  EXPECT_EQ(port.Paints().size() - paints, 2u);
  // These rats are painted with the bare page code, without the low bit that the optimised net
  // input path sets.
  EXPECT_EQ(port.Paints().back().wParam, kPageCodeRats);
  MemFree(view, obj, "test");
}

}  // namespace
