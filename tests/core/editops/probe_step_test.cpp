// A routing step's reading of the strings against the live walks: after
// random edits through the real edit paths and in place (points moved,
// strings deleted, marked, given fillet corners and tapers, pages grown,
// moved and deleted), the point probe, the via probes and the real-time
// check answer inside a step exactly as outside it, several probes on one
// reading. The audit of this test program (every scope of every test here)
// reports any string record written inside a step (probe_step_audit.h).
#include "core/editops/probe_step.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/base/geometry/corner.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/realtime_check.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_via.h"
#include "core/editops/sig_string_cut.h"
#include "core/editops/via_obj_check.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/string_record_walk_internal.h"
#include "tests/core/editops/probe_step_audit.h"
#include "tests/core/editops/rt_board_fixture.h"

namespace {

// The cuts tell the member client at once, as a caller without an edit does.
MemberSink members;

constexpr int32_t kMm = 100000;
constexpr uint16_t kPointMarked = 0x2;
constexpr uint32_t kStringMarked = 0x2;

// What a probe answered: its code and point, or the check's result and
// finding.
struct Answer {
  std::vector<int64_t> v;
  bool operator==(const Answer&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Answer& a) {
  for (int64_t x : a.v) o << x << ' ';
  return o;
}

struct ProbeStep : rt_board::BoardDesign {
  std::mt19937 rng{5};
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  // Points on a 0.5 mm grid of 4 x 4, so that strings, vias and pads meet.
  FmtXY GridPoint() { return {kMm / 2 * Pick(4), kMm / 2 * Pick(4)}; }
  int16_t Level() { return static_cast<int16_t>(1 + Pick(2)); }
  int32_t NetNo() { return 1 + Pick(5); }

  std::vector<std::pair<NetGrpData*, SigStringData*>> Strings() {
    std::vector<std::pair<NetGrpData*, SigStringData*>> out;
    ForEachNetString(ctx, [&](NetGrpData& g, SigStringData* s) { return out.push_back({&g, s}), false; });
    return out;
  }

  void AddRandomString() {
    std::vector<FmtXY> pts;
    for (int i = 0, n = 2 + Pick(3); i < n; ++i) pts.push_back(GridPoint());
    const int32_t net = NetNo();
    SigStringData* s = board.AddString(net, Level(), pts);
    if (s && Pick(4) == 0) board.AddTaper(net, s, 0, kTaperStsAtFirst, kMm / 4);
  }

  // One edit through a real path, or in place as commands do.
  void RandomEdit() {
    const auto strings = Strings();
    const int op = Pick(100);
    if (op < 35 || strings.empty()) return AddRandomString();
    const auto [grp, s] = strings[size_t(Pick(int(strings.size())))];
    SigPoint* p = SigStringPoint(s, Pick(StringUsedPoints(s)));
    if (op < 45) {
      for (int k = 0, n = 1 + Pick(30); k < n; ++k) board.AddVia(NetNo(), kMm / 2 * Pick(4), kMm / 2 * Pick(4));
    } else if (op < 52) {
      s->status ^= kSigStsDeleted;
    } else if (op < 59) {
      s->status ^= kStringMarked;
    } else if (op < 66) {
      p->marks ^= kPointMarked;
    } else if (op < 74) {
      const FmtXY g = GridPoint();
      p->x = g.x, p->y = g.y;
    } else if (op < 80) {
      if (int32_t n = StringUsedPoints(s); n >= 3) {
        SigPoint* mid = SigStringPoint(s, 1 + Pick(n - 2));
        mid->kind = kSigPointFillet;
        mid->value = kMm / 10;
      }
    } else if (op < 86) {
      s->level = Level();
    } else if (op < 92) {
      if (StringUsedPoints(s) >= 3) DDM_SigStringCutOut(ctx, members, grp, s, 0, 1, 1, 1, 1, grp->netNo, "N", "");
    } else if (op < 95) {
      rt_board::AddPart(board, kMm / 2 * Pick(4), kMm / 2 * Pick(4), NetNo(), kMm / 2);
    } else if (op < 99) {
      ASSERT_EQ(DDM_SigDataDelete_Lgnet(ctx, NetNo()), 1);
    } else {
      ASSERT_EQ(DDM_NetGroupInitial(ctx), 1);
    }
  }

