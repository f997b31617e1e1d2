/*
 * Runs tables of strings through the in-place blank remover and the number parser that shifts its
 * result slightly.
 */
#include "core/base/text/text_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextValues, BlanksGoTabsAndOrderStay) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  A B  C ", "ABC"},
      {"", ""},
      {"   ", ""},
      {"A\tB", "A\tB"},
      {"\x95\x5c \x83\x41", "\x95\x5c\x83\x41"},  // double-byte characters keep their bytes
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    // The edit shortens only the C string; the std::string keeps its old size, so c_str() is
    // compared.
    EXPECT_EQ(StrDeleteSpaces(text.data()), 0);
    EXPECT_STREQ(text.c_str(), c.out) << '"' << c.in << '"';
  }
}

// Only a negative value moves down. Zero, "-0" and text without a number all give 1e-10.
TEST(TextValues, NumbersAreNudgedAwayFromZeroBySign) {
  const struct {
    const char* in;
    double out;
  } cases[] = {
      {"0.1", 0.1 + 1e-10},
      {"-2.5", -2.5 - 1e-10},
      {"abc", 1e-10},
      {"", 1e-10},
      {" 12.5mm", 12.5 + 1e-10},
      {"-0", 0 + 1e-10},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(AtofRounded(c.in), c.out) << '"' << c.in << '"';
}

}  // namespace
