// The real-time check after every kind of write to the strings: the check
// keeps what it gathered between calls (its storage, and within a routing
// session the step's reading), so each write must show in the next check: a
// clearance hit appears or goes. Outside a step the writes come through the
// caller's own open context with no other context opened between (as the
// level change and the parallel move write a string in place and check the
// next segment); inside a routing command's session the holder writes after
// ending it, and another member's change arrives through the apply path's
// own context.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/editops/probe_step.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/realtime_check.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_status.h"
#include "tests/core/concurrent/apply/apply_fixture.h"
#include "tests/core/editops/rt_board_fixture.h"

namespace {

using rt_board::Item;

constexpr int32_t kMm = 100000;

// A string moved by (dx, dy) in place, its rectangle brought up to date as
// the movers do.
void MoveString(DDMContext* ctx, SigStringData* s, int32_t dx, int32_t dy) {
  for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i) {
    SigStringPoint(s, i)->x += dx;
    SigStringPoint(s, i)->y += dy;
  }
  MinMaxRect r;
  DDM_GetStringMinMax(&r, ctx, s);
  s->minx = r.minx, s->miny = r.miny, s->maxx = r.maxx, s->maxy = r.maxy;
}

struct RealTimeWrites : rt_board::BoardDesign {
  // A segment of net 1 on level 1 along row y from x = 0 to x = 2 mm.
  static Item Segment(int32_t y) { return Item::Line(1, 0, y, 2 * kMm, y, 1); }
  // Net 2 across the row at x (1 mm: over the segment; 6 mm: clear of it).
  SigStringData* Across(int32_t x, int32_t y, int16_t level = 1) {
    return board.AddString(2, level, {{x, y - kMm}, {x, y + kMm}});
  }
  int Check(int32_t y) { return RealTimeDRC(nullptr, board.Param(), Segment(y).List(), 1, 1, ctx); }

  // Each case: a string of net 2 made, the check, the write, the check again.
  struct Case {
    const char* name;
    int32_t x;      // where the case's string crosses the row
    int16_t level;  // its level
    int before, after;
    void (*write)(RealTimeWrites& t, SigStringData*& s, int32_t y);
  };
  static std::vector<Case> Cases() {
    return {
        {"a string added", 6 * kMm, 1, 0, 1,
         [](RealTimeWrites& t, SigStringData*&, int32_t y) { ASSERT_NE(t.Across(kMm, y), nullptr); }},
        {"a string moved onto the segment", 6 * kMm, 1, 0, 1,
         [](RealTimeWrites& t, SigStringData*& s, int32_t) { MoveString(t.ctx, s, -5 * kMm, 0); }},
        {"a string moved off the segment", kMm, 1, 1, 0,
         [](RealTimeWrites& t, SigStringData*& s, int32_t) { MoveString(t.ctx, s, 5 * kMm, 0); }},
        {"a string deleted", kMm, 1, 1, 0,
         [](RealTimeWrites&, SigStringData*& s, int32_t) { s->status |= kSigStsDeleted; }},
        {"a string brought to the segment's level", kMm, 2, 0, 1,
         [](RealTimeWrites&, SigStringData*& s, int32_t) { s->level = 1; }},
        {"a string taken to another level", kMm, 1, 1, 0,
         [](RealTimeWrites&, SigStringData*& s, int32_t) { s->level = 2; }},
        {"a move off the segment taken back", kMm, 1, 1, 1,
         [](RealTimeWrites& t, SigStringData*& s, int32_t y) {
           // The image from before the move given back, as a take back does;
           // the check in between saw the move.
           const std::vector<char> image(reinterpret_cast<char*>(s), reinterpret_cast<char*>(s) + s->length);
           MoveString(t.ctx, s, 5 * kMm, 0);
           EXPECT_EQ(t.Check(y), 0) << "after the move";
           std::memcpy(s, image.data(), image.size());
         }},
        {"a deletion taken back", kMm, 1, 1, 1,
         [](RealTimeWrites& t, SigStringData*& s, int32_t y) {
           s->status |= kSigStsDeleted;
           EXPECT_EQ(t.Check(y), 0) << "after the deletion";
           s->status &= ~kSigStsDeleted;
         }},
    };
  }
};

TEST_F(RealTimeWrites, OutsideAStepTheNextCheckSeesEachWriteThroughTheCallersContext) {
  int32_t row = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int32_t y = 10 * kMm * ++row;
    SigStringData* s = Across(c.x, y, c.level);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Check(y), c.before);
    ASSERT_EQ(Check(y), c.before) << "a second check before the write";
    c.write(*this, s, y);
    EXPECT_EQ(Check(y), c.after);
  }
}

// The holder's steps each run the check on the session's reading; the
// holder writes after ending the session, as a routing command commits.
TEST_F(RealTimeWrites, InARoutingSessionTheNextStepSeesTheHoldersWriteAfterEnd) {
  ProbeStepSession session;
  const auto step = [&](int32_t y) {
    session.Begin();
    const ProbeStepScope scope(ctx);
    return Check(y);
  };
  int32_t row = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int32_t y = 10 * kMm * ++row;
    session.End();  // the case's string is the holder's own write
    SigStringData* s = Across(c.x, y, c.level);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(step(y), c.before);
    const uint64_t kept = ProbeStepKeptUses();
    ASSERT_EQ(step(y), c.before);
    ASSERT_EQ(ProbeStepKeptUses(), kept + 1) << "the second step used the kept reading";
    session.End();
    c.write(*this, s, y);
    EXPECT_EQ(step(y), c.after);
  }
  session.End();
}

// Another member's change arrives through the apply path, which writes
// through a context of its own.
struct RealTimeApply : apply_test::ApplyFixture {
  rt_board::Board board{};
  void SetUp() override {
    ApplyFixture::SetUp();
    DDM_Initialize(ctx, nullptr);
    board.ctx = ctx;
    board.Build();
  }
  int Check() { return RealTimeDRC(nullptr, board.Param(), Item::Line(1, 0, 0, 2 * kMm, 0, 1).List(), 1, 1, ctx); }
};

TEST_F(RealTimeApply, AMembersDeletionShowsInTheNextCheckInAndOutsideASession) {
  constexpr uint32_t kStringCode = 0xA5030;
  constexpr int kDelete = 2;
  const struct {
    const char* name;
    bool session;
  } cases[] = {{"outside a step", false}, {"in a routing session", true}};
  int32_t element = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SigStringData* s = board.AddString(2, 1, {{kMm, -kMm}, {kMm, kMm}});
    ASSERT_NE(s, nullptr);
    s->elementNo = ++element;
    ProbeStepSession session;
    const auto check = [&] {
      if (!c.session) return Check();
      session.Begin();
      const ProbeStepScope scope(ctx);
      return Check();
    };
    ASSERT_EQ(check(), 1);
    ASSERT_EQ(check(), 1);
    Apply(apply_test::Update(kDelete, kStringCode, 0, 1, {element}));
    ASSERT_NE(s->status & kSigStsDeleted, 0u) << "the member's deletion was applied";
    EXPECT_EQ(check(), 0);
  }
}

}  // namespace
