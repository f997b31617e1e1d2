#include "platform/sjis.h"

#include <gtest/gtest.h>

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
