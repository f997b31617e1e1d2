// The store's change journal: every way of writing a page is seen by the
// next sync, whoever writes, and a store cleared starts a journal of its own.
#include "core/db/store/store_journal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"

namespace {

struct StoreJournal : ::testing::Test {
  WPSHandle store = nullptr;
  DAMHandle* h = nullptr;
  void SetUp() override {
    store = WPS_OpenInMemory(16 * 1048576);
    h = DAM_Open(store, nullptr);
  }
  void TearDown() override {
    DAM_Close(h);
    WPS_Close(store);
  }
  void* Page(uint32_t size = 4000) { return DAM_CreatePage(h, kDamFigLines, 0x24010, size); }
  uint32_t Offset(const void* p) { return WPS_Offset(store, p); }
  DAMPageNo No(const void* data) { return DAM_GetPageNo(h, data); }
  // Whether a range written since 'since' holds offset 'at'.
  bool Written(uint64_t since, uint32_t at) {
    std::vector<WpsRange> ranges;
    EXPECT_TRUE(WPS_JournalWrittenSince(store, since, &ranges));
    for (const WpsRange& r : ranges)
      if (r.from <= at && at < r.to) return true;
    return false;
  }
};

TEST_F(StoreJournal, EachWayOfWritingAPageIsSeenByTheNextSync) {
  // Pages far apart, so each write's card holds no other page.
  std::vector<DAMPageNo> pages;
  for (int i = 0; i < 7; ++i) pages.push_back(No(Page(200000)));
  struct Case {
    const char* name;
    int page;
    std::function<void*(void* data)> write;  // the data written, when the page moved
  } cases[] = {
      {"a record written in place", 0, [](void* d) { static_cast<int32_t*>(d)[100] = 7; return d; }},
      {"a header field set", 1, [&](void* d) { DAM_SetCount(h, d, 3); return d; }},
      {"re-sized (the page moves)", 2, [&](void* d) { return DAM_ReSizePage(h, d, 250000, nullptr); }},
      {"deleted", 3, [&](void* d) { DAM_DeletePage(h, DAM_GetPageNo(h, d)); return d; }},
      {"written by another thread", 4,
       [](void* d) {
         std::thread([d] { std::memset(static_cast<char*>(d) + 1000, 1, 64); }).join();
         return d;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t before = WPS_JournalSync(store);
    ASSERT_NE(before, 0u);
    void* data = DAM_GetPage(h, pages[size_t(c.page)]);
    // A page away from the written one in the chain of its code too (a page
    // re-sized or deleted is unlinked from its neighbours there).
    const uint32_t untouched = Offset(DAM_GetPage(h, pages[c.page == 0 ? 5 : 0]));
    void* after = c.write(data);
    const uint64_t now = WPS_JournalSync(store);
    EXPECT_TRUE(Written(before, Offset(data) + 400));
    EXPECT_TRUE(Written(before, Offset(after)));
    EXPECT_FALSE(Written(before, untouched));
    EXPECT_FALSE(Written(now, Offset(after)));  // nothing since
  }
}

TEST_F(StoreJournal, APageMadeAfterASyncIsWrittenAndCanBeReadInto) {
  const uint64_t before = WPS_JournalSync(store);
  void* made = Page(100000);
  ASSERT_NE(made, nullptr);
  // A read of a file straight into the page: the system writes it, not a
  // store pointer, and is not refused.
  std::FILE* f = std::tmpfile();
  std::vector<char> bytes(100000, 'x');
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::rewind(f);
  EXPECT_EQ(std::fread(made, 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  EXPECT_EQ(static_cast<char*>(made)[99999], 'x');
  WPS_JournalSync(store);
  EXPECT_TRUE(Written(before, Offset(made)));
  EXPECT_TRUE(Written(before, Offset(made) + 99999));
}

TEST_F(StoreJournal, NothingWrittenIsNothingReported) {
  void* data = Page();
  const uint64_t a = WPS_JournalSync(store);
  volatile int32_t read = static_cast<int32_t*>(data)[5];
  (void)read;
  const uint64_t b = WPS_JournalSync(store);
  EXPECT_GT(b, a);
  std::vector<WpsRange> ranges;
  EXPECT_TRUE(WPS_JournalWrittenSince(store, a, &ranges));
  EXPECT_TRUE(ranges.empty());
}

// A card written at several syncs in a row is left writable for good: it
// counts as written at every sync after, written or not, as its readers
// cannot tell otherwise; a quiet card stays quiet.
TEST_F(StoreJournal, ACardWrittenAtEverySyncIsReportedAtEverySyncAfter) {
  auto* busy = static_cast<int32_t*>(Page(200000));
  auto* quiet = static_cast<int32_t*>(Page(200000));
  for (int i = 0; i < 4; ++i) busy[10] = i, WPS_JournalSync(store);
  const uint64_t before = WPS_JournalSync(store);
  volatile int32_t read = busy[10];
  (void)read;
  WPS_JournalSync(store);
  EXPECT_TRUE(Written(before, Offset(busy) + 40));
  EXPECT_FALSE(Written(before, Offset(quiet) + 100000));
}

// A journal only tells of the store as it was watched: before the first
// sync, and across a clear (a load starts with one), it cannot.
TEST_F(StoreJournal, AClearedStoreCannotBeBroughtUpToDate) {
  std::vector<WpsRange> ranges;
  EXPECT_FALSE(WPS_JournalWrittenSince(store, 0, &ranges));
  const uint64_t before = WPS_JournalSync(store);
  EXPECT_TRUE(WPS_JournalWrittenSince(store, before, &ranges));
  DAM_Clear(h);
  void* data = Page();
  static_cast<int32_t*>(data)[0] = 1;  // written unwatched
  const uint64_t after = WPS_JournalSync(store);
  EXPECT_FALSE(WPS_JournalWrittenSince(store, before, &ranges));
  EXPECT_TRUE(WPS_JournalWrittenSince(store, after, &ranges));
  static_cast<int32_t*>(data)[0] = 2;
  WPS_JournalSync(store);
  EXPECT_TRUE(Written(after, Offset(data)));
}

// A writer all over the store stops paying a fault per card: the journal
// gives up until the next sync, and tells its readers to read it again.
TEST_F(StoreJournal, AWriterAllOverTheStoreLeavesItsReadersToReadItAgain) {
  char* data = static_cast<char*>(Page(12 * 1048576));
  ASSERT_NE(data, nullptr);
  const uint64_t before = WPS_JournalSync(store);
  for (size_t at = 0; at < 12 * 1048576; at += 65536) data[at] = 1;
  const uint64_t after = WPS_JournalSync(store);
  std::vector<WpsRange> ranges;
  EXPECT_FALSE(WPS_JournalWrittenSince(store, before, &ranges));
  data[5] = 2;  // watched again from that sync on
  WPS_JournalSync(store);
  EXPECT_TRUE(Written(after, Offset(data)));
  EXPECT_FALSE(Written(after, Offset(data) + 4 * 1048576));
}

}  // namespace
