// Names in net and part records. Names are CP932 bytes; a blank 0x20 is never
// a trail byte, so trailing blanks are cut bytewise, while copies and bounded
// comparisons step over double-byte characters whole.
#include "core/nets/net_names_internal.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sjis.h"

namespace {

// The longest prefix of s[0..n) that ends on a character boundary.
size_t CharBoundary(const char* s, size_t n) {
  size_t at = 0;
  while (at < n) {
    size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(s[at])) ? 2 : 1;
    if (at + step > n) break;
    at += step;
  }
  return at;
}

}  // namespace

void NetNameCopy(char* dst, size_t bytes, const char* src) {
  if (bytes == 0) return;
  std::memset(dst, 0, bytes);
  if (!src) return;
  size_t n = CharBoundary(src, strnlen(src, bytes - 1));
  std::memcpy(dst, src, n);
}

size_t NetNameTrimmedLength(const char* s, size_t bytes) {
  size_t n = strnlen(s, bytes);
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

bool NetNamesEqual(const char* a, size_t aBytes, const char* b, size_t bBytes, bool noCase, size_t limit) {
  size_t na = CharBoundary(a, std::min(NetNameTrimmedLength(a, aBytes), limit));
  size_t nb = CharBoundary(b, std::min(NetNameTrimmedLength(b, bBytes), limit));
  if (na != nb) return false;
  if (!noCase) return std::memcmp(a, b, na) == 0;
  std::string sa(a, na), sb(b, nb);
  return plat::SjisCompareNoCase(sa.c_str(), sb.c_str()) == 0;
}
