/*
 * Draws whole maps into a recording context and checks which levels appear, in which colour, and
 * what the return value says. A test stores figure, plane or string data on levels, lists levels
 * with their palette indexes in the window map page, calls DDM_MapDraw and searches the recorded
 * calls for exact text such as "LineTo 50 0". Lines are given different end points so that each
 * can be told apart in the recording.
 */
#include "core/display/map_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

#include "core/db/pages/window_map_page.h"
#include "core/db/store/db_lock.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "tests/core/display/redraw_fixture.h"
#include "tests/core/nets/net_fixture.h"

namespace {

// A window map listing the given (level, palette index) pairs.
struct MapDraw : tolva::test::RedrawFixture {
  void SetUp() override {
    RedrawFixture::SetUp();
    // Line row 5 is the one the strings of the last test name in lineNo.
    LineRow(5)->width = 0;
  }
  void Levels(std::initializer_list<std::pair<int16_t, int16_t>> entries) {
    WindowMapPage* page = DDM_Open_WindowMap(ctx);
    if (!page) page = DDM_Create_WindowMap(nullptr, ctx);
    ASSERT_NE(page, nullptr);
    // Each entry takes four bytes, the level and then the palette index as 16-bit numbers. The 32
    // cleared bytes hold eight entries, so a longer list would run past them.
    char* base = reinterpret_cast<char*>(page) + offsetof(WindowMapPage, setting);
    std::memset(base, 0, 32);
    int k = 0;
    for (auto [level, colour] : entries) {
      const int16_t e[2] = {level, colour};
      std::memcpy(base + 4 * k++, e, sizeof e);
    }
  }
  bool Drew(const std::string& call) const {
    return std::find(dc.Calls().begin(), dc.Calls().end(), call) != dc.Calls().end();
  }
  // Takes the pen colour of the first matching call. A call that was never made gives 0, which
  // also fails a comparison with an expected colour.
  uint32_t ColourOf(const std::string& call) const {
    for (const auto& e : dc.Entries())
      if (e.call == call) return e.pen.color;
    return 0;
  }
};

TEST_F(MapDraw, NeedsTheWindowMapPage) {
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  EXPECT_EQ(DDM_MapDraw(ctx, ctx, &sc), 0);
  EXPECT_TRUE(dc.Calls().empty());
  Levels({{1, 5}});
  EXPECT_EQ(DDM_MapDraw(ctx, ctx, &sc), 1);
  EXPECT_TRUE(Drew("LineTo 50 0"));
}

// While another thread holds the database lock nothing is drawn, and the
// answer says so rather than "drawn".
TEST_F(MapDraw, ABusyLockDrawsNothingAndSaysSo) {
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  Levels({{1, 5}});
  // "held" tells the test that the lock is taken, and "done" lets the holder leave its guard. The
  // checks in between are EXPECTs, so the test goes on to the join even if one fails; destroying a
  // thread that is still joinable ends the program.
  std::promise<void> held, done;
  std::thread holder([&] {
    DDM_LockGuard g;
    held.set_value();
    done.get_future().wait();
  });
  held.get_future().wait();
  EXPECT_EQ(DDM_MapDraw(ctx, ctx, &sc), kMapDrawBusy);
  EXPECT_TRUE(dc.Calls().empty());
  done.set_value();
  holder.join();
  EXPECT_EQ(DDM_MapDraw(ctx, ctx, &sc), 1);
  EXPECT_TRUE(Drew("LineTo 50 0"));
}

TEST_F(MapDraw, OnlyMapLevelsAndLevelZeroPages) {
  QNFigRec other = Line(-40, 40);
  other.u.ends.y1 = other.u.ends.y2 = 10;
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  LevelData(0, kDamFigLines, 0x24010, std::vector<QNFigRec>{other}, 0);
  // Level 1 is not listed, so its line must be missing. The line on level 0 is not listed either
  // but is still drawn, at y = 10.
  Levels({{7, 5}});
  DDM_MapDraw(ctx, ctx, &sc);
  EXPECT_FALSE(Drew("LineTo 50 0"));
  EXPECT_TRUE(Drew("LineTo 40 10"));
}

TEST_F(MapDraw, ALevelListedTwiceTakesItsFirstColour) {
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  Levels({{1, 5}, {1, 9}});
  DDM_MapDraw(ctx, ctx, &sc);
  // The palette index sits in the low part of the value: 0x1000000 + 5 is entry 5, the first of
  // the two listed.
  EXPECT_EQ(ColourOf("LineTo 50 0"), 0x1000005u);
}

TEST_F(MapDraw, DeletedPlanePagesAreLeftOut) {
  Levels({{1, 5}});
  std::vector<PzbRec> recs(6);
  recs[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
  const FmtXY pts[5] = {{-20, -20}, {-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
  for (int i = 0; i < 5; ++i) {
    recs[1 + i].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
    recs[1 + i].pt.x = pts[i].x;
    recs[1 + i].pt.y = pts[i].y;
  }
  DataPH* plane = LevelData(1, kDamPlanes, 0x44030, recs, 1);
  plane->area[0] = plane->area[1] = -20;
  plane->area[2] = plane->area[3] = 20;
  DDM_MapDraw(ctx, ctx, &sc);
  const size_t drawn = dc.Calls().size();
  EXPECT_GT(drawn, 0u);
  dc.Clear();
  // The flag is set on the stored page itself. Other calls may remain in the second drawing, so
  // the test asks for fewer calls and for none that could draw the plane.
  plane->status |= kPlanePageDeleted;
  DDM_MapDraw(ctx, ctx, &sc);
  EXPECT_LT(dc.Calls().size(), drawn);
  EXPECT_EQ(Count("Polygon") + Count("LineTo") + Count("FillPath"), 0);
}

TEST_F(MapDraw, EachStringOnceInItsOwnLevelsColour) {
  Levels({{1, 5}, {2, 9}});
  // Net 7 is added first, since the strings are registered under its number.
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 7, "N7", "", 4));
  // Strings of one net on levels 1, 2 and 4 (not on the map), at y = 10 l.
  for (int16_t level : {1, 2, 4}) {
    tolva::test::StringBuf s(2);
    s.Add(kSigPointFirst, -50, 10 * level).Add(kSigPointLine, 50, 10 * level);
    s.head()->level = level;
    s.head()->lineNo = 5;
    DAMPageNo page{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "N7", "", &page), 0);
  }
  ASSERT_EQ(DDM_MapDraw(ctx, ctx, &sc), 1);
  auto times = [&](const std::string& call) { return std::count(dc.Calls().begin(), dc.Calls().end(), call); };
  EXPECT_EQ(times("LineTo 50 10"), 1);
  EXPECT_EQ(times("LineTo 50 20"), 1);
  EXPECT_EQ(times("LineTo 50 40"), 0);
  EXPECT_EQ(ColourOf("LineTo 50 10"), 0x1000005u);
  EXPECT_EQ(ColourOf("LineTo 50 20"), 0x1000009u);
}

}  // namespace
