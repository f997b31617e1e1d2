/*
 * Exercises the page store, which makes, finds, re-sizes and deletes numbered pages inside one
 * work store. A page has a header with links into several chains: the blocks in allocation order,
 * the pages of its code, and one chain for each of its four keys. A re-size may move a page but
 * keeps its number, so the tests hold page numbers where a pointer would go stale. Several tests
 * damage the links on purpose and check the repair, and others make the store refuse and check
 * that nothing is lost. The error code and the refusal switches are shared by all tests, so they
 * are reset around their use.
 */
#include "core/db/store/page_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/work_file_internal.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// A small store in memory and a handle on it.
struct PageStore : ::testing::Test {
  WPSHandle store = nullptr;
  DAMHandle* h = nullptr;
  void SetUp() override { Open(8 * 1048576); }
  void TearDown() override {
    // These switches belong to no handle. They are turned off here even if a test stopped half
    // way, or the next test would meet refusals.
    DAM_TestFailAfter(kDamFailCreate, -1);
    DAM_TestFailAfter(kDamFailResize, -1);
    DAM_TestFailAfter(kDamFailBlock, -1);
    DAM_Close(h);
    WPS_Close(store);
  }
  // Replaces store and handle without closing the old ones, so a test that wants another size
  // calls TearDown first.
  void Open(uint32_t bytes) {
    store = WPS_OpenInMemory(bytes);
    h = DAM_Open(store, nullptr);
  }
  void* Create(uint32_t code, uint32_t pageCode = 0x2000, uint32_t size = 64) {
    return DAM_CreatePage(h, code, pageCode, size);
  }
  void* CreateKeyed(uint32_t code, uint32_t pageCode, int32_t k1, int32_t k4 = 0) {
    // Keys 2 and 3 are always 0 here, so pages made this way with one data code share a chain in
    // each of those keys.
    const int32_t keys[4] = {k1, 0, 0, k4};
    return DAM_CreateKeyedPage(h, code, pageCode, 64, keys);
  }
  DAMPageNo No(const void* data) { return DAM_GetPageNo(h, data); }
  // Page numbers of the code chain of 'code', newest first.
  std::vector<DAMPageNo> CodeChain(uint32_t code) {
    std::vector<DAMPageNo> v;
    // The slot of a code holds the offset of its newest page. From there the links are page
    // numbers, and the walk ends at the first number that names no page.
    auto* head = static_cast<DataPH*>(WPS_Ptr(store, WPS_GetSlot(store, static_cast<int>(code))->offset));
    for (DataPH* p = head; p; p = DAM_LookupPage(store, p->olderPage)) v.push_back(p->pageNo);
    return v;
  }
  // Page numbers of key chain n from 'start' through the older links.
  std::vector<DAMPageNo> KeyChainOlder(void* start, int n) {
    std::vector<DAMPageNo> v;
    // Keys count from 1 and the array from 0. The walk begins at the given page, so pages newer
    // than it do not appear.
    for (DataPH* p = DAM_GetPageHeader(start); p; p = DAM_LookupPage(store, p->key[n - 1].older))
      v.push_back(p->pageNo);
    return v;
  }
};

TEST(PageNumbers, FollowTheBitLayout) {
  // The code takes the low 10 bits and the serial the rest: 1 * 1024 + 10 = 1034.
  EXPECT_EQ(MakeDAMPageNo(10, 1), 1034u);
  EXPECT_EQ(DAM_GetDamCode(1034), 10u);
  EXPECT_EQ(DAM_GetSerial(1034), 1u);
  EXPECT_EQ(IsPagenoEmpty(1034), 0);
  EXPECT_EQ(IsPagenoEmpty(0), 1);
  // Only the number 0 as a whole is empty; a serial of 0 under a code other than 0 is not.
  EXPECT_EQ(IsPagenoEmpty(MakeDAMPageNo(7, 0)), 0);
  EXPECT_EQ(MakeDAMPageNo(1023, kDamMaxSerial), 0xFFFFFFFFu);
  EXPECT_EQ(IsEqualPageNo(MakeDAMPageNo(3, 9), MakeDAMPageNo(3, 9)), 1);
  EXPECT_EQ(IsEqualPageNo(MakeDAMPageNo(3, 9), MakeDAMPageNo(4, 9)), 0);
}