  // Where a step's end is asked: a grid point, or a point where an answer
  // changes: a string's vertex, the tangent point of a fillet corner, a
  // vertex off by exactly half a pad along an axis (the edge of a via's pad).
  FmtXY QuestionPoint() {
    const auto strings = Strings();
    const int kind = Pick(4);
    if (kind == 0 || strings.empty()) return GridPoint();
    const SigStringData* s = strings[size_t(Pick(int(strings.size())))].second;
    const int32_t n = StringUsedPoints(s), i = Pick(n);
    const SigPoint* p = SigStringPoint(s, i);
    if (kind == 1) return {p->x, p->y};
    if (kind == 2) {
      const int32_t h = rt_board::kPadWidth / 2, dx[] = {h, -h, 0, 0}, dy[] = {0, 0, h, -h};
      const int d = Pick(4);
      return {p->x + dx[d], p->y + dy[d]};
    }
    for (int32_t k = 1; k + 1 < n; ++k) {
      const SigPoint *c = SigStringPoint(s, k), *a = SigStringPoint(s, k - 1), *b = SigStringPoint(s, k + 1);
      FmtXY centre{}, t[2]{};
      int side = 0;
      if (c->kind == kSigPointFillet &&
          calc_Fillet(c->x, c->y, a->x, a->y, b->x, b->y, c->value, &centre, &t[0], &t[1], &side, nullptr))
        return t[Pick(2)];
    }
    return {p->x, p->y};
  }

