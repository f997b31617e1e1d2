// The check's run log: phase lines in the report and in the progress window,
// the header lines of the pair and continuity checks with their cuts, the
// progress text, and the messages the window receives.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_state.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Keeps the calls in the order they arrive, so a test can check both what was sent and its
// sequence. It never asks to cancel.
struct RecordingPort : ProgressPort {
  struct Call {
    std::string what;  // "text", "pos" or "detail"
    std::string text;
    // For "pos" these hold done and total, for "detail" the two raw parameters; a "text" call
    // leaves them 0.
    intptr_t a = 0, b = 0;
    uint32_t message = 0;
  };
  std::vector<Call> calls;
  void Text(const char* utf8) override { calls.push_back({"text", utf8 ? utf8 : "", 0, 0, 0}); }
  void Pos(int32_t done, int32_t total) override { calls.push_back({"pos", "", done, total, 0}); }
  int IsCancel() override { return 0; }
  intptr_t Detail(uint32_t message, intptr_t w, intptr_t l) override {
    // Only message 0x406 is read as carrying a string pointer in l. The others pass plain numbers
    // such as 4, which must not be dereferenced. The text is copied, so the record doesn't depend
    // on the sender's buffer.
    calls.push_back({"detail", message == 0x406 ? reinterpret_cast<const char*>(l) : "", w, l, message});
    return 0;
  }
};

constexpr const char* kTime = "2026/12/15   13:04:05";

struct DrcLog : ::testing::Test {
  DrcRunScope drcRun;  // the check's run the test stands in
  RecordingPort port;
  std::string path;