TEST_F(PageStore, SerialsIncreasePerCodeAndTheHeaderIsFilled) {
  void* a = Create(2, 0x24010, 30000);
  void* b = Create(3, 0x34020);
  void* c = Create(2, 0x24010);
  // Each code counts its own serials, so the page of code 3 does not disturb the numbering of code
  // 2.
  EXPECT_EQ(No(a), MakeDAMPageNo(2, 1));
  EXPECT_EQ(No(b), MakeDAMPageNo(3, 1));
  EXPECT_EQ(No(c), MakeDAMPageNo(2, 2));
  // The stored size includes the 112-byte header: 30000 + 112.
  EXPECT_EQ(DAM_GetPageSize(h, a), 30112u);
  EXPECT_EQ(DAM_GetPageCode(a), 0x24010u);
  EXPECT_EQ(DAM_GetPageData(DAM_GetPageHeader(a)), a);
  EXPECT_EQ(DAM_PeekNextSerial(h, 2), 3u);
  EXPECT_EQ(DAM_GetPage(h, No(c)), c);
  // Blocks chain in allocation order.
  DataPH* hc = DAM_GetPageHeader(c);
  EXPECT_EQ(hc->nextBlock, 0u);
  EXPECT_EQ(hc->prevBlock, WPS_Offset(store, DAM_GetPageHeader(b)));
  EXPECT_EQ(DAM_GetPageHeader(b)->nextBlock, WPS_Offset(store, hc));
}

TEST_F(PageStore, LoadedPagesKeepTheirNumbersAndRaiseTheSerial) {
  DataPH image{};
  // A loaded page brings its own number. Serial 40 lifts the counter of code 6, so the next page
  // made there gets 41 and cannot collide with it.
  image.pageNo = MakeDAMPageNo(6, 40);
  image.dataCode = 0x64090;
  image.cnt = 7;
  image.key[3].value = 99;
  const char data[] = "record bytes";
  void* p = DAM_AllocPageIndirect(h, &image, data, sizeof data);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(No(p), MakeDAMPageNo(6, 40));
  EXPECT_EQ(DAM_GetCount(h, p), 7);
  EXPECT_EQ(DAM_GetKey(h, p, 4), 99);
  EXPECT_STREQ(static_cast<char*>(p), "record bytes");
  EXPECT_EQ(No(Create(6)), MakeDAMPageNo(6, 41));
  EXPECT_EQ(DAM_AllocPageIndirect(h, &image, nullptr, 8), nullptr);  // number taken
}

TEST_F(PageStore, NumbersOfCodesWithoutASlotAreRefused) {
  DAM_SetDamError(0);
  // The number layout has room for codes up to 1023, but the store has slots only below 256.
  // Creating beyond that must fail before a slot is touched.
  EXPECT_EQ(Create(256), nullptr);
  EXPECT_EQ(DAM_GetDamError(), kDamErrPageCode);
  EXPECT_EQ(Create(1023), nullptr);
  DataPH image{};
  image.pageNo = MakeDAMPageNo(300, 1);
  EXPECT_EQ(DAM_AllocPageIndirect(h, &image, nullptr, 8), nullptr);
  // A lookup of such a number reads no slot: it names no page.
  EXPECT_EQ(DAM_GetPage(h, MakeDAMPageNo(256, 1)), nullptr);
  EXPECT_EQ(DAM_GetDamError(), kDamErrNoPage);
  EXPECT_EQ(DAM_DeletePage(h, MakeDAMPageNo(700, 5)), 0);
  EXPECT_EQ(DAM_PeekNextSerial(h, 256), 0u);
  EXPECT_EQ(DAM_OpenPage(h, 256, 0), nullptr);
}

TEST_F(PageStore, MissingNumbersGiveNullWithError4) {
  Create(2, 0x24010);
  // These are the empty number, a serial of 0, the next serial not yet used, one far beyond it,
  // and a code that has no pages.
  for (DAMPageNo no : {0u, MakeDAMPageNo(2, 0), MakeDAMPageNo(2, 2), MakeDAMPageNo(2, 5000),
                       MakeDAMPageNo(9, 1)}) {
    // Reset in each round, or the error of the round before would satisfy the check.
    DAM_SetDamError(0);
    EXPECT_EQ(DAM_GetPage(h, no), nullptr) << no;
    EXPECT_EQ(DAM_GetDamError(), kDamErrNoPage) << no;
  }
  EXPECT_EQ(DAM_DeletePage(h, MakeDAMPageNo(2, 9)), 0);
  EXPECT_EQ(DAM_GetDamError(), kDamErrNoPage);
}

