// The routing helpers: the error texts and the real-time message byte for
// byte, the two strips as drawn, the rubber bands, the auto-lock direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/view/view_port_recording.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "editor/common/sig_rubbers.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/main_state.h"
#include "platform/dc_recording.h"
#include "platform/sjis.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/ui_standin.h"

namespace {

// The expected texts are written in UTF-8 here while the helpers write Shift-JIS, so they are
// converted before the bytes are compared.
std::string Sjis(const char* utf8) { return plat::ToSjis(utf8); }

// Only the -61 row differs between the two functions; the other codes give the same text in both,
// or none.
TEST(SigRouteErrorText, EachCodeHasItsTextAndThePlacementTableLacksTheFarEndRow) {
  const struct {
    int code;
    const char* route;
    const char* place;
  } cases[] = {
      {-61, "ラインが導通しなくなります。", ""},
      {-41, "ラインが導通しなくなります。", "ラインが導通しなくなります。"},
      {-31, "最小値より短くなってしまいます。", "最小値より短くなってしまいます。"},
      {-23, "フラッシュの設定がないので接続できません。", "フラッシュの設定がないので接続できません。"},
      {-22, "ホールの設定が間違っています。", "ホールの設定が間違っています。"},
      {-21, "ＶＩＡ表に追加できません。", "ＶＩＡ表に追加できません。"},
      {-17, "ネット番号が違います。", "ネット番号が違います。"},
      {-13, "ネット番号が違います。", "ネット番号が違います。"},
      {-5, "ネット番号が違います。", "ネット番号が違います。"},
      {-1, "ネット番号が違います。", "ネット番号が違います。"},
      {-12, "VIAﾚｲﾔｰ  でネット番号の違うランドが接続", "VIAﾚｲﾔｰ  でネット番号の違うランドが接続"},
      {-18, "", ""},
      {-6, "", ""},
      {0, "", ""},
  };
  for (const auto& c : cases) {
    // The buffers start uninitialised, so a code without a text must still write an empty string
    // and not just return.
    char route[256], place[256];
    SigRouteErrorText(nullptr, c.code, route);
    SigPlaceErrText(nullptr, c.code, place);
    EXPECT_EQ(route, Sjis(c.route)) << c.code;
    EXPECT_EQ(place, Sjis(c.place)) << c.code;
  }
}

// A net of 0 reads as broken and -1 as unconnected in the texts. Distances count 100000 to the
// millimetre, so the clearance of 20000 prints as 0.20000mm, and a distance of -1 means not
// measured.
RtDrcMessage Finding(int kindA, int netA, int kindB, int netB, int error, int distance = -1) {
  RtDrcMessage m{};
  m.a = {0, kindA, netA, 0};
  m.b = {0, kindB, netB, 0};
  m.errorKind = error;
  m.distance = distance;
  m.clearance = 20000;
  return m;
}

TEST(SigFormatRtDrcMessage, ThePiecesComeByteForByte) {
  // Kind 8 reads as a signal line with its net state when it comes first, but as a figure line
  // when it comes second. An unknown pair of kinds leaves the first text empty while the second is
  // still filled, and an unknown error prints its number padded to five places.
  const struct {
    RtDrcMessage m;
    const char* what;
    const char* how;
  } cases[] = {
      {Finding(3, 0, 3, 0, 1, 12345), "塗り込みと塗り込みが ", "で接触0.12345mm(<0.20000mm)"},
      {Finding(8, -1, 9, 0, 1), "信号未結線のラインと図形のＶＩＡが ", "で接触"},  // not measured
      {Finding(4, 0, 6, -1, 2, 0), "信号断線のピンのラインと信号未結線のピンの塗り込みが ", "で穴と接触"},
      {Finding(5, 0, 5, 0, 3), "信号断線のピンと信号断線のピンが ", "でクロス"},
      {Finding(7, 0, 11, 0, 5), "", "でＴ分岐"},
      {Finding(9, 0, 8, -1, 6), "図形のＶＩＡと図形ラインが ", "で重複している"},
      {Finding(8, 0, 8, -1, 7), "信号断線のラインと図形ラインが ", "で誤接続 ﾈｯﾄ 断線 - 未結線"},
      {Finding(8, 0, 8, 0, 42), "信号断線のラインと図形ラインが ", "未定義エラー（   42)"},
  };
  for (const auto& c : cases) {
    char what[2000], how[2000], level[256];
    EXPECT_STREQ(SigFormatRtDrcMessage(nullptr, c.m, what, how, level), what);
    EXPECT_EQ(what, Sjis(c.what));
    EXPECT_EQ(how, Sjis(c.how));
    EXPECT_STREQ(level, "") << "no level";
  }
  // A pin of a test terminal (second byte of its flag word 3, no net).
  RtDrcMessage t = Finding(8, 0, 5, -1, 7);
  t.b.flags = 0x300;
  char what[2000], how[2000], level[256];
  SigFormatRtDrcMessage(nullptr, t, what, how, level);
  EXPECT_EQ(what, Sjis("信号断線のラインと信号未結線のピン（テスト端子）と"));
  // Error 7 reads as a wrong connection in the table above; with a test terminal on one side it
  // becomes a plain connection, and the first text ends differently too.
  EXPECT_EQ(how, Sjis("で接続 ﾈｯﾄ 断線 - 未結線"));
}

// The strips drawn on the view's port while a test stands in for the UI.
struct Strips : tables2_test::DesignTables {
  std::unique_ptr<tolva::test::UiStandIn> ui;
  RecordingViewPort port;
  plat::RecordingDc dc;
  void SetUp() override {
    DesignTables::SetUp();
    ui = std::make_unique<tolva::test::UiStandIn>();
    port.SetDc(&dc);
    VPT_Register(ui->ViewWindow(), &port);
  }
  void TearDown() override {
    // The port is taken out while the window still exists; otherwise the registration would point
    // at a member that dies with the fixture.
    VPT_Register(ui->ViewWindow(), nullptr);
    ui.reset();
    DesignTables::TearDown();
  }
};

TEST_F(Strips, TheMessageStripShowsItsTextAndAClearOnlyInvalidates) {
  SigShowMessageStrip(0, Sjis("配線レベルの指定がありません").c_str());
  // The text goes in as Shift-JIS and the recording gives it back as UTF-8.
  EXPECT_EQ(dc.Calls(), (std::vector<std::string>{"SetBkColor 0x00dcdcf0", "TextOut 0 0 \"配線レベルの指定がありません\""}));
  ASSERT_EQ(port.Invalidations().size(), 1u);
  EXPECT_EQ(*port.Invalidations()[0].rect, (plat::Rect{0, 0, 800, 20}));
  SigShowMessageStrip(1, nullptr);
  EXPECT_EQ(dc.Calls().size(), 2u) << "nothing drawn";
  // The counts run on from the first call: the two drawing calls are still those of the message,
  // and the clear adds one invalidation.
  EXPECT_EQ(port.Invalidations().size(), 2u);
}

TEST_F(Strips, TheClearanceMessageIsClearedWithoutAPendingFinding) {
  MakeLevels(2);
  TablesUp();
  // The finding is kept outside the fixture, so it is cleared first to make the result independent
  // of earlier tests.
  SigClearRtDrcError();
  EXPECT_EQ(SigShowRtDrcMessage(), 1);
  EXPECT_TRUE(dc.Calls().empty());
  ASSERT_EQ(port.Invalidations().size(), 1u);
  // This strip is 30 high, against 20 for the message strip.
  EXPECT_EQ(*port.Invalidations()[0].rect, (plat::Rect{0, 0, 800, 30}));
}

TEST(SigRubbers, ThePolylineGrowsAndShrinksButKeepsItsFirstVertex) {
  RubberList* l = SigPolylineRubberAdd(nullptr, nullptr, 10, 20);
  ASSERT_NE(l, nullptr);
  l = SigPolylineRubberAdd(nullptr, l, 30, 40);
  l = SigPolylineRubberAdd(nullptr, l, 50, 60);
  // Three vertices and the closing 402 step, which stays last as the list grows.
  ASSERT_EQ(l->stepCount, 4);
  const RubberStep* s = RubberListSteps(l);
  const std::vector<std::array<int32_t, 3>> want{{273, 10, 20}, {274, 30, 40}, {274, 50, 60}, {402, 0, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((std::array<int32_t, 3>{s[i].kind, s[i].x, s[i].y}), want[size_t(i)]) << i;
  l = SigPolylineRubberBack(l);
  l = SigPolylineRubberBack(l);
  ASSERT_EQ(l->stepCount, 2);
  EXPECT_EQ(RubberListSteps(l)[1].kind, 402);
  // A null result here means refused, not freed: the list is unchanged and still belongs to the
  // caller. The result is therefore not assigned to l, which is freed below.
  EXPECT_EQ(SigPolylineRubberBack(l), nullptr) << "the first vertex stays";
  EXPECT_EQ(l->stepCount, 2);
  RubberListFree(nullptr, l, "");
}

struct RouteRubbers : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(2);
    TablesUp();
  }
};

TEST_F(RouteRubbers, TheRoutingBandIsThinWithTheClearanceDisplayOffAndWideWithIt) {
  RubberList* l = SigMakeupRubber(ctx, nullptr, 0, 0.5, 700, 800);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->halfWidth, 0);
  ASSERT_EQ(l->stepCount, 2);
  // The 402 step comes first in this band, whereas the polyline band keeps it last.
  EXPECT_EQ(RubberListSteps(l)[0].kind, 402);
  EXPECT_EQ(RubberListSteps(l)[1].kind, 274);
  EXPECT_EQ(RubberListSteps(l)[1].x, 700);
  l = SigMakeupRubber(ctx, l, 1, 0.5, 700, 800);  // the old band freed
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->halfWidth, SigRubberHalfWidth(ctx, 0, 1, 0.5));
  // 50000 is the 0.5 passed in at 100000 units to the millimetre, so the half width covers at
  // least the clearance.
  EXPECT_GE(l->halfWidth, 50000);
  RubberListFree(nullptr, l, "");
  RubberList* c = SigMakeCAddRubber(ctx, nullptr, 0, 0.0, 0, 1, 2, 3, 4);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(RubberListSteps(c)[0].kind, 273);
  EXPECT_EQ(RubberListSteps(c)[2].kind, 274);
  c = SigMakeCAddRubber(ctx, c, 1, 0.1, 0, 1, 2, 3, 4);
  // With the display on, the plain kinds 273 and 274 give way to 275 and 276, and the step between
  // them carries the half width as its radius.
  EXPECT_EQ(RubberListSteps(c)[0].kind, 275);
  EXPECT_EQ(RubberListSteps(c)[1].kind, 404);
  EXPECT_EQ(RubberListSteps(c)[2].kind, 276);
  EXPECT_EQ(RubberListSteps(c)[1].radius, c->halfWidth);
  RubberListFree(nullptr, c, "");
}

TEST_F(RouteRubbers, TheAutoLockTurnsOnlyUnderTheCommandsLock) {
  MainWndState st{};
  EnvironTable* env = tolva::test::NewEnvTable(ctx);
  ASSERT_NE(env, nullptr);
  ENV_SetLock(env, 2);
  // The return value is the new lock, or 0 when nothing was turned. A zeroed state has lockContext
  // 0, so the lock of 2 stays.
  EXPECT_EQ(SigToggleAutoLock(&st), 0) << "outside the command's lock";
  EXPECT_EQ(ENV_GetLock(env), 2);
  st.lockContext = 1;
  EXPECT_EQ(SigToggleAutoLock(&st), 3);
  EXPECT_EQ(SigToggleAutoLock(&st), 2);
  ENV_SetLock(env, 1);
  // Locks 2 and 3 swap with each other, while a lock of 1 goes to 2.
  EXPECT_EQ(SigToggleAutoLock(&st), 2);
}

}  // namespace