  // One step's questions: end probes with every option, both via probes at
  // the end, and the check of the segment and of a via at its end.
  std::vector<Answer> Questions(FmtXY a, FmtXY b, int16_t level, int32_t net) {
    std::vector<Answer> out;
    SigPlaceTmpItem line;
    DDM_SigPlace_MakeTmpLine(&line, ctx, 0, a.x, a.y, b.x, b.y, net, -1, level, 1);
    for (int ends : {kPntObjStart, kPntObjEnd, kPntObjStart | kPntObjEnd})
      for (int skipMarked : {0, 1})
        for (int allLevels : {0, 1}) {
          FmtXY at{-1, -1};
          const int code = DDM_SigPlace_PntObjCheck(ctx, &line, ends, skipMarked, allLevels, &at);
          out.push_back({{code, at.x, at.y}});
        }
    SigPlaceTmpItem via;
    int made = 0;
    DDM_SigPlace_MakeTmpVia(&via, ctx, 0, b.x, b.y, net, 0, level, 1, &made);
    out.push_back({{DDM_SigPlace_ViaObjCheck(ctx, &via), DDM_SigPlace_ViaObjCheck2(ctx, &via)}});
    for (const rt_board::Item& it : {rt_board::Item::Line(level, a.x, a.y, b.x, b.y, net),
                                     rt_board::Item::Via(b.x, b.y, net)}) {
      const int r = RealTimeDRC(nullptr, board.Param(), it.List(), level, net, ctx);
      if (r != 1) {  // the finding is that of the last check that found one
        out.push_back({{r}});
        continue;
      }
      const DrcCheckResult& e = *DDM_RT_GetErr();
      out.push_back({{r, e.errorClass, e.kindA, e.kindB, e.netA, e.netB, e.logicalNetA, e.logicalNetB,
                      reinterpret_cast<intptr_t>(e.source_a), reinterpret_cast<intptr_t>(e.source_b), e.level,
                      e.distance, e.ax, e.ay, e.bx, e.by, e.clearance}});
    }
    return out;
  }
};

// The steps of a command that holds a session, and the writers it must not
// miss: another thread or command writes through a context of its own.
struct ProbeSession : ProbeStep {
  ProbeStepSession session;
  template <typename Fn>
  void ThroughAnotherContext(Fn fn) {
    DDMContext* own = ctx;
    ctx = board.ctx = DDM_Open(store);
    fn();
    DDM_Close(ctx);
    ctx = board.ctx = own;
  }
  // One step of the holder: Begin, then the step's questions in a scope.
  std::vector<Answer> SessionStep(FmtXY a, FmtXY b, int16_t level, int32_t net) {
    session.Begin();
    const ProbeStepScope scope(ctx);
    return Questions(a, b, level, net);
  }
  // The holder's handler returns and is called again: its context closed,
  // the next one opened.
  void NextHandlerCall() {
    DDM_Close(ctx);
    ctx = board.ctx = DDM_Open(store);
    ASSERT_NE(ctx, nullptr);
  }
};

// Each change is made between two steps of the holder; the second step
// answers as the live walk does (the change shows in the answers) and did
// not use the first step's reading. Without a change it did.
TEST_F(ProbeSession, AChangeBetweenStepsIsSeenByTheNextStep) {
  const struct {
    const char* name;
    bool another;  // made through another context, else by the holder after End()
    FmtXY at;      // the end asked about, relative to the case's string
    void (*edit)(ProbeSession&, SigStringData*, FmtXY origin);
  } cases[] = {
      {"a string added", true, {2 * kMm, kMm},
       [](ProbeSession& t, SigStringData*, FmtXY o) {
         t.board.AddString(2, 1, {{o.x + 2 * kMm, o.y}, {o.x + 2 * kMm, o.y + kMm}});
       }},
      {"a string moved", true, {kMm, 0},
       [](ProbeSession&, SigStringData* s, FmtXY o) { SigStringPoint(s, 1)->y = o.y + kMm / 2; }},
      {"a string deleted", true, {kMm, 0},
       [](ProbeSession&, SigStringData* s, FmtXY) { s->status |= kSigStsDeleted; }},
      {"a status word changed", true, {kMm, 0},
       [](ProbeSession&, SigStringData* s, FmtXY) { s->status ^= kStringMarked; }},
      {"a level changed", true, {kMm, 0}, [](ProbeSession&, SigStringData* s, FmtXY) { s->level = 2; }},
      {"the holder's own edit after End", false, {kMm, 0},
       [](ProbeSession&, SigStringData* s, FmtXY o) { SigStringPoint(s, 1)->x = o.x + kMm / 2; }},
  };
  int32_t row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FmtXY o{0, 10 * kMm * ++row};
    session.End();  // the case's string is the holder's own write
    SigStringData* s = board.AddString(1, 1, {{o.x, o.y}, {o.x + kMm, o.y}});
    ASSERT_NE(s, nullptr);
    const FmtXY a{o.x - kMm, o.y}, b{o.x + c.at.x, o.y + c.at.y};
    const std::vector<Answer> before = SessionStep(a, b, 1, 1);
    if (c.another) {
      ThroughAnotherContext([&] { c.edit(*this, s, o); });
    } else {
      session.End();
      c.edit(*this, s, o);
    }
    // The live answers after the step: the real-time check opens contexts
    // of its own, which would drop a reading kept across them.
    const uint64_t kept = ProbeStepKeptUses();
    const std::vector<Answer> step = SessionStep(a, b, 1, 1);
    EXPECT_EQ(ProbeStepKeptUses(), kept);
    const std::vector<Answer> live = Questions(a, b, 1, 1);
    EXPECT_EQ(step, live);
    EXPECT_NE(live, before) << "the change shows in the answers";
  }
  SCOPED_TRACE("no change");
  const FmtXY a{-kMm, kMm * 10}, b{0, kMm * 10};
  SessionStep(a, b, 1, 1);
  const uint64_t kept = ProbeStepKeptUses();
  const std::vector<Answer> step = SessionStep(a, b, 1, 1);
  EXPECT_EQ(ProbeStepKeptUses(), kept + 1);
  EXPECT_EQ(step, Questions(a, b, 1, 1));
}

// Between two handler calls of the holder only its own context closes and
// the next opens: the reading is kept. Any other context opened or closed
// meanwhile, or open beside the holder's, drops it; so does a step that is
// not preceded by Begin.
TEST_F(ProbeSession, TheReadingIsKeptAcrossHandlerCallsOnlyWhenNothingElseOpened) {
  ASSERT_NE(board.AddString(1, 1, {{0, 0}, {kMm, 0}}), nullptr);
  const FmtXY a{-kMm, 0}, b{kMm, 0};
  const struct {
    const char* name;
    void (*between)(ProbeSession&);
    bool begin;
    uint64_t kept;
  } cases[] = {
      {"the next handler call", [](ProbeSession& t) { t.NextHandlerCall(); }, true, 1},
      {"the same handler call", [](ProbeSession&) {}, true, 1},
      {"another context opened and closed",
       [](ProbeSession& t) { DDM_Close(DDM_Open(t.store)); }, true, 0},
      {"a reader (the view's paint) opened and closed",
       [](ProbeSession& t) { DDM_Close(DDM_OpenReader(t.store)); }, true, 1},
      {"a reader between handler calls",
       [](ProbeSession& t) {
         DDM_Close(t.ctx);
         DDM_Close(DDM_OpenReader(t.store));
         t.ctx = t.board.ctx = DDM_Open(t.store);
       },
       true, 1},
      {"another handler call's context between",
       [](ProbeSession& t) {
         DDM_Close(t.ctx);
         DDM_Close(DDM_Open(t.store));
         t.ctx = t.board.ctx = DDM_Open(t.store);
       },
       true, 0},
      {"a step without Begin", [](ProbeSession&) {}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionStep(a, b, 1, 1);
    c.between(*this);
    const uint64_t kept = ProbeStepKeptUses();
    if (c.begin) session.Begin();
    std::vector<Answer> step;
    {
      const ProbeStepScope scope(ctx);
      step = Questions(a, b, 1, 1);
    }
    EXPECT_EQ(ProbeStepKeptUses(), kept + c.kept);
    EXPECT_EQ(step, Questions(a, b, 1, 1));
  }
  SCOPED_TRACE("a context open beside the holder's");
  SessionStep(a, b, 1, 1);
  DDMContext* other = DDM_Open(store);
  const uint64_t kept = ProbeStepKeptUses();
  SessionStep(a, b, 1, 1);
  SessionStep(a, b, 1, 1);
  EXPECT_EQ(ProbeStepKeptUses(), kept);
  DDM_Close(other);
}

// A reading primed at the end of one handler call (after its writes) is
// the one the next call's step takes; the priming is no step's use, and a
// change made after it through another context still drops it.
TEST_F(ProbeSession, APrimedReadingIsTakenByTheNextStepUnlessAnotherWriterCameBetween) {
  SigStringData* s = board.AddString(1, 1, {{0, 0}, {kMm, 0}});
  ASSERT_NE(s, nullptr);
  const FmtXY a{-kMm, 0}, b{kMm, 0};
  uint64_t kept = ProbeStepKeptUses();
  session.Prime(ctx);
  EXPECT_EQ(ProbeStepKeptUses(), kept);
  NextHandlerCall();
  std::vector<Answer> step = SessionStep(a, b, 1, 1);
  EXPECT_EQ(ProbeStepKeptUses(), kept + 1);
  EXPECT_EQ(step, Questions(a, b, 1, 1));

  session.Prime(ctx);
  ThroughAnotherContext([&] { SigStringPoint(s, 1)->x = kMm / 2; });
  kept = ProbeStepKeptUses();
  step = SessionStep(a, {kMm / 2, 0}, 1, 1);
  EXPECT_EQ(ProbeStepKeptUses(), kept);
  EXPECT_EQ(step, Questions(a, {kMm / 2, 0}, 1, 1));
}

// A reader open beside the holder's context, as the view paints while the
// command waits for the next click, keeps the reading.
TEST_F(ProbeSession, AReaderOpenBesideTheHoldersContextKeepsTheReading) {
  ASSERT_NE(board.AddString(1, 1, {{0, 0}, {kMm, 0}}), nullptr);
  const FmtXY a{-kMm, 0}, b{kMm, 0};
  SessionStep(a, b, 1, 1);
  DDMContext* paint = DDM_OpenReader(store);
  ASSERT_NE(paint, nullptr);
  const uint64_t kept = ProbeStepKeptUses();
  const std::vector<Answer> step = SessionStep(a, b, 1, 1);
  EXPECT_EQ(ProbeStepKeptUses(), kept + 1);
  DDM_Close(paint);
  EXPECT_EQ(step, Questions(a, b, 1, 1));
}

// A seeded run of a holder's steps, two at a time (the second on the first
// one's kept reading, in the same handler call or the next), between random
// edits made through other contexts or by the holder after End: every step
// answers as the live walk, and the kept readings were used.
TEST_F(ProbeSession, OverASeededRunOfStepsTheKeptReadingAnswersAsTheLiveWalk) {
  const uint64_t keptBefore = ProbeStepKeptUses();
  for (unsigned seed : {7u, 19u, 41u}) {
    rng.seed(seed);
    for (int round = 0; round < 100; ++round) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
      if (Pick(2) == 0) {
        ThroughAnotherContext([&] { ASSERT_NO_FATAL_FAILURE(RandomEdit()); });
      } else {
        session.End();
        ASSERT_NO_FATAL_FAILURE(RandomEdit());
      }
      struct Asked {
        FmtXY a, b;
        int16_t level;
        int32_t net;
        std::vector<Answer> step;
      } asked[2];
      for (int k = 0; k < 2; ++k) {
        if (k == 1 && Pick(2) == 0) {
          ASSERT_NO_FATAL_FAILURE(NextHandlerCall());
        }
        Asked& q = asked[k];
        q.a = QuestionPoint(), q.b = QuestionPoint(), q.level = Level(), q.net = NetNo();
        q.step = SessionStep(q.a, q.b, q.level, q.net);
      }
      // The live answers after both steps: the real-time check opens
      // contexts of its own, which would drop the kept reading.
      for (const Asked& q : asked)
        ASSERT_EQ(q.step, Questions(q.a, q.b, q.level, q.net))
            << q.a.x << "," << q.a.y << " - " << q.b.x << "," << q.b.y << " level " << q.level;
    }
  }
  EXPECT_GE(ProbeStepKeptUses(), keptBefore + 300) << "every second step used the first one's reading";
}

TEST_F(ProbeStep, AfterRandomEditsTheProbesAndTheCheckAnswerInsideAStepAsOutside) {
  for (unsigned seed : {5u, 13u, 29u}) {
    rng.seed(seed);
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
      ASSERT_NO_FATAL_FAILURE(RandomEdit());
      const FmtXY a = QuestionPoint(), b = QuestionPoint();
      const int16_t level = Level();
      const int32_t net = NetNo();
      const std::vector<Answer> live = Questions(a, b, level, net);
      std::vector<Answer> read;
      {
        const ProbeStepScope scope(ctx);
        read = Questions(a, b, level, net);
      }
      ASSERT_EQ(read, live) << a.x << "," << a.y << " - " << b.x << "," << b.y << " level " << level;
    }
  }
}

