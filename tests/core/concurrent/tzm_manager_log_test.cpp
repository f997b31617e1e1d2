#include "core/concurrent/tzm_manager_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The number written on the first and the last line of a log, -1 when empty.
std::pair<int, int> FirstAndLast(const std::string& log) {
  int first = -1, last = -1;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("line ");
    if (at == std::string::npos) continue;
    const int n = std::stoi(line.substr(at + 5));
    if (first < 0) first = n;
    last = n;
  }
  return {first, last};
}

class TzmLogSize : public ::testing::Test {
 protected:
  void TearDown() override {
    TzmLogSetLimit(0);
    TzmLogOpen("TZM", 0);
  }
};

// A log left on goes on in new generations of bounded size: the oldest lines
// go, the newest are kept whole and in order across the generations.
TEST_F(TzmLogSize, AFullLogGoesOnInTheNextGeneration) {
  constexpr long kLimit = 1000;
  TzmLogSetLimit(kLimit);
  TzmLogOpen("TZM", 1);
  const int lines = 1000;  // some 50 KB: far more than eight generations hold
  for (int i = 0; i < lines; ++i) ASSERT_EQ(TzmWriteLog("TZM", "line %d of the test", i), 1);

  EXPECT_FALSE(std::filesystem::exists(TzmLogPath("TZM", 8))) << "seven generations besides the current log";
  int newer_first = -1;
  for (int gen = 0; gen <= 7; ++gen) {
    const std::string path = TzmLogPath("TZM", gen);
    ASSERT_TRUE(std::filesystem::exists(path)) << gen;
    EXPECT_LE(static_cast<long>(std::filesystem::file_size(path)), kLimit) << gen;
    const auto [first, last] = FirstAndLast(ReadFile(path));
    ASSERT_GE(first, 0) << gen;
    if (gen == 0) {
      EXPECT_EQ(last, lines - 1) << "the newest line is in the current log";
    } else {
      EXPECT_EQ(last + 1, newer_first) << "no line lost between generations " << gen;
    }
    newer_first = first;
  }
}

// A line longer than the limit is still written whole, to a log of its own.
TEST_F(TzmLogSize, ALineLongerThanTheLimitIsKeptWhole) {
  TzmLogSetLimit(40);
  TzmLogOpen("TZM", 1);
  const std::string text(100, 'x');
  ASSERT_EQ(TzmWriteLog("TZM", "%s", text.c_str()), 1);
  ASSERT_EQ(TzmWriteLog("TZM", "%s", text.c_str()), 1);
  EXPECT_NE(ReadFile(TzmLogPath("TZM")).find(text + "\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(TzmLogPath("TZM", 1)).find(text + "\r\n"), std::string::npos);
}

}  // namespace
