// CP932 character helpers of the keyboard box.
//
// The box keeps its edit text as CP932 bytes, as the records it fills hold
// them; every position the box stores is a character boundary, so a double-byte
// character is inserted, selected and deleted whole.
#include "keyin/sjis_text.h"

#include <cstring>

#include "platform/sjis.h"

namespace quillet {

size_t SjisCharBytes(std::string_view s, size_t pos) {
  if (pos + 1 < s.size() && plat::SjisIsLeadByte(static_cast<unsigned char>(s[pos]))) return 2;
  return 1;
}

size_t SjisFloorBoundary(std::string_view s, size_t pos) {
  if (pos > s.size()) pos = s.size();
  size_t i = 0;
  while (i < pos) {
    size_t n = SjisCharBytes(s, i);
    if (i + n > pos) break;
    i += n;
  }
  return i;
}

size_t SjisByteOfChar(std::string_view s, size_t char_index) {
  size_t i = 0;
  for (size_t c = 0; c < char_index && i < s.size(); ++c) i += SjisCharBytes(s, i);
  return i;
}

size_t SjisCharOfByte(std::string_view s, size_t byte_offset) {
  size_t c = 0;
  for (size_t i = 0; i < byte_offset && i < s.size(); i += SjisCharBytes(s, i)) ++c;
  return c;
}

std::string_view SjisCut(std::string_view s, size_t max_bytes) {
  if (s.size() <= max_bytes) return s;
  return s.substr(0, SjisFloorBoundary(s, max_bytes));
}

int SjisCodeOf(std::string_view ch) {
  if (ch.empty()) return 0;
  unsigned lead = static_cast<unsigned char>(ch[0]);
  if (ch.size() >= 2 && plat::SjisIsLeadByte(static_cast<unsigned char>(lead)))
    return static_cast<int>(lead * 256 + static_cast<unsigned char>(ch[1]));
  return static_cast<int>(lead);
}

std::string SjisFromCode(int code) {
  if (code > 0xFF) return {static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF)};
  return std::string(1, static_cast<char>(code & 0xFF));
}

std::string SjisFullWidth(char c) {
  unsigned u = static_cast<unsigned char>(c);
  if (u < 0x20 || u > 0x7E) return std::string(1, c);
  char32_t wide = u == 0x20 ? U'\u3000' : static_cast<char32_t>(0xFF01 + (u - 0x21));
  // UTF-8 of a BMP code point of three bytes.
  char utf8[4] = {static_cast<char>(0xE0 | (wide >> 12)), static_cast<char>(0x80 | ((wide >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (wide & 0x3F)), 0};
  std::string out;
  if (plat::TryToSjis(utf8, &out) && out.size() == 2) return out;
  return std::string(1, c);
}

std::string SjisField(const char* field, size_t max_bytes) {
  std::string_view s(field, strnlen(field, max_bytes));
  // A lead byte whose trail byte was cut off (or never written) is dropped, so
  // it cannot pair with whatever text comes after it.
  size_t last = SjisFloorBoundary(s, s.size() - (s.empty() ? 0 : 1));
  if (!s.empty() && last == s.size() - 1 && plat::SjisIsLeadByte(static_cast<unsigned char>(s[last])))
    s = s.substr(0, last);
  return std::string(s);
}

}  // namespace quillet