  void SetUp() override {
    DrcKept_Reset();
    DrcRun_State().progress = &port;
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The values
    // must stay in step with kTime, which the expected lines are built from.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13, t.tm_min = 4, t.tm_sec = 5;
    plat::FixClock(t);
    path = plat::WindowsPath(tolva::test::TempDir() + "a.drc");
  }
  void TearDown() override {
    plat::ReleaseClock();
    DrcKept_Reset();
  }
  // Reads in binary so that Shift-JIS bytes and the "\r\n" of phase 20 compare unchanged. A file
  // that cannot be opened gives an empty string.
  std::string Report() const {
    std::ifstream in(tolva::test::TempDir() + "a.drc", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(DrcLog, PhaseLinesReachTheReportAndTheWindow) {
  const struct {
    int16_t phase, value;
    const char* line;  // UTF-8
  } cases[] = {
      {0, 0, "[ＤＲＣ開始] (2026/12/15   13:04:05)\n"},
      {3, 7, "[部品の展開(7)]\n"},
      {12, 0, "[エラー数オーバーによる処理中断］\n"},
      {20, 0, "[塗り込みＤＲＣ開始] (2026/12/15   13:04:05)\r\n\n"},
      {27, 0, "\n"},
      {-1, 0, "\n"},
      {104, 0, "[浮きパターン・断線]\n"},
      {105, 0, "\n"},
  };
  // Each call appends to the same file, so the expected text grows with the cases and the whole
  // report is compared every time. The report is Shift-JIS while the port gets the same line as
  // UTF-8.
  std::string expected;
  for (const auto& c : cases) {
    port.calls.clear();
    ASSERT_EQ(DrcLog_Phase(c.phase, c.value, path.c_str()), 1) << c.phase;
    expected += plat::ToSjis(c.line);
    EXPECT_EQ(Report(), expected) << c.phase;
    ASSERT_EQ(port.calls.size(), 2u) << c.phase;
    EXPECT_EQ(port.calls[0].what, "text");
    EXPECT_EQ(port.calls[0].text, c.line);
    EXPECT_EQ(port.calls[1].what, "pos");
    EXPECT_EQ(port.calls[1].a, 20);
    EXPECT_EQ(port.calls[1].b, 20);
  }
}

TEST_F(DrcLog, AFailedPhaseLineSendsNothing) {
  MsgBoxScript::Expect("");                       // the open error
  MsgBoxScript::Expect("DRC File Write Error.");  // and the write that follows
  // The folder doesn't exist, so the open fails and the write after it fails too: two message
  // boxes for one call.
  const std::string missing = plat::WindowsPath(tolva::test::TempDir()) + "missing\\a.drc";
  EXPECT_EQ(DrcLog_Phase(0, 0, missing.c_str()), 0);
  EXPECT_TRUE(port.calls.empty());
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);

  MsgBoxScript::Expect("DRC File Write Error.");
  // On Linux /dev/full can be opened but refuses every write as a full disk, so only the write
  // message is expected here.
  EXPECT_EQ(DrcLog_Phase(1, 0, "z:\\dev\\full"), 0);
  EXPECT_TRUE(port.calls.empty());
}

TEST_F(DrcLog, ConnectCheckLinePadsCutsAndEndsWithTheTime) {
  ASSERT_EQ(DrcLog_ConnectCheck(5, 1, 3, 12, 0, 0, path.c_str()), 1);
  const std::string head = plat::ToSjis("処理レベル：3:12[部品ピンとＶｉａの接続チェック");
  // Guards the unsigned subtraction below: a head longer than 60 bytes would wrap to a huge count
  // of spaces. Here the head has 47 bytes, so 13 spaces follow.
  ASSERT_LT(head.size(), 60u);
  const std::string line = head + std::string(60 - head.size(), ' ') + "](" + kTime + ")\n";
  EXPECT_EQ(Report(), line);
  // The progress text leaves out the levels and is padded to 43 bytes instead of 60: 31 bytes of
  // head and 12 spaces.
  const std::string shortHead = plat::ToSjis("[部品ピンとＶｉａの接続チェック");
  EXPECT_EQ(std::string(DrcRun_State().progressText),
            shortHead + std::string(43 - shortHead.size(), ' ') + "](" + kTime + ")\n");
  EXPECT_TRUE(port.calls.empty());
}

TEST_F(DrcLog, WithoutAPathOnlyTheProgressTextIsSet) {
  ASSERT_EQ(DrcLog_ConnectCheck(2, 3, 1, 1, 0, 0, nullptr), 1);
  const std::string shortHead = plat::ToSjis("[ラインと塗り込みの接続チェック");
  EXPECT_EQ(std::string(DrcRun_State().progressText),
            shortHead + std::string(43 - shortHead.size(), ' ') + "](" + kTime + ")\n");
  // Opening for reading creates nothing, so a failed open shows that the call wrote no report.
  EXPECT_FALSE(std::ifstream(tolva::test::TempDir() + "a.drc").good());
}

// The name depends on the side as well as the kind: 22 has its own name only as the second side
// and 34 only as the first. Kinds 9 and 99, used last, get the general name on their sides.
TEST_F(DrcLog, TheTwoSidesNameKinds22And34Differently) {
  ASSERT_EQ(DrcLog_ConnectCheck(22, 22, 1, 2, 0, 0, nullptr), 1);
  // rfind with position 0 can match only at the start, so this is a prefix test that ignores the
  // padding and the time.
  EXPECT_EQ(plat::FromSjis(DrcRun_State().progressText).rfind("[その他とレジスト図形の接続チェック", 0), 0u);
  ASSERT_EQ(DrcLog_ConnectCheck(34, 34, 1, 2, 0, 0, nullptr), 1);
  EXPECT_EQ(plat::FromSjis(DrcRun_State().progressText).rfind("[配線層図形とその他の接続チェック", 0), 0u);
  ASSERT_EQ(DrcLog_ConnectCheck(9, 99, 1, 2, 0, 0, nullptr), 1);
  EXPECT_EQ(plat::FromSjis(DrcRun_State().progressText).rfind("[その他とその他の接続チェック", 0), 0u);
}

TEST_F(DrcLog, LongNamesAreCutBeforeTheBracketWithoutSplittingACharacter) {
  // "部品ﾚｼﾞｽﾄ塗込" has 13 bytes: the report line's head has 61 bytes and the
  // progress text's 46, and both cuts (60, 43) fall on the lead byte of a
  // double-byte character, which is left out rather than split.
  ASSERT_EQ(DrcLog_ConnectCheck(25, 14, 1, 2, 0, 0, path.c_str()), 1);
  const std::string report = Report();
  // The last character of the full name is gone whole. The bracket follows at byte 59, with no
  // space to fill up to 60.
  const std::string head = plat::ToSjis("処理レベル：1:2[部品ﾚｼﾞｽﾄ塗込とレジスト塗り込みの接続チェッ");
  ASSERT_EQ(head.size(), 59u);
  EXPECT_EQ(report, head + "](" + kTime + ")\n");
  // These bytes are U+FFFD, the replacement character a conversion puts in for a broken sequence;
  // half a character left by the cut would show up as one.
  EXPECT_EQ(plat::FromSjis(report).find("\xEF\xBF\xBD"), std::string::npos);
  const std::string shortHead = plat::ToSjis("[部品ﾚｼﾞｽﾄ塗込とレジスト塗り込みの接続チェ");
  ASSERT_EQ(shortHead.size(), 42u);
  EXPECT_EQ(std::string(DrcRun_State().progressText), shortHead + "](" + kTime + ")\n");
}

TEST_F(DrcLog, ContinuityHeadersNamePinOrViaAgainstFill) {
  ASSERT_EQ(DrcLog_ContinuityCheck(0, 4, 5, 0, 0, path.c_str()), 1);
  EXPECT_EQ(plat::FromSjis(DrcRun_State().progressText).rfind("[部品ピンと塗り込みの導通チェック", 0), 0u);
  ASSERT_EQ(DrcLog_ContinuityCheck(1, 4, 5, 0, 0, path.c_str()), 1);
  EXPECT_EQ(plat::FromSjis(DrcRun_State().progressText).rfind("[信号ＶＩＡと塗り込みの導通チェック", 0), 0u);
  // Both headers went to the same file, so one read must find both lines.
  const std::string report = plat::FromSjis(Report());
  EXPECT_NE(report.find("処理レベル：4:5[部品ピンと塗り込みの導通チェック"), std::string::npos);
  EXPECT_NE(report.find("処理レベル：4:5[信号ＶＩＡと塗り込みの導通チェック"), std::string::npos);
}

TEST_F(DrcLog, MessagesMapOntoThePortAndANullPortGetsNothing) {
  const std::string sjis = plat::ToSjis("”未配線ピンをエラーにしない”ＯＮ");
  DrcProgress_Send(&port, 1, 0, reinterpret_cast<intptr_t>(sjis.c_str()));
  DrcProgress_Send(&port, 2, 3, 20);
  DrcProgress_Send(&port, 3, 1, 4);
  DrcProgress_Send(&port, 4, 7, 2);
  DrcProgress_Send(&port, 5, 1, 4);
  DrcProgress_Send(&port, 6, 0, reinterpret_cast<intptr_t>(sjis.c_str()));
  // Message 7 reaches no port method: seven sends leave six recorded calls.
  DrcProgress_Send(&port, 7, 0, 0);
  ASSERT_EQ(port.calls.size(), 6u);
  EXPECT_EQ(port.calls[0].what, "text");
  EXPECT_EQ(port.calls[0].text, "”未配線ピンをエラーにしない”ＯＮ");
  EXPECT_EQ(port.calls[1].what, "pos");
  EXPECT_EQ(port.calls[1].a, 3);
  EXPECT_EQ(port.calls[1].b, 20);
  // Messages 3 to 6 arrive as 0x403 to 0x406. Message n is the nth call, hence index n - 1.
  for (int n = 3; n <= 6; ++n) EXPECT_EQ(port.calls[size_t(n - 1)].message, uint32_t(0x400 + n));
  EXPECT_EQ(port.calls[2].a, 1);
  EXPECT_EQ(port.calls[2].b, 4);
  EXPECT_EQ(port.calls[5].text, "”未配線ピンをエラーにしない”ＯＮ");

  EXPECT_EQ(DrcProgress_Send(nullptr, 1, 0, reinterpret_cast<intptr_t>(sjis.c_str())), 0);
  // Without a port the step still answers 1.
  EXPECT_EQ(DrcProgress_Step(nullptr, nullptr, nullptr, 20, 3), 1);
  DrcRun_State().progress = nullptr;
  port.calls.clear();
  EXPECT_EQ(DrcLog_Phase(1, 0, path.c_str()), 1);  // the line is written all the same
  EXPECT_TRUE(port.calls.empty());
  EXPECT_FALSE(Report().empty());
}

TEST(DrcDialogs, CentredOnTheViewKeepingTheirSize) {
  // In the first case the dialog is 100 by 51: (801 - 100) / 2 is 350.5, cut to 350, and (601 -
  // 51) / 2 is 275. The second has a view at negative coordinates: -300 + (199 - 51) / 2 is -226,
  // and -200 + (199 - 31) / 2 is -116.
  const struct {
    LtrbRect view, dialog, placed;
  } cases[] = {
      {{0, 0, 801, 601}, {10, 10, 110, 61}, {350, 275, 450, 326}},
      {{-300, -200, -101, -1}, {0, 0, 51, 31}, {-226, -116, -175, -85}},
  };
  for (const auto& c : cases) {
    const LtrbRect r = DrcDlg_CentreOnView(c.view, c.dialog);
    EXPECT_EQ(r.left, c.placed.left);
    EXPECT_EQ(r.top, c.placed.top);
    EXPECT_EQ(r.right, c.placed.right);
    EXPECT_EQ(r.bottom, c.placed.bottom);
  }
}

}  // namespace
