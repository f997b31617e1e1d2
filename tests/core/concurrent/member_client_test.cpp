/*
 * Checks how a member client numbers elements, reports changes and limits dialogs without a real
 * connection, and when the data lock check counts a record or page as gone. An attached recorder
 * captures reports, which the tests then take out and compare; a pretended member count switches
 * between working alone and working with others. Counter, member count and dialog level are state
 * shared beyond a single test, so tests set what they need and put the member count and level
 * back. The lock tests build records and pages by hand in a memory store.
 */
#include "core/concurrent/member_client.h"
#include "core/concurrent/net_lock_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/concurrent/data_lock_check.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync_internal.h"
#include "core/db/store/page_store.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"

namespace {

TEST(MemberClient, ElementNumbersComeFromALocalCounter) {
  // The counter holds the last number given out, so the next request starts at 42. Asking for 3
  // takes 42 to 44, and the request for 0 then gets 45.
  TZMC_TestSetElementCounter(41);
  int32_t first = 0;
  EXPECT_EQ(TZMC_ReqElementNo(TZMC_GetClient(), &first, 3), 0);
  EXPECT_EQ(first, 42);
  EXPECT_EQ(TZMC_ReqElementNo(TZMC_GetClient(), &first, 0), 0);  // 0 counts as 1
  EXPECT_EQ(first, 45);
  EXPECT_EQ(TZMC_ReqElementNo(TZMC_GetClient(), &first, 1), 0);
  EXPECT_EQ(first, 46);
  EXPECT_EQ(TZMC_ReqElementNo(TZMC_GetClient(), &first, -1), -1);
  EXPECT_EQ(TZMC_ReqElementNo(nullptr, &first, 1), -1);
}

TEST(MemberClient, WorkingAloneKeepsNoReports) {
  const char payload[] = "abc";
  EXPECT_EQ(TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, 0x24010, 1, 3, 77, 4, 5, 6, 3, payload), 0);
  // Attached only after the update, so an empty result shows that the earlier report was not kept
  // for a later recorder.
  TzmcReportRecorder recorder;
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

// Commands skip gathering their reports on this answer, so it must be 1
// whenever a report would reach anyone.
TEST(MemberClient, ReportsAreWantedWhileARecorderIsAttachedOrOthersHaveJoined) {
  EXPECT_EQ(TZMC_ReportsWanted(TZMC_GetClient()), 0);
  EXPECT_EQ(TZMC_ReportsWanted(nullptr), 0);
  {
    // The inner scope matters: the recorder must be gone before the member count is tested, or the
    // answer 1 could come from either cause.
    TzmcReportRecorder recorder;
    EXPECT_EQ(TZMC_ReportsWanted(TZMC_GetClient()), 1);
  }
  TZMC_TestSetMemberList(2);
  EXPECT_EQ(TZMC_ReportsWanted(TZMC_GetClient()), 1);
  TZMC_TestSetMemberList(1);
  EXPECT_EQ(TZMC_ReportsWanted(TZMC_GetClient()), 0);
}

TEST(MemberClient, ReportsAreRecordedWithTheirPayloadWhileARecorderIsAttached) {
  TzmcReportRecorder recorder;
  const char payload[] = "abc";
  EXPECT_EQ(TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, 0x24010, 1, 3, 77, 4, 5, 6, 3, payload), 0);
  EXPECT_EQ(TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, 0x14000, 0, 0, 78, 0, 0, 0, 0, nullptr), 0);
  // A call without a client fails and leaves no report, which is why just two are expected below.
  EXPECT_EQ(TZMC_UpdateData(nullptr, kTzmcDelete, 0x14000, 0, 0, 78, 0, 0, 0, 0, nullptr), -1);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].operation, kTzmcRegister);
  EXPECT_EQ(r[0].dataCode, 0x24010u);
  EXPECT_EQ(r[0].levelOrMode, 3);
  EXPECT_EQ(r[0].elementNo, 77);
  EXPECT_EQ(r[0].values[2], 6);
  EXPECT_EQ(std::string(r[0].payload.begin(), r[0].payload.end()), "abc");
  EXPECT_TRUE(r[1].payload.empty());
  EXPECT_FALSE(r[0].second);
  // Taking the reports also empties the recorder's list, so a second take finds nothing.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST(MemberClient, TheSecondEntryKeepsAllNineValues) {
  TzmcReportRecorder recorder;
  const int32_t point[2] = {100, -200};
  // The arguments after level 7 are element number 3, values 1, 4, 1, further values 9, 0, 0, 0,
  // 5, then the payload size of 8 bytes for the two coordinates.
  EXPECT_EQ(TZMC_UpdateData2(TZMC_GetClient(), kTzmcRegister, 0x2060, 2, 7, 3, 1, 4, 1, 9, 0, 0, 0, 5, 8, point), 0);
  EXPECT_EQ(TZMC_UpdateData2(nullptr, kTzmcRegister, 0x2060, 2, 7, 3, 1, 4, 1, 9, 0, 0, 0, 5, 8, point), -1);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].second);
  EXPECT_EQ(r[0].elementNo, 3);
  EXPECT_EQ(r[0].values[0], 1);
  EXPECT_EQ(r[0].values[2], 1);
  EXPECT_EQ(r[0].moreValues[0], 9);
  EXPECT_EQ(r[0].moreValues[4], 5);
  EXPECT_EQ(r[0].payload.size(), 8u);
}