TEST_F(PageStore, ResizeKeepsNumberKeysContentAndChains) {
  void* older = CreateKeyed(2, 0x24010, 5);
  // The page to be re-sized lies between an older and a newer one, so both of its neighbours'
  // links have to survive the move.
  void* p = CreateKeyed(2, 0x24010, 5);
  void* newer = CreateKeyed(2, 0x24010, 5);
  DAM_SetCount(h, p, 3);
  DAM_SetMax(h, p, 10);
  std::memcpy(p, "content!", 8);
  DAMPageNo no = No(p);
  void* copy = nullptr;
  // The last argument receives a heap copy of the content as it was before, which the caller has
  // to free.
  void* q = DAM_ReSizePage(h, p, 4096, &copy);
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q, p);
  EXPECT_EQ(No(q), no);
  EXPECT_EQ(DAM_GetPage(h, no), q);
  EXPECT_EQ(DAM_GetPageSize(h, q), 4096u + 112);
  EXPECT_EQ(DAM_GetCount(h, q), 3);
  EXPECT_EQ(DAM_GetMax(h, q), 10);
  EXPECT_EQ(DAM_GetKey(h, q, 1), 5);
  EXPECT_EQ(std::memcmp(q, "content!", 8), 0);
  // Byte 100 lies beyond the original 64, in the part that was added.
  EXPECT_EQ(static_cast<char*>(q)[100], 0);  // growth is zero-filled
  ASSERT_NE(copy, nullptr);
  // The copy has the old size, not the new one.
  EXPECT_EQ(MemSize(copy), 64u);
  EXPECT_EQ(std::memcmp(copy, "content!", 8), 0);
  MemFree(nullptr, copy, nullptr);
  // The re-sized page heads its code chain and keeps its place in key 1's chain.
  EXPECT_EQ(CodeChain(2), (std::vector<DAMPageNo>{no, No(newer), No(older)}));
  EXPECT_EQ(KeyChainOlder(newer, 1), (std::vector<DAMPageNo>{No(newer), no, No(older)}));
  // Shrinking keeps the first bytes.
  void* r = DAM_ReSizePage(h, q, 4, nullptr);
  EXPECT_EQ(std::memcmp(r, "cont", 4), 0);
  EXPECT_EQ(DAM_GetPage(h, no), r);
}

// Only re-sizing moves a page, and a data pointer dies with its block: the
// store's invariant check catches a re-size through a pointer kept across an
// earlier re-size.
TEST_F(PageStore, ResizingThroughAStalePointerBreaksAnInvariant) {
  // The first re-size moves the page to a new block, and p still points into the old one.
  void* p = Create(2, 0x24010, 64);
  ASSERT_NE(DAM_ReSizePage(h, p, 128, nullptr), nullptr);
  EXPECT_THROW(DAM_ReSizePage(h, p, 256, nullptr), tolva::test::InvariantBroken);
}

TEST_F(PageStore, ResizeThatDoesNotFitLeavesThePage) {
  void* p = Create(2, 0x24010, 64);
  DAMPageNo no = No(p);
  // Set to something other than null, so that the null below must have been written by the failed
  // call.
  void* copy = reinterpret_cast<void*>(1);
  MsgBoxScript::Expect("ＷＰＳに空き領域がありません。");
  // The request is eight times the size of the whole store.
  EXPECT_EQ(DAM_ReSizePage(h, p, 64 * 1048576, &copy), nullptr);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(DAM_GetPage(h, no), p);
  EXPECT_EQ(MsgBoxScript::Shown().at(0).caption, "DAM:AllocPage");
}

TEST_F(PageStore, DeletingTheHeadMakesTheOlderPageTheHead) {
  void* a = Create(4, 0x44030);
  void* b = Create(4, 0x44030);
  DAMPageNo na = No(a), nb = No(b);
  // The newest page is the head that the slot points to, so deleting it also has to change the
  // slot and not just a neighbour's link.
  ASSERT_EQ(DAM_DeletePage(h, nb), 1);
  EXPECT_EQ(CodeChain(4), std::vector<DAMPageNo>{na});
  EXPECT_EQ(DAM_GetPage(h, nb), nullptr);
  ASSERT_EQ(DAM_DeletePage(h, na), 1);
  EXPECT_TRUE(CodeChain(4).empty());
  // The blocks went to the chain of deleted blocks with data code 0.
  auto* del = static_cast<DataPH*>(WPS_Ptr(store, WPS_GetSlot(store, kWpsDeletedSlot)->offset));
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->dataCode, 0u);
  EXPECT_EQ(DAM_GetDamCode(del->pageNo), 0u);
  // Numbers are not handed out again.
  EXPECT_EQ(No(Create(4, 0x44030)), MakeDAMPageNo(4, 3));
}

TEST_F(PageStore, KeyedCreationJoinsTheChainOfTheSameCodeAndValue) {
  void* a = CreateKeyed(2, 0x24010, 1);
  void* b = CreateKeyed(2, 0x24010, 2);
  void* other = CreateKeyed(2, 0x24011, 1);  // another data code: its own chain
  void* c = CreateKeyed(2, 0x24010, 1);
  EXPECT_EQ(KeyChainOlder(c, 1), (std::vector<DAMPageNo>{No(c), No(a)}));
  EXPECT_EQ(KeyChainOlder(b, 1), std::vector<DAMPageNo>{No(b)});
  EXPECT_EQ(KeyChainOlder(other, 1), std::vector<DAMPageNo>{No(other)});
  EXPECT_EQ(DAM_GetPageHeader(a)->key[0].newer, No(c));
  // Deleting a middle page relinks its neighbours, so walks skip it.
  void* d = CreateKeyed(2, 0x24010, 1);
  // The chain was d, c, a. Taking out c has to join d and a directly.
  ASSERT_EQ(DAM_DeletePage(h, No(c)), 1);
  EXPECT_EQ(KeyChainOlder(d, 1), (std::vector<DAMPageNo>{No(d), No(a)}));
}

