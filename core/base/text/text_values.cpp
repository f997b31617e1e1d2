// Blank removal and the nudged text-to-number conversion.
#include "core/base/text/text_values.h"

#include <cstdlib>

// Compacts text in place, the write pointer never passing the read pointer, and nudges parsed
// numbers away from zero.
int StrDeleteSpaces(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in)
    if (*in != ' ') *out++ = *in;
  *out = '\0';
  return 0;
}

double AtofRounded(const char* text) {
  const double v = std::strtod(text, nullptr);
  return v >= 0 ? v + 1e-10 : v - 1e-10;
}
