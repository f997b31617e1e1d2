// The library's entry points: initialisation, results, what is written back,
// dtol and the headless test hook.
#include <cmath>
#include <cstring>

#include "keyin/quillet_strings.h"
#include "tests/keyin/keyin_fixture.h"

namespace quillet::test {
namespace {

class EntryTest : public KeyinTest {};

// The cases fit a tenth added away from zero and then truncation: 29999.9999 gives 30000.0999 and
// so 30000, -0.95 gives -1.05 and so -1, 0.05 gives 0.15 and so 0. Values beyond int32_t stop at
// its limits and NaN becomes 0, cases where a bare cast would be undefined.
TEST(QuilletDtol, RoundsByATenth) {
  struct Case {
    double x;
    int32_t want;
  } cases[] = {{29999.9999, 30000}, {-0.95, -1}, {0.05, 0}, {0.3 * 100000, 30000}, {-0.3 * 100000, -30000},
               {1e12, INT32_MAX},   {-1e12, INT32_MIN}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(dtol(c.x), c.want) << c.x;
}

TEST(QuilletUninitialised, ReturnsZeroWithoutABox) {
  // Null pointers put the library back to uninitialised, whatever block an earlier test in this
  // process passed.
  QuilletInitialize(nullptr, nullptr, nullptr);
  bool opened = false;
  SetBoxHook([&](KeyboardBox&) { opened = true; });
  char buf[8] = "";
  int32_t v = 0;
  QuilletPoint p{};
  double d = 0;
  EXPECT_EQ(QuilletString(nullptr, buf, 7, 0, 0), 0);
  EXPECT_EQ(QuilletInteger(nullptr, &v, 0, 1, 1, 0), 0);
  EXPECT_EQ(QuilletFloat(nullptr, &d, 0, 1, 1, 0), 0);
  EXPECT_EQ(QuilletZahyou(nullptr, &p, 0, 1, 1, 0), 0);
  EXPECT_EQ(QuilletZahyou2(nullptr, &p, 0, 1, 0, 1, 1, 0), 0);
  EXPECT_FALSE(opened);
  // The hook refers to the local flag, and a plain TEST has no TearDown to remove it.
  SetBoxHook(nullptr);
}

TEST_F(EntryTest, FloatReturnsOneOnlyAfterTheLastValue) {
  double v[3] = {0, 0, 0};
  ScriptAnswer({{"1.5", "2.5", "3.5"}});
  EXPECT_EQ(QuilletFloat(nullptr, v, 0, 10, 3, 0), 1);
  EXPECT_EQ(v[2], 3.5);
  // The 9s show which slots were written: values go out as they are accepted, so Esc keeps the
  // first two and leaves the third alone.
  double w[3] = {9, 9, 9};
  ScriptAnswer({{"1.5", "2.5"}, kIdEsc});
  EXPECT_EQ(QuilletFloat(nullptr, w, 0, 10, 3, 0), 0);
  EXPECT_EQ(w[0], 1.5);
  EXPECT_EQ(w[1], 2.5);
  EXPECT_EQ(w[2], 9);
  EXPECT_EQ(ScriptedPrompts(), (std::vector<std::string>{"数値を入力してください", "数値を入力してください"}));
}

TEST_F(EntryTest, StringIsCopiedOnlyWhenItFits) {
  char buf[8] = "old";
  // The script is UTF-8 but the buffer receives Shift-JIS: four bytes here, within the 7 that
  // leave room for the terminator.
  ScriptAnswer({{"抵抗"}});
  EXPECT_EQ(QuilletString(nullptr, buf, 7, 0, 0), 1);
  EXPECT_EQ(std::string(buf), plat::ToSjis("抵抗"));
  // A maximum of 0 leaves the edit unlimited (up to 255 bytes): anything is too long.
  char none[1] = "";
  ScriptAnswer({{"A"}});
  EXPECT_EQ(QuilletString(nullptr, none, 0, 0, 0), 0);
  EXPECT_STREQ(none, "");
}

TEST_F(EntryTest, CloseKeyReturnsTwoAndEscapeZero) {
  char buf[8] = "old";
  // The close key empties the caller's text, while Esc below leaves the integer as it was.
  ScriptAnswer({{}, kIdClose});
  EXPECT_EQ(QuilletString(nullptr, buf, 7, 0, 0), 2);
  EXPECT_STREQ(buf, "");
  int32_t v = 5;
  ScriptAnswer({{}, kIdEsc});
  EXPECT_EQ(QuilletInteger(nullptr, &v, 0, 10, 1, 1), 0);
  EXPECT_EQ(v, 5);
}

TEST_F(EntryTest, NumericCallsUseCheckModeOne) {
  QuilletPoint p{};
  ScriptAnswer({{"1.5", "2"}});
  EXPECT_EQ(QuilletZahyou(nullptr, &p, -1000000, 1000000, 1, 0), 1);
  EXPECT_EQ(p.x, 150000);
  EXPECT_EQ(p.y, 200000);
  // Without this check the loop would pass on an empty list.
  ASSERT_FALSE(CheckCalls().empty());
  for (auto [code, mode] : CheckCalls()) EXPECT_EQ(mode, 1);
  // The accepted coordinate is also remembered in the parameter block.
  EXPECT_EQ(param_->memoX, 150000);
}

TEST_F(EntryTest, BadArgumentsOpenNoBox) {
  bool opened = false;
  SetBoxHook([&](KeyboardBox&) { opened = true; });
  int32_t v = 0;
  // The fixture has initialised the library, so these zeros come from the arguments: a count of 0,
  // then null targets.
  EXPECT_EQ(QuilletInteger(nullptr, &v, 0, 1, 0, 0), 0);
  EXPECT_EQ(QuilletInteger(nullptr, nullptr, 0, 1, 1, 0), 0);
  EXPECT_EQ(QuilletString(nullptr, nullptr, 5, 0, 0), 0);
  EXPECT_FALSE(opened);
}

TEST_F(EntryTest, LatestBlockServes) {
  auto other = std::make_unique<QuilletParam>();
  QuilletInitialize(nullptr, other.get(), RecordingCheck);
  char buf[8] = "";
  ScriptAnswer({{"N1"}});
  EXPECT_EQ(QuilletString(nullptr, buf, 7, 0, 0), 1);
  // The entry lands in the block passed last; the one from SetUp stays untouched.
  EXPECT_EQ(other->historyCount, 1);
  EXPECT_EQ(param_->historyCount, 0);
}

}  // namespace
}  // namespace quillet::test