TEST_F(PageStore, SetPageKeyMovesThePageIntoTheChainOfTheValue) {
  void* a = CreateKeyed(7, 0x740A0, 0, 10);
  void* b = CreateKeyed(7, 0x740A0, 0, 20);
  void* c = CreateKeyed(7, 0x740A0, 0, 20);
  EXPECT_EQ(KeyChainOlder(c, 4), (std::vector<DAMPageNo>{No(c), No(b)}));
  // Page c leaves the chain of 20, where b stays behind alone, and becomes the newest page in the
  // chain of 10 ahead of a.
  ASSERT_EQ(DAM_SetPageKey(h, c, 4, 10), 1);
  EXPECT_EQ(KeyChainOlder(c, 4), (std::vector<DAMPageNo>{No(c), No(a)}));
  EXPECT_EQ(KeyChainOlder(b, 4), std::vector<DAMPageNo>{No(b)});
  // The page left behind must lose its link to c, or a walk from it would cross into the chain of
  // another value.
  EXPECT_EQ(DAM_GetPageHeader(b)->key[3].newer, 0u);
  EXPECT_EQ(DAM_SetPageKey(h, c, 4, 10), 1);  // unchanged value: nothing moves
  // Keys run from 1 to 4. Setting key 0 or 5 returns 0, and reading key 5 gives 0.
  EXPECT_EQ(DAM_SetPageKey(h, c, 5, 10), 0);
  EXPECT_EQ(DAM_SetPageKey(h, c, 0, 10), 0);
  EXPECT_EQ(DAM_GetKey(h, c, 5), 0);
}

// Broken key links as a damaged file may hold them (links to anything, to
// pages of other codes, to the page itself, rings): after the repair every
// link is returned by the page it names and no walk runs round; whole chains
// are left as they are.
TEST_F(PageStore, RepairedKeyChainsAreMutualFiniteAndKeepWhatWasWhole) {
  // A fixed seed gives the same damage in each run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    // A fresh store for each round keeps the damage of one round out of the next.
    TearDown();
    SetUp();
    std::vector<DataPH*> pages;
    // Key 1 splits the 60 pages into three chains of 20 and key 4 into five chains of 12, while
    // keys 2 and 3 put all 60 into one chain. Damage therefore meets chains of different lengths.
    for (int i = 0; i < 60; ++i) pages.push_back(DAM_GetPageHeader(CreateKeyed(2, 0x24010, i % 3, i % 5)));
    // This page has index 60. The damage below picks from the first 60 and so never alters it, but
    // links can be pointed at it.
    pages.push_back(DAM_GetPageHeader(CreateKeyed(3, 0x34020, 0)));  // another code
    auto any = [&] { return pages[random() % pages.size()]->pageNo; };
    // Whole chains are left as they are.
    std::vector<DataPH> before;
    // Whole headers are copied, so the comparison after the first repair covers each field and not
    // just the links.
    for (const DataPH* p : pages) before.push_back(*p);
    ASSERT_EQ(DAM_RepairKeyChains(h), 1);
    for (size_t i = 0; i < pages.size(); ++i) ASSERT_EQ(std::memcmp(&before[i], pages[i], sizeof(DataPH)), 0);
    for (int hits = 0; hits < 12; ++hits) {
      DataPH* p = pages[random() % 60];
      DataPHKey& key = p->key[random() % 4];
      switch (random() % 4) {
        case 0: key.older = any(); break;
        case 1: key.newer = any(); break;
        case 2: key.older = p->pageNo; break;
        default: {  // a ring of two
          DataPH* q = pages[random() % 60];
          // The position of the key inside its page, so that the ring joins the same key of both
          // pages. When q happens to be p, the page is linked to itself.
          const int k = int(&key - p->key);
          key.older = key.newer = q->pageNo;
          q->key[k].older = q->key[k].newer = p->pageNo;
        }
      }
    }
    ASSERT_EQ(DAM_RepairKeyChains(h), 1);
    for (size_t i = 0; i < pages.size(); ++i) {
      for (int k = 0; k < 4; ++k) {
        const DataPH* p = pages[i];
        if (const DataPH* q = DAM_LookupPage(store, p->key[k].older)) {
          EXPECT_EQ(q->key[k].newer, p->pageNo) << round;
        } else {
          // A link that names no page must be cleared to 0, not left dangling.
          EXPECT_EQ(p->key[k].older, 0u) << round;
        }
        if (const DataPH* q = DAM_LookupPage(store, p->key[k].newer)) {
          EXPECT_EQ(q->key[k].older, p->pageNo) << round;
        }
        // The walk is cut off one step beyond the number of pages. A ring thus shows as a count
        // that is too high instead of a test that does not end.
        size_t steps = 0;
        for (const DataPH* w = p; w && steps <= pages.size(); w = DAM_LookupPage(store, w->key[k].older)) ++steps;
        EXPECT_LE(steps, pages.size()) << "a walk runs round, round " << round;
      }
    }
  }
}

