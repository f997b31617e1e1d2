// Trailing-blank cutting and the "is there anything to show" test of texts.
// Both look at single bytes only: the blank 0x20 is never a trail byte of a
// CP932 character, so no double-byte character is cut or mistaken for one.
#include "core/db/pages/text_checks.h"
#include "core/db/pages/text_checks_internal.h"

#include <cstring>

char* Moji_spacecut(char* text) {
  if (!text) return text;
  for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = '\0';
  return text;
}

int Moji_DispStrCheck(const char* text) {
  if (!text) return 0;
  for (; *text; ++text)
    if (*text != ' ') return 1;
  return 0;
}

std::string MojiTrimmed(const char* text) {
  std::string s = text ? text : "";
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
