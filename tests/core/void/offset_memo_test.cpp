#include "core/void/offset_memo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/void/plane_convert.h"
#include "core/void/plane_offset.h"
#include "core/void/void_owner.h"
#include "tests/core/void/plane_fixture.h"

namespace {

using namespace void_test;

using Bytes = std::vector<char>;

Bytes BytesOf(const DataPH* h) {
  if (!h) return {};
  const char* p = reinterpret_cast<const char*>(h);
  return Bytes(p, p + h->pageSize);
}

// The copy's bytes; the copy is freed.
Bytes Taken(DataPH* copy) {
  Bytes b = BytesOf(copy);
  MemFree(nullptr, copy, nullptr);
  return b;
}

struct OffsetMemoTest : PlaneDesign {
  void SetUp() override {
    PlaneDesign::SetUp();
    SetPlaneLineWidth(1, 2000);
    SetPlaneLineWidth(2, 6000);
  }

  std::vector<Figure> Square() {
    return {SquareFigure(kPzbOutlineHead, 0, 0, 100000), SquareFigure(kPzbIslandHead, 40000, 40000, 20000)};
  }

  // Planes of each kind of copy: a square with an island and arcs, one
  // whose corner offset is refused (a neck narrower than the line, so the
  // offset by bands and the largest drawn piece), and a faulty one (an
  // island crossing the outline, offset contour by contour).
  std::vector<DataPH*> Planes() {
    return {Page(Square()),
            Page({{kPzbOutlineHead, 0, 0, {{kP, 50000, 0}, {kS, 50000, 0}, {kCw, 0, 0, 50000}}}}, 2),
            Page({{kPzbOutlineHead,
                   0,
                   0,
                   {{kP, 0, 0},
                    {kS, 0, 0},
                    {kP, 40000, 0},
                    {kP, 40000, 19000},
                    {kP, 60000, 19000},
                    {kP, 60000, 0},
                    {kP, 100000, 0},
                    {kP, 100000, 40000},
                    {kP, 60000, 40000},
                    {kP, 60000, 21000},
                    {kP, 40000, 21000},
                    {kP, 40000, 40000},
                    {kP, 0, 40000}}}},
                 2),
            Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000), SquareFigure(kPzbIslandHead, 90000, 40000, 20000)})};
  }

  // What OFFSET computes of the page with nothing kept.
  Bytes Fresh(DataPH* page, int inward) {
    PlaneOffsetMemo().Clear();
    return Taken(OFFSET(ctx, nullptr, page, inward));
  }

  uint64_t Hits() { return PlaneOffsetMemo().Counts().hits; }
};

TEST_F(OffsetMemoTest, AKeptCopyIsByteForByteTheComputedOne) {
  for (DataPH* page : Planes())
    for (int inward : {1, 0}) {
      const Bytes fresh = Fresh(page, inward);
      ASSERT_FALSE(fresh.empty());
      EXPECT_EQ(Taken(OFFSET(ctx, nullptr, page, inward)), fresh);  // computed and kept
      const uint64_t hits = Hits();
      DataPH* kept = OFFSET(ctx, nullptr, page, inward);
      EXPECT_EQ(Hits(), hits + 1);
      EXPECT_EQ(Taken(kept), fresh);
      // Each answer is a block of its own.
      DataPH* a = OFFSET(ctx, nullptr, page, inward);
      DataPH* b = OFFSET(ctx, nullptr, page, inward);
      EXPECT_NE(a, b);
      EXPECT_EQ(Taken(a), Taken(b));
    }
}