// While others have joined, a report that would reach them cut (a net above
// 32767 in the 16-bit level field, a fill of more than 1,445 records, a
// payload longer than a packet) is refused with a box and not sent; alone,
// every report goes through with its values whole.
TEST(MemberClient, AReportTheOthersCannotTakeWholeIsRefusedWithABox) {
  struct Case {
    const char* name;
    int operation;
    uint32_t dataCode;
    int32_t level;
    // The fill cases all carry 57968 bytes, well within a packet, so the record count written into
    // the head is what decides between sending and refusing.
    int32_t fillRecords;  // -1: no fill payload
    // The limit is 65483 because the 52-byte message head brings that to 65535; one byte more is
    // refused.
    int32_t payloadBytes;
    const char* box;  // null: sent
  } cases[] = {
      {"net 32767", kTzmcRegister, 0xA5040, 32767, -1, 0, nullptr},
      {"net 32768", kTzmcRegister, 0xA5040, 32768, -1, 0, "ネット番号 32768 は"},
      {"net 70000", kTzmcDelete, 0xA50D0, 70000, -1, 0, "ネット番号 70000 は"},
      {"below -32768", kTzmcUpdate, 0xA5030, -32769, -1, 0, "ネット番号 -32769 は"},
      {"fill of 1445", kTzmcRegister, 0x44030, 1, 1445, 57968, nullptr},
      {"fill of 1446 registered", kTzmcRegister, 0x44030, 1, 1446, 57968, "最大構成数を超えた為登録できません"},
      {"fill of 1446 updated", kTzmcUpdate, 0x44030, 0, 1446, 57968, "最大構成数を超える為、編集できません"},
      {"payload of a whole packet", kTzmcRegister, 0x24010, 1, -1, 65483, nullptr},
      {"payload past a packet", kTzmcRegister, 0x24010, 1, -1, 65484, "大きすぎる"},
      // The net lock takes any net: one outside 16 bits goes whole in value 5.
      {"net lock of net 70000", kTzmcUpdate, kTzcNetLockCode, 70000, -1, 0, nullptr},
      {"net lock of net -40000", kTzmcUpdate, kTzcNetLockCode, -40000, -1, 0, nullptr},
  };
  TzmcReportRecorder recorder;
  // Each case runs alone first and then with a second member, so the same input shows both
  // outcomes.
  for (int members : {1, 2}) {
    TZMC_TestSetMemberList(members);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", members " << members);
      std::vector<unsigned char> payload(size_t(c.payloadBytes), 0);
      if (c.fillRecords >= 0) {
        DataPH head{};
        head.cnt = c.fillRecords;
        // The count is read from the payload's head, so only that part needs real content; the
        // records after it stay zero.
        std::memcpy(payload.data(), &head, sizeof head);
      }
      // A box text alone does not mean refusal: with one member the same case must go through and
      // show no box.
      const bool refused = members > 1 && c.box;
      tolva::test::MsgBoxScript::Clear();
      if (refused) tolva::test::MsgBoxScript::Expect(c.box);
      EXPECT_EQ(TZMC_UpdateData(TZMC_GetClient(), c.operation, c.dataCode, 0, c.level, 5, 0, 0, 0,
                                int32_t(payload.size()), payload.data()),
                refused ? -1 : 0);
      EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), refused ? 1u : 0u);
      // Taken in each round so that a report from one case cannot be counted in the next.
      const auto r = TZMC_TestTakeReports();
      ASSERT_EQ(r.size(), refused ? 0u : 1u);
      // A net lock outside 16 bits puts a marker in the level field and the real net in the first
      // further value. For net 70000, levelOrMode is kTzcWideNetLevel and moreValues[0] is 70000;
      // for nets that fit, moreValues[0] stays 0. This holds when working alone too.
      const bool wide = c.dataCode == kTzcNetLockCode && (c.level < INT16_MIN || c.level > INT16_MAX);
      if (!refused) {
        EXPECT_EQ(r[0].levelOrMode, wide ? kTzcWideNetLevel : c.level);
        EXPECT_EQ(r[0].moreValues[0], wide ? c.level : 0);
      }
    }
  }
  // The member count outlives the test, so it goes back to 1 for the tests that expect to work
  // alone.
  TZMC_TestSetMemberList(1);
}

TEST(MemberClient, DialogsAreAnnouncedAndUnlimitedUnlessATestSaysSo) {
  // Throws away notices left by earlier tests, so that exactly the two made here are counted.
  TZMC_TestTakeDialogNotices();
  TZMC_EnterDialog(1, 123);
  TZMC_EnterDialog(0, 123);
  auto d = TZMC_TestTakeDialogNotices();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].entering, 1);
  EXPECT_EQ(d[1].dialogId, 123);
  EXPECT_EQ(TZMC_GetDlgLimitLevel(), 0);
  TZMC_TestSetDlgLimitLevel(1);
  EXPECT_EQ(TZMC_GetDlgLimitLevel(), 1);
  TZMC_TestSetDlgLimitLevel(0);
}