// A load notes each page it makes; the repair from those notes must leave
// every link as the repair along the code chains does, whether each code's
// pages came together or mixed with another code's.
TEST(PageStoreLoad, RepairFromTheLoadsNotesMatchesTheRepairAlongTheChains) {
  std::mt19937 random(11);
  for (int round = 0; round < 30; ++round) {
    constexpr uint32_t kPages = 50;
    // Odd rounds alternate codes 2 and 3 from page to page; even rounds load 25 pages of code 2
    // and then 25 of code 3.
    const bool mixed = round % 2;
    std::vector<DataPH> images(kPages);
    for (uint32_t i = 0; i < kPages; ++i) {
      const uint32_t code = mixed ? 2 + i % 2 : 2 + (i >= kPages / 2);
      // The serial rises over both codes together, so the numbers within one code follow the order
      // of loading.
      images[i].pageNo = MakeDAMPageNo(code, 1 + i);
      // The size in the image has to agree with the 8 data bytes passed when the page is loaded.
      images[i].pageSize = kDataPHBytes + 8;
      images[i].dataCode = code == 2 ? 0x24010 : 0x34020;
      for (auto& key : images[i].key) key.value = static_cast<int32_t>(random() % 3);
    }
    // Whole chains first (each page after the last of its code and value),
    // then rings and a few links pointed anywhere.
    for (int k = 0; k < 4; ++k) {
      for (uint32_t i = 0; i < kPages; ++i) {
        // Searching backwards finds the nearest earlier page of the same code and value. The two
        // are linked to each other and the search stops, so no page in between is passed over.
        for (uint32_t j = i; j-- > 0;) {
          if ((images[j].pageNo & kDamCodeMask) != (images[i].pageNo & kDamCodeMask) ||
              images[j].key[k].value != images[i].key[k].value)
            continue;
          images[i].key[k].older = images[j].pageNo;
          images[j].key[k].newer = images[i].pageNo;
          break;
        }
      }
    }
    for (int rings = 0; rings < 2; ++rings) {  // where a ring is cut depends on the order of its pages
      const DataPH& some = images[random() % kPages];
      const int k = static_cast<int>(random() % 4);
      // Collects one complete chain in loading order. Joining its first and last page then closes
      // it into a ring; a chain of a single page is linked to itself.
      std::vector<DataPH*> chain;
      for (DataPH& p : images)
        if ((p.pageNo & kDamCodeMask) == (some.pageNo & kDamCodeMask) && p.key[k].value == some.key[k].value)
          chain.push_back(&p);
      chain.front()->key[k].older = chain.back()->pageNo;
      chain.back()->key[k].newer = chain.front()->pageNo;
    }
    for (int hits = 0; hits < 8; ++hits) {
      // Four times in five the link goes to a random page of either code, otherwise it is cut with
      // 0.
      DataPHKey& key = images[random() % kPages].key[random() % 4];
      (random() % 2 ? key.older : key.newer) = random() % 5 ? images[random() % kPages].pageNo : 0;
    }
    struct Loaded {
      // The store is declared first because the handle is opened on it as the members are
      // initialised. The destructor goes the other way and closes the handle before the store.
      WPSHandle store = WPS_OpenInMemory(4 * 1048576);
      DAMHandle* h = DAM_Open(store, nullptr);
      DamLoadedPages notes;
      ~Loaded() {
        DAM_Close(h);
        WPS_Close(store);
      }
    } byNotes, byChains;
    const char data[8] = {};
    for (const DataPH& image : images) {
      // Both stores load the same images in the same order, so the kind of repair is the only
      // difference between them.
      ASSERT_NE(DAM_AllocPageIndirect(byChains.h, &image, data, 8), nullptr);
      void* page = DAM_AllocPageIndirect(byNotes.h, &image, data, 8);
      ASSERT_NE(page, nullptr);
      // The header is noted right after the page is made, as the notes and not the code chains
      // lead the second repair.
      DAM_NoteLoaded(&byNotes.notes, DAM_GetPageHeader(page));
    }
    ASSERT_EQ(DAM_RepairKeyChains(byChains.h), 1);
    ASSERT_EQ(DAM_RepairLoadedKeyChains(byNotes.h, &byNotes.notes), 1);
    for (const DataPH& image : images) {
      // Links are page numbers and not addresses, so they can be compared between two stores.
      const DataPH* a = DAM_LookupPage(byNotes.store, image.pageNo);
      const DataPH* b = DAM_LookupPage(byChains.store, image.pageNo);
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a->key[k].older, b->key[k].older) << "round " << round << " page " << image.pageNo;
        EXPECT_EQ(a->key[k].newer, b->key[k].newer) << "round " << round << " page " << image.pageNo;
      }
    }
  }
}