// Whatever the copy reads changed, the copy is made again.
TEST_F(OffsetMemoTest, AnEditedPageGetsItsOwnCopy) {
  struct Case {
    const char* what;
    // Edits the page, or gives another one with what it changes; the page
    // to ask for next.
    DataPH* (*edit)(OffsetMemoTest& t, DataPH* page);
  } cases[] = {
      {"a corner moved", [](OffsetMemoTest&, DataPH* page) { return Recs(page)[3].pt.x += 5000, page; }},
      {"the start value", [](OffsetMemoTest&, DataPH* page) { return Recs(page)[0].head.hatchAngle = 450, page; }},
      {"the pin word", [](OffsetMemoTest&, DataPH* page) { return Recs(page)[0].head.pinNo = 3, page; }},
      {"the plane line", [](OffsetMemoTest&, DataPH* page) { return Recs(page)[0].head.lineNo = 2, page; }},
      {"the line's width", [](OffsetMemoTest& t, DataPH* page) { return t.SetPlaneLineWidth(1, 3000), page; }},
      {"the level", [](OffsetMemoTest& t, DataPH*) { return t.Page(t.Square(), 1, 4); }},
      {"key 3", [](OffsetMemoTest& t, DataPH*) { return t.Page(t.Square(), 1, 3, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPlaneLineWidth(1, 2000);
    DataPH* page = Page(Square());
    const Bytes before = Taken(OFFSET(ctx, nullptr, page, 1));
    page = c.edit(*this, page);
    const uint64_t hits = Hits();
    const Bytes after = Taken(OFFSET(ctx, nullptr, page, 1));
    EXPECT_EQ(Hits(), hits);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Fresh(page, 1));
  }
}

// The offset never reads the heads' net, work and element words, which the
// check renumbers and the void sets as it stores a page: the copy stays.
TEST_F(OffsetMemoTest, RenumberedNetsKeepTheCopy) {
  DataPH* page = Page(Square());
  const Bytes before = Taken(OFFSET(ctx, nullptr, page, 1));
  for (int32_t i : {0, Recs(page)[0].head.n + 1}) {
    PzbHead& head = Recs(page)[i].head;
    ASSERT_TRUE(PzbIsHead(head.kind));
    head.phNet = 12;
    head.work = 1;
    head.elementNo = 99;
  }
  const uint64_t hits = Hits();
  EXPECT_EQ(Taken(OFFSET(ctx, nullptr, page, 1)), before);
  EXPECT_EQ(Hits(), hits + 1);
  EXPECT_EQ(Fresh(page, 1), before);
}

// The void proves each region's drawn pieces as it will store it; the page
// it stores then has its copy kept, the same as OFFSET computes.
TEST_F(OffsetMemoTest, ARegionTheVoidProvedHasItsCopyKept) {
  const std::vector<DataPH*> planes = Planes();
  for (size_t k = 0; k < planes.size(); ++k) {
    SCOPED_TRACE(k);
    DataPH* plane = planes[k];
    const bool clean = k + 1 < planes.size();  // the last is faulty
    const int32_t lineNo = Recs(plane)[0].head.lineNo, half = lineNo == 1 ? 1000 : 3000;
    NuriPtr r(PlanePageToNuriRegular(ctx, DAM_GetPageData(plane)));
    ASSERT_TRUE(r);
    PlaneOffsetMemo().Clear();
    bool drawn = false;
    NurisPtr pieces(PlaneStoredDrawnPieces(ctx, r.get(), 3, 7, lineNo, 450, half, &drawn));
    ASSERT_TRUE(pieces);
    // Stored as the void stores it: its net and element number set.
    NurisPtr one(NurisAppendNuriDup(nullptr, r.get()));
    PlanePageList* list = NurisToPlanePages(ctx, 3, 7, lineNo, 450, one.get(), 1);
    ASSERT_NE(list, nullptr);
    DataPH* stored = static_cast<DataPH*>(DAM_GetPageHeader(DAM_GetPage(DDM_GetDamHandle(ctx), (*list)[0].pageNo)));
    PlanePageListFree(list);
    Recs(stored)[0].head.phNet = 5;
    Recs(stored)[0].head.elementNo = 40;
    const uint64_t hits = Hits();
    const Bytes copy = Taken(OFFSET(ctx, nullptr, stored, 1));
    // A faulty plane is offset contour by contour: nothing is kept for it.
    EXPECT_EQ(drawn, true);
    EXPECT_EQ(Hits(), hits + (clean ? 1 : 0));
    EXPECT_EQ(copy, Fresh(stored, 1));
  }
}

// Keys of one bucket answer each for its own copy; the least recently used
// copies go first when the memo is full.
TEST_F(OffsetMemoTest, OneBucketForEveryKeyStillAnswersRight) {
  std::vector<DataPH*> planes = Planes();
  std::vector<std::string> keys;
  std::vector<Bytes> copies;
  size_t bytes = 0;
  for (DataPH* page : planes) {
    keys.push_back(OffsetMemoKey(page, 2000, true));
    copies.push_back(Fresh(page, 1));
    bytes += keys.back().size() + copies.back().size();
  }
  OffsetMemo memo(bytes, [](std::string_view) { return size_t{7}; });
  for (size_t i = 0; i < planes.size(); ++i) {
    DataPH* copy = OFFSET(ctx, nullptr, planes[i], 1);
    memo.Keep(keys[i], copy);
    MemFree(nullptr, copy, nullptr);
  }
  for (size_t i = planes.size(); i-- > 0;) EXPECT_EQ(Taken(memo.Find(keys[i])), copies[i]) << i;
  EXPECT_EQ(memo.Counts().entries, planes.size());
  EXPECT_EQ(memo.Counts().bytes, bytes);
  // The last plane's copy again under a new key: the least recently used
  // (the last plane's own, found first above) makes room.
  std::string other = OffsetMemoKey(planes.back(), 3000, true);
  DataPH* copy = OFFSET(ctx, nullptr, planes.back(), 1);
  memo.Keep(other, copy);
  MemFree(nullptr, copy, nullptr);
  EXPECT_EQ(memo.Find(keys.back()), nullptr);
  for (size_t i = 0; i + 1 < planes.size(); ++i) EXPECT_EQ(Taken(memo.Find(keys[i])), copies[i]) << i;
  EXPECT_EQ(Taken(memo.Find(other)), copies.back());
  memo.Clear();
  EXPECT_EQ(memo.Counts().bytes, 0u);
  EXPECT_EQ(memo.Find(keys[0]), nullptr);
}

TEST_F(OffsetMemoTest, ThreadsAskingAtOnceGetTheirOwnPlanesCopies) {
  std::vector<DataPH*> planes = Planes();
  std::vector<Bytes> want;
  for (DataPH* page : planes) want.push_back(Fresh(page, 1));
  PlaneOffsetMemo().Clear();
  const uint64_t hits = Hits();
  constexpr int kThreads = 8, kRounds = 20;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int n = 0; n < kRounds; ++n)
        for (size_t k = 0; k < planes.size(); ++k) {
          size_t i = (k + size_t(t)) % planes.size();
          if (Taken(OFFSET(ctx, nullptr, planes[i], 1)) != want[i]) ++wrong[size_t(t)];
        }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
  // Each thread computes a plane's copy at most once, before it is kept.
  EXPECT_GE(Hits() - hits, uint64_t{kThreads * (kRounds - 1)} * planes.size());
}

}  // namespace