struct LockCase {
  // Selects the rule to apply: the same bits can mean different things under different page codes.
  uint32_t pageCode;
  size_t offset;  // of the record's word
  uint32_t word;
  // 1 when the check must answer non-zero, meaning the record is to be treated as gone.
  int gone;
};

using DataLock = tolva::test::MemoryStore;

TEST_F(DataLock, RecordsCountAsGoneWhenDeletedAndNotHeld) {
  // The holding bit differs by code: 0x800 keeps a deleted 0x24010 record but not a 0x54070 one,
  // and 0x10000 keeps a 0x34020 one. For 0xA5040 and 0xA5010, the mark 0x1 does not make the
  // record gone at all.
  const LockCase cases[] = {
      {0x24010, 0, 0x80000000u, 1}, {0x24010, 0, 0x80000800u, 0}, {0x14000, 0, 0x80000000u, 1},
      {0x740A0, 0, 0x40000000u, 0}, {0x64090, 0, 0x80000000u, 1}, {0x34020, 0, 0x80000000u, 1},
      {0x34020, 0, 0x80010000u, 0}, {0x54070, 0, 0x80000800u, 1}, {0xA5030, 4, 0x1, 1},
      {0xA5020, 4, 0x4001, 0},      {0xA50E0, 4, 0x1, 1},         {0xA5040, 4, 0x1, 0},
      {0xA5010, 4, 0x1, 0},
  };
  for (const auto& c : cases) {
    char rec[64] = {};
    std::memcpy(rec + c.offset, &c.word, 4);
    DataPH header{};
    header.dataCode = c.pageCode;
    // Both sides are reduced to true or false because the check promises only zero or non-zero.
    EXPECT_EQ(DDM_DataLockCheck(ctx, &header, rec) != 0, c.gone != 0) << std::hex << c.pageCode << " " << c.word;
  }
}

TEST_F(DataLock, PagesCountByTheirOwnMarks) {
  void* plane = DAM_CreatePage(dam(), 4, 0x44030, 40);
  DAM_SetStatus(dam(), plane, 0x8000);
  // With no header passed, the pointer is taken as a whole page and its own page code picks the
  // rule. Here the page status counts: 0x8000 is gone, while the added 0x400 keeps the plane.
  EXPECT_NE(DDM_DataLockCheck(ctx, nullptr, plane), 0);
  DAM_SetStatus(dam(), plane, 0x8400);
  EXPECT_EQ(DDM_DataLockCheck(ctx, nullptr, plane), 0);

  void* net = DAM_CreatePage(dam(), 10, 0x3030, 376);
  *static_cast<uint32_t*>(net) = 1;
  // A net page is judged by the first word of its data, not by the page status; 0x4000 beside the
  // deleted mark keeps it.
  EXPECT_NE(DDM_DataLockCheck(ctx, nullptr, net), 0);
  *static_cast<uint32_t*>(net) = 0x4001;
  EXPECT_EQ(DDM_DataLockCheck(ctx, nullptr, net), 0);

  void* strings = DAM_CreatePage(dam(), 10, 0xA5030, 100);
  DAM_SetStatus(dam(), strings, 1);
  EXPECT_NE(DDM_DataLockCheck(ctx, nullptr, strings), 0);

  // A placed part: its own flags, else its part record.
  void* symbol = DAM_CreatePage(dam(), 6, 0x64090, 60);
  void* part = DAM_CreatePage(dam(), 10, 0x3000, 196 + 4 * 64);
  DAMPageNo symNo = No(symbol);
  // The part refers to its symbol by page number at byte 180, so the check has to look up that
  // page to see the symbol's flags.
  std::memcpy(static_cast<char*>(part) + 180, &symNo, 4);
  EXPECT_EQ(DDM_DataLockCheck(ctx, nullptr, part), 0);
  *static_cast<uint32_t*>(symbol) = 0x80000000u;
  EXPECT_NE(DDM_DataLockCheck(ctx, nullptr, part), 0);
  *static_cast<uint32_t*>(part) = 0x4000;
  // The part's own 0x4000 wins over the deleted symbol, so the part is kept.
  EXPECT_EQ(DDM_DataLockCheck(ctx, nullptr, part), 0);
  *static_cast<uint32_t*>(part) = 0x1;
  *static_cast<uint32_t*>(symbol) = 0;
  // The reverse case: the symbol is live again, but the part's own deleted mark is enough.
  EXPECT_NE(DDM_DataLockCheck(ctx, nullptr, part), 0);

  void* other = DAM_CreatePage(dam(), 0, 0x2030, 40);
  *static_cast<uint32_t*>(other) = 0xFFFFFFFF;
  // A page code without a rule of its own is not gone even with every bit of its first word set,
  // and a null page gives the same answer.
  EXPECT_EQ(DDM_DataLockCheck(ctx, nullptr, other), 0);
  EXPECT_EQ(DDM_DataLockCheck(ctx, nullptr, nullptr), 0);
}

}  // namespace