TEST_F(PageStore, OpenPageFindsTheLowestNumberOfTheCode) {
  EXPECT_EQ(DAM_OpenPage(h, 10, 0x1010), nullptr);  // no directory yet
  // This page has the lowest serial but another page code, so it must be passed over. Of the two
  // pages with code 0x1010 the older one, serial 2, is the answer.
  Create(10, 0x3040);
  void* root = Create(10, 0x1010);
  Create(10, 0x1010);
  EXPECT_EQ(DAM_OpenPage(h, 10, 0x1010), root);
  EXPECT_EQ(DAM_OpenPage(h, 10, 0x1020), nullptr);
}

TEST_F(PageStore, HeaderFieldAccessors) {
  void* p = Create(3, 0x34020);
  // The calls on count and maximum return the value that now stands in the header, here 4, then 4
  // + 3 = 7, and later 10 - 2 = 8.
  EXPECT_EQ(DAM_SetCount(h, p, 4), 4);
  EXPECT_EQ(DAM_AddCount(h, p, 3), 7);
  EXPECT_EQ(DAM_SetMax(h, p, 10), 10);
  EXPECT_EQ(DAM_AddMax(h, p, -2), 8);
  DAM_SetStatus(h, p, 0xF0);
  // Each operation works on the result of the one before: 0xF0 with 0x0F gives 0xFF, masked with
  // 0x3C gives 0x3C, and toggled with 0x0C gives 0x30. An operator it does not know, such as '+',
  // leaves the status unchanged.
  EXPECT_EQ(DAM_OpStatus(h, p, '|', 0x0F), 0xFFu);
  EXPECT_EQ(DAM_OpStatus(h, p, '&', 0x3C), 0x3Cu);
  EXPECT_EQ(DAM_OpStatus(h, p, '^', 0x0C), 0x30u);
  EXPECT_EQ(DAM_OpStatus(h, p, '+', 0x01), 0x30u);
  int32_t r[4] = {};
  DAM_SetArea(h, p, -1, -2, 3, 4, r);
  // The array receives the area just set, -1 - 2 + 3 + 4 = 4, and not the one before.
  EXPECT_EQ(r[0] + r[1] + r[2] + r[3], 4);
  int32_t g[4] = {};
  DAM_GetArea(h, p, g);
  EXPECT_EQ(std::memcmp(r, g, sizeof r), 0);
  EXPECT_EQ(DAM_GetPageNo(h, nullptr), 0u);
  EXPECT_EQ(DAM_GetPageHeader(nullptr), nullptr);
  EXPECT_EQ(DAM_GetPageData(nullptr), nullptr);
  EXPECT_EQ(DAM_GetPageSize(h, nullptr), 0u);
}

TEST_F(PageStore, ClearEmptiesTheStoreAndRestartsSerials) {
  void* a = Create(2, 0x24010);
  DAMPageNo no = No(a);
  EXPECT_EQ(DAM_Clear(h), 1);
  EXPECT_EQ(DAM_GetPage(h, no), nullptr);
  // Clearing starts the serials again, unlike deleting. A page number kept across a clear can
  // therefore name a new page.
  EXPECT_EQ(No(Create(2, 0x24010)), MakeDAMPageNo(2, 1));
}

