// Character-wise work on CP932 texts of the keyboard box: boundaries, codes as
// the character check sees them, and the full-width forms of the key characters.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace quillet {

// Bytes of the character starting at pos: 2 for a lead byte with its trail
// byte present, 1 otherwise.
size_t SjisCharBytes(std::string_view s, size_t pos);

// The largest character boundary not above pos (pos is clamped to the size).
size_t SjisFloorBoundary(std::string_view s, size_t pos);

// Character index <-> byte offset (both clamp to the end of s).
size_t SjisByteOfChar(std::string_view s, size_t char_index);
size_t SjisCharOfByte(std::string_view s, size_t byte_offset);

// s cut to at most max_bytes without splitting a double-byte character.
std::string_view SjisCut(std::string_view s, size_t max_bytes);

// The code the character check is asked with: the byte, or lead * 256 + trail.
int SjisCodeOf(std::string_view ch);

// The CP932 bytes of one code (inverse of SjisCodeOf).
std::string SjisFromCode(int code);

// The full-width CP932 form of a printable ASCII character (blank to the
// ideographic space, '!'..'~' to U+FF01..U+FF5E); the character itself when
// CP932 has no such form.
std::string SjisFullWidth(char c);

// A bounded NUL-terminated field of a record: at most max_bytes, cut at the
// first NUL and never inside a double-byte character.
std::string SjisField(const char* field, size_t max_bytes);

}  // namespace quillet