// A page moved inside a step (re-sized with its records): the reading is
// made again, so the probe reads the string where it now is.
TEST_F(ProbeStep, APageMovedInsideAStepIsReadAgain) {
  SigStringData* s = board.AddString(1, 1, {{0, 0}, {kMm, 0}});
  ASSERT_NE(s, nullptr);
  SigPlaceTmpItem it;
  DDM_SigPlace_MakeTmpLine(&it, ctx, 0, -kMm, 0, kMm, 0, 1, -1, 1, 1);
  const ProbeStepScope scope(ctx);
  FmtXY at{};
  ASSERT_EQ(DDM_SigPlace_PntObjCheck(ctx, &it, kPntObjEnd, 0, 0, &at), kPntObjLine);
  void* data = nullptr;
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* p, uint32_t code) {
    return code == kPageCodeSigString && (data = p) != nullptr;
  });
  ASSERT_NE(data, nullptr);
  const uint32_t bytes = DAM_GetPageSize(ctx->dam, data) - kDataPHBytes;
  ASSERT_NE(DAM_ReSizePage(ctx->dam, data, bytes + 4096, nullptr), nullptr);
  at = {};
  EXPECT_EQ(DDM_SigPlace_PntObjCheck(ctx, &it, kPntObjEnd, 0, 0, &at), kPntObjLine);
  EXPECT_EQ(at.x, kMm);
}

// The audit: a string record written inside a step is reported at the
// step's end, whatever part of it changed; a step that writes none is not.
TEST_F(ProbeStep, TheAuditReportsAStringWrittenInsideAStep) {
  SigStringData* s = board.AddString(1, 1, {{0, 0}, {kMm, 0}});
  ASSERT_NE(s, nullptr);
  static std::vector<std::string> reported;
  ProbeStepSetAudit([](const char* what) { reported.push_back(what); });
  const struct {
    const char* name;
    void (*write)(SigStringData*);
    size_t reports;
  } cases[] = {
      {"nothing", [](SigStringData*) {}, 0},
      {"a point moved", [](SigStringData* r) { SigStringPoint(r, 1)->x += 1; }, 1},
      {"the status", [](SigStringData* r) { r->status ^= kSigStsDeleted; }, 1},
      {"a point mark", [](SigStringData* r) { SigStringPoint(r, 0)->marks ^= kPointMarked; }, 1},
      {"the level", [](SigStringData* r) { r->level = 2; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reported.clear();
    {
      const ProbeStepScope scope(ctx);
      c.write(s);
    }
    EXPECT_EQ(reported.size(), c.reports);
  }
  ProbeStepSetAudit(&probe_step_audit::Failure);
}

}  // namespace