// The box names the setting that sizes the work file.
TEST_F(PageStore, FullStoreShowsString205AndFails) {
  // The fixture has already opened its larger store; it is closed before this small one takes its
  // place.
  TearDown();
  Open(200 * 1024);
  MsgBoxScript::Expect("dozar.are の %wpssize: ");
  int made = 0;
  while (Create(2, 0x24010, 30000)) ++made;
  // A page takes 30112 bytes, so at most six fit into 204800. The loop ends at the first refusal,
  // which is why a single box is shown.
  EXPECT_GT(made, 0);
  EXPECT_EQ(DAM_GetDamError(), kDamErrFull);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DAM:AllocPage");
  EXPECT_EQ(MsgBoxScript::Shown()[0].type, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The tests' refusal switch: each kind refuses as a full store does (error
// "full", its box) once 'after' calls of the kind have passed, and keeps
// refusing until switched off; a refused page is not made and a refused
// re-size leaves the page where it was.
TEST_F(PageStore, TheRefusalSwitchRefusesEachKindAsAFullStore) {
  struct Case {
    DamFailKind kind;
    const char* name;
  } cases[] = {{kDamFailCreate, "creation"}, {kDamFailResize, "re-size"}, {kDamFailBlock, "any block"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgBoxScript::Clear();
    // Several refusals follow in each case, so the boxes are let through here and their captions
    // checked at the end.
    MsgBoxScript::AllowAll();
    void* page = Create(2);
    ASSERT_NE(page, nullptr);
    const DAMPageNo no = No(page);
    // The 1 lets one call of this kind through; the calls after it are refused.
    DAM_TestFailAfter(c.kind, 1);
    // The kind for any block refuses both creation and re-size, so both of these are true for it.
    const bool resizes = c.kind != kDamFailCreate;
    const bool creates = c.kind != kDamFailResize;
    // The first call of the kind passes.
    if (resizes) {
      // This one call uses up the allowance. For the kind that covers any block the creation below
      // is skipped, or it would be the first one refused.
      ASSERT_NE(page = DAM_ReSizePage(h, page, 128, nullptr), nullptr);
    }
    if (!resizes) {
      ASSERT_NE(Create(2), nullptr);
    }
    // Two rounds show that the refusal stays on and does not end after one failure.
    for (int i = 0; i < 2; ++i) {
      const uint32_t next = DAM_PeekNextSerial(h, 2);
      const bool made = Create(2) != nullptr;
      EXPECT_EQ(made, !creates);
      if (creates) {
        EXPECT_EQ(DAM_GetDamError(), kDamErrFull);
        EXPECT_EQ(DAM_PeekNextSerial(h, 2), next) << "no number is used up";
      }
      // The page is looked up by number each time because an earlier round may have moved it. The
      // size differs per round, 256 and then 320, so each round is a real re-size.
      const bool moved = DAM_ReSizePage(h, DAM_GetPage(h, no), 256 + 64 * uint32_t(i), nullptr) != nullptr;
      EXPECT_EQ(moved, !resizes);
      if (resizes) {
        EXPECT_EQ(DAM_GetDamError(), kDamErrFull);
      }
      EXPECT_NE(DAM_GetPage(h, no), nullptr);
    }
    EXPECT_FALSE(MsgBoxScript::Shown().empty());
    for (const auto& box : MsgBoxScript::Shown()) EXPECT_EQ(box.caption, "DAM:AllocPage");
    DAM_TestFailAfter(c.kind, -1);
    // With the switch off, creation and re-size both work again on the same store.
    EXPECT_NE(Create(2), nullptr);
    EXPECT_NE(DAM_ReSizePage(h, DAM_GetPage(h, no), 512, nullptr), nullptr);
  }
}

TEST_F(PageStore, ObserversHearOfMovesAndDeletions) {
  struct Seen {
    DAMPageNo no;
    void* oldData;
    void* newData;
  };
  // The observer has to be a plain function pointer, so its lambda can capture nothing and reaches
  // the list because it is static. A static list also outlives the test, hence the clear.
  static std::vector<Seen> seen;
  seen.clear();
  auto observer = +[](WPSHandle, DAMPageNo no, void* o, void* n) { seen.push_back({no, o, n}); };
  DAM_AddPageMoveObserver(observer);
  void* p = Create(10, 0x1010);
  DAMPageNo no = No(p);
  void* q = DAM_ReSizePage(h, p, 1000, nullptr);
  DAM_DeletePage(h, no);
  DAM_Clear(h);
  // Removed before the checks, since a failed ASSERT leaves the test at once and would leave the
  // observer registered.
  DAM_RemovePageMoveObserver(observer);
  // The three events are the re-size, the deletion and the clear; making the page is not reported.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].no, no);
  EXPECT_EQ(seen[0].oldData, p);
  EXPECT_EQ(seen[0].newData, q);
  EXPECT_EQ(seen[1].no, no);
  EXPECT_EQ(seen[1].oldData, q);
  EXPECT_EQ(seen[1].newData, nullptr);
  // A clear names no single page and is reported with the number 0.
  EXPECT_EQ(seen[2].no, 0u);
}

TEST_F(PageStore, TheMoveEpochStandsStillUntilAPageMovesOrGoes) {
  void* p = Create(10, 0x1010);
  const uint64_t start = DAM_MoveEpoch();
  // Code that keeps page pointers can compare epochs: as long as the value is the same, no page
  // has moved or gone.
  Create(10, 0x1010);  // making a page moves no other
  DAM_SetCount(h, p, 1);
  EXPECT_EQ(DAM_MoveEpoch(), start);
  const DAMPageNo no = No(p);
  DAM_ReSizePage(h, p, 1000, nullptr);
  const uint64_t resized = DAM_MoveEpoch();
  // The checks ask only for a higher value, so an event may raise the epoch by more than one.
  EXPECT_GT(resized, start);
  DAM_DeletePage(h, no);
  const uint64_t deleted = DAM_MoveEpoch();
  EXPECT_GT(deleted, resized);
  DAM_Clear(h);
  EXPECT_GT(DAM_MoveEpoch(), deleted);
}

TEST_F(PageStore, RebuildChainsRestoresAllocationOrderForPlanesShapesAndParts) {
  void* a = CreateKeyed(4, 0x44030, 1);
  void* b = CreateKeyed(4, 0x44030, 2);
  void* c = CreateKeyed(4, 0x44030, 1);
  // The re-size gives b a new block behind c, so the allocation order is now a, c, b2 while the
  // page numbers still say a, b, c.
  void* b2 = DAM_ReSizePage(h, b, 500, nullptr);  // now the head
  // Scramble the links as a damaged store would have them.
  for (void* p : {a, b2, c}) {
    DataPH* hp = DAM_GetPageHeader(p);
    // The code and key links are wiped, but the block links stay whole, and those hold the
    // allocation order.
    hp->newerPage = hp->olderPage = 0;
    for (auto& k : hp->key) k.newer = k.older = 0;
  }
  EXPECT_EQ(DAM_RebuildChains(h), 1);
  EXPECT_EQ(CodeChain(4), (std::vector<DAMPageNo>{No(b2), No(c), No(a)}));
  // Pages a and c share the value 1 in key 1 and are joined again, while b2 with the value 2 stays
  // alone.
  EXPECT_EQ(KeyChainOlder(c, 1), (std::vector<DAMPageNo>{No(c), No(a)}));
  EXPECT_EQ(KeyChainOlder(b2, 1), std::vector<DAMPageNo>{No(b2)});
  // Key 2 is 0 on all three pages of one data code: one chain in allocation order.
  EXPECT_EQ(KeyChainOlder(b2, 2), (std::vector<DAMPageNo>{No(b2), No(c), No(a)}));
}

// One question to the page code table: the code, which property is asked for, and the expected
// answer.
struct CodeInfoCase {
  uint32_t code;
  int what;
  uint32_t result;
};

class PageCodeInfo : public ::testing::TestWithParam<CodeInfoCase> {};

TEST_P(PageCodeInfo, AnswersFromTheTable) {
  EXPECT_EQ(DAM_GetPageCodeInfo(GetParam().code, GetParam().what), GetParam().result);
}

// The rows cover each request from 1 to 5. Request 5 gives the last digit of the code, 3 for
// 0x24013, and request 3 gives the code without it, 0x2030 for 0x2035. The row 0xFFFF2050 shows
// that set upper bits do not prevent an answer.
INSTANTIATE_TEST_SUITE_P(Rows, PageCodeInfo,
                         ::testing::Values(CodeInfoCase{0x24013, 5, 3}, CodeInfoCase{0x24010, 1, 3},
                                           CodeInfoCase{0x34020, 2, 0x34024}, CodeInfoCase{0x2035, 3, 0x2030},
                                           CodeInfoCase{0x2030, 4, 1}, CodeInfoCase{0x2100, 4, 0},
                                           CodeInfoCase{0xFFFF2050, 1, 1}, CodeInfoCase{0x23B7, 1, 6}));

TEST(PageCodeInfoErrors, UnknownCodeOrRequestShowsTheBoxAndGivesZero) {
  // The box shows the code with its last hex digit cleared, so 0x1234 appears as 00001230.
  MsgBoxScript::Expect("DAM_GetPageCodeInfo(00001230)エラーです.\n至急販売元までご連絡下さい.");
  EXPECT_EQ(DAM_GetPageCodeInfo(0x1234, 1), 0u);
  MsgBoxScript::Expect("DAM_GetPageCodeInfo(00002030)エラーです.");
  // Here the code is known and the request is not; that ends in the same box and the same 0.
  EXPECT_EQ(DAM_GetPageCodeInfo(0x2030, 9), 0u);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "debug");
  EXPECT_EQ(MsgBoxScript::Shown()[0].owner, nullptr);
}

class DamErrorText : public ::testing::TestWithParam<std::pair<int, const char*>> {};

TEST_P(DamErrorText, IsShownWithTheExclamationIcon) {
  auto* owner = reinterpret_cast<plat::Hwnd>(0x1234);
  // The handle is built by hand without a store, as showing a message needs no more than the owner
  // window.
  DAMHandle h{nullptr, owner, 1};
  MsgBoxScript::Expect(GetParam().second);
  DAM_ErrorMessage(&h, GetParam().first, nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, GetParam().second);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DAM_ErrorMessage()");
  EXPECT_EQ(MsgBoxScript::Shown()[0].owner, owner);
  EXPECT_EQ(MsgBoxScript::Shown()[0].type, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The generator at the end names the cases Code0 to Code5, so a failing test shows its error
// number.
INSTANTIATE_TEST_SUITE_P(
    Codes, DamErrorText,
    ::testing::Values(std::make_pair(0, "エラーはありません．"), std::make_pair(1, "ＷＰＳ上に空き領域がありません．"),
                      std::make_pair(2, "ＷＰＳ管理領域（ＰＡＰ）が確保できません．"),
                      std::make_pair(3, "ページコードが間違ってます．"), std::make_pair(4, "指定ページが見つかりません．"),
                      std::make_pair(5, "ＷＰＳに空き領域がありません。\n設計を保存し、dozar.are の %wpssize: "
                                        "(作業ファイルの大きさ、MB) を大きくしてから、設計を開き直してください。")),
    [](const auto& info) { return "Code" + std::to_string(info.param.first); });

}  // namespace
