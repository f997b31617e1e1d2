#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Sjis, RoundTripsJapaneseAndNecRows) {
  for (const char* s : {"ＶＩＡ削除", "①", "㈱", "表示", "abc"}) {
    std::string sjis;
    ASSERT_TRUE(plat::TryToSjis(s, &sjis)) << s;
    EXPECT_EQ(plat::FromSjis(sjis), s);
  }
}

TEST(Sjis, WaveDashKeepsItsCode) {
  // CP932 0x81 0x60 is the full-width tilde U+FF5E, and goes back unchanged.
  EXPECT_EQ(plat::FromSjis("\x81\x60"), "\xEF\xBD\x9E");
  EXPECT_EQ(plat::ToSjis("\xEF\xBD\x9E"), "\x81\x60");
}

TEST(Sjis, BackslashStaysBackslash) { EXPECT_EQ(plat::FromSjis("a\\b"), "a\\b"); }

TEST(Sjis, RefusesWhatCp932CannotHold) {
  std::string out = "unchanged";
  EXPECT_FALSE(plat::TryToSjis("\xF0\x9F\x98\x80", &out));  // an emoji
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(plat::ToSjis("a\xF0\x9F\x98\x80" "b"), "a?b");
  EXPECT_FALSE(plat::TryToSjis("\xE3\x81", &out));  // cut-off UTF-8
  EXPECT_EQ(out, "unchanged");
}

// The descriptors are kept per thread: a refused or cut-off text must not leave
// state behind for the next text, and threads must not share one.
TEST(Sjis, EachConversionStartsCleanOnEveryThread) {
  auto convert_after_failures = [] {
    std::string out;
    for (int i = 0; i < 200; ++i) {
      if (plat::TryToSjis("\xE3\x81", &out)) return false;
      if (plat::FromSjis("\x95") != "\xEF\xBF\xBD") return false;  // lead byte without trail
      if (!plat::TryToSjis("表示", &out) || out != "\x95\x5C\x8E\xA6") return false;
      if (plat::FromSjis(out) != "表示") return false;
    }
    return true;
  };
  EXPECT_TRUE(convert_after_failures());
  std::vector<char> ok(4, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < ok.size(); ++t) threads.emplace_back([&, t] { ok[t] = convert_after_failures(); });
  for (auto& th : threads) th.join();
  for (char v : ok) EXPECT_TRUE(v);
}

TEST(Sjis, CompareNoCaseLeavesTrailBytesAlone) {
  EXPECT_EQ(plat::SjisCompareNoCase("qfp44", "QFP44"), 0);
  // 0x83 0x41 (ア) and 0x83 0x61 (ツ's neighbour) differ only in the ASCII case of the trail byte.
  EXPECT_NE(plat::SjisCompareNoCase("\x83\x41", "\x83\x61"), 0);
  EXPECT_LT(plat::SjisCompareNoCase("a", "B"), 0);
}

TEST(Sjis, EndsWithBackslashSkipsTrailBytes) {
  EXPECT_TRUE(plat::SjisEndsWithBackslash("c:\\tolva\\"));
  EXPECT_FALSE(plat::SjisEndsWithBackslash("\x95\x5C"));  // 表
  EXPECT_TRUE(plat::SjisEndsWithBackslash("\x95\x5C\\"));
  EXPECT_FALSE(plat::SjisEndsWithBackslash(""));
}

}  // namespace
