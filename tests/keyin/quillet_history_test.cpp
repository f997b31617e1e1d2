// History, registered lists and numbering over the parameter block.
#include <cstring>

#include "keyin/quillet_history.h"
#include "tests/keyin/keyin_fixture.h"

namespace quillet::test {
namespace {

class HistoryTest : public KeyinTest {
 protected:
  // AddHistoryEntry returns the new count without storing it, so the caller must. A 0 means
  // nothing was added, and storing it would lose the existing entries.
  void Add(const std::string& s) {
    int n = AddHistoryEntry(param_.get(), s);
    if (n > 0) param_->historyCount = n;
  }
};

TEST_F(HistoryTest, NewestFirstAndEmptyTextChangesNothing) {
  Add("A");
  Add("BB");
  EXPECT_EQ(AddHistoryEntry(param_.get(), ""), 0);
  EXPECT_EQ(param_->historyCount, 2);
  EXPECT_EQ(HistoryEntries(param_.get()), (std::vector<std::string>{"BB", "A"}));
  EXPECT_EQ(GetHistoryEntry(param_.get(), 0), "BB");
  // Index 2 is one past the oldest of two entries; it and a negative index give no value.
  EXPECT_EQ(GetHistoryEntry(param_.get(), 2), std::nullopt);
  EXPECT_EQ(GetHistoryEntry(param_.get(), -1), std::nullopt);
}

TEST_F(HistoryTest, CutAtTheEndOfTheAreaKeepsWholeStringsOnly) {
  std::string big(200, 'x');
  int last = 0;
  for (int i = 0; i < 60; ++i) {  // 60 * 204 bytes: more than 10240
    std::string s = std::to_string(1000 + i) + big;
    Add(s);
    last = param_->historyCount;
  }
  // 50 strings of 205 bytes fit in 10239 bytes (49 do not fill it, 50 do: 10250 > 10239).
  EXPECT_EQ(last, 49);
  std::vector<std::string> all = HistoryEntries(param_.get());
  ASSERT_EQ(all.size(), 49u);
  // The newest entry is 1000 + 59; with 49 kept, the oldest is 1059 - 48 = 1011.
  EXPECT_EQ(all.front().substr(0, 4), "1059");
  EXPECT_EQ(all.back().substr(0, 4), "1011");
  // Entries lie packed with one terminator each, 49 * 205 = 10045 bytes. The rest must be zero, so
  // no piece of a cut string can be read as an entry.
  size_t used = 0;
  for (const std::string& s : all) used += s.size() + 1;
  for (size_t i = used; i < kHistoryBytes; ++i) ASSERT_EQ(param_->history[i], '\0') << i;
}

// The comparison is with the newest entry alone: the second A of A, B, A is stored again, giving
// 3.
TEST_F(HistoryTest, BoxAddsOnlyWhatDiffersFromTheNewest) {
  struct Case {
    std::vector<std::string> accepted;
    int want;
  } cases[] = {{{"A", "A"}, 1}, {{"A", "B", "A"}, 3}};
  for (const Case& c : cases) {
    // Both cases share one block, so it is cleared to start the count from 0.
    std::memset(param_.get(), 0, sizeof(QuilletParam));
    for (const std::string& s : c.accepted) {
      char buf[16] = "";
      KeyboardBox box = Box(Str(buf, 15));
      Line(box, s);
      ASSERT_EQ(box.Result(), kBoxAccepted);
    }
    EXPECT_EQ(param_->historyCount, c.want);
  }
}

TEST_F(HistoryTest, NumberingWithoutStarKeepsTheCounter) {
  std::strcpy(param_->numberingTemplate, "GND");
  param_->numberingCounter = 4;
  EXPECT_EQ(NextNumberedText(param_.get()), "GND");
  EXPECT_EQ(param_->numberingCounter, 4);
  std::strcpy(param_->numberingTemplate, "U*A");
  // The text takes the number before the counter steps on, and the step wraps to INT32_MIN.
  param_->numberingCounter = INT32_MAX;
  EXPECT_EQ(NextNumberedText(param_.get()), "U2147483647A");
  EXPECT_EQ(param_->numberingCounter, INT32_MIN);
}

// In Shift-JIS 表 is 0x95 0x5C and ソ is 0x83 0x5C, both ending in the backslash byte.
TEST_F(HistoryTest, StarsAreCountedOnCharactersNotTrailBytes) {
  EXPECT_EQ(CountStars(plat::ToSjis("表*示")), 1);
  EXPECT_EQ(CountStars(plat::ToSjis("ソ")), 0);
}

}  // namespace
}  // namespace quillet::test
