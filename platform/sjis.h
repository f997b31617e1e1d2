// Shift-JIS (code page 932) at the boundary between records and the screen.
//
// Records and files hold CP932 bytes; source files, Qt and the file system use
// UTF-8. Conversions go through glibc iconv under the name "CP932" (never
// "SHIFT_JIS": that table maps 0x5C to the yen sign and lacks the NEC and IBM
// extension rows).
#pragma once
#include <string>
#include <string_view>

namespace plat {

// UTF-8 -> CP932. Characters CP932 cannot hold become '?'; use TryToSjis where
// that must be refused instead (user input).
std::string ToSjis(std::string_view utf8);

// UTF-8 -> CP932; false (and *out untouched) when any character has no CP932 code
// or the input is not valid UTF-8.
bool TryToSjis(std::string_view utf8, std::string* out);

// CP932 -> UTF-8. Bytes that form no CP932 character become U+FFFD.
std::string FromSjis(std::string_view sjis);

// True for a CP932 lead byte (0x81-0x9F, 0xE0-0xFC).
bool SjisIsLeadByte(unsigned char c);

// Case-insensitive comparison of two NUL-terminated CP932 strings, like
// _mbsicmp: only single-byte ASCII letters fold; the trail byte of a
// double-byte character is compared exactly. Returns <0, 0 or >0.
int SjisCompareNoCase(const char* a, const char* b);
// The same over at most n bytes (never splitting a double-byte character).
int SjisCompareNoCaseN(const char* a, const char* b, size_t n);

// True when the last character of the CP932 string s is a backslash (a trail
// byte 0x5C, as in "表", is not one).
bool SjisEndsWithBackslash(std::string_view s);

// True when the CP932 name is one name inside a folder: not empty, not "."
// or "..", and without a backslash or slash (a trail byte 0x5C is none), so
// joined to a folder it stays in that folder.
bool SjisIsPlainFileName(std::string_view name);

}  // namespace plat
