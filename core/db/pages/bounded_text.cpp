// Bounded copies of CP932 texts into fixed fields.
//
// Texts reach fixed fields from settings files, design files and callers; a
// field always ends up terminated, and a cut at the field's end never leaves
// half a double-byte character behind (the lead byte alone would swallow the
// terminator when the text is shown or compared).
#include "core/db/pages/bounded_text_internal.h"

#include <cstring>

#include "platform/sjis.h"

char* SjisCopyBoundedN(char* dst, size_t size, const char* src, size_t len) {
  if (!dst || size == 0) return dst;
  if (!src) len = 0;
  size_t n = 0;
  while (n < len && src[n] != '\0') {
    size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(src[n])) && n + 1 < len && src[n + 1] != '\0' ? 2 : 1;
    if (n + step > size - 1) break;
    n += step;
  }
  if (n) std::memmove(dst, src, n);
  dst[n] = '\0';
  return dst;
}

char* SjisCopyBounded(char* dst, size_t size, const char* src) {
  return SjisCopyBoundedN(dst, size, src, src ? std::strlen(src) : 0);
}
