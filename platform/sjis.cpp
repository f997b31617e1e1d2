#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

// One conversion; 'replace' substitutes what cannot be converted instead of failing.
bool Convert(const char* to, const char* from, std::string_view in, std::string* out,
             const char* replacement) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result;
  result.reserve(in.size() * 2 + 4);
  char* inp = const_cast<char*>(in.data());
  size_t inleft = in.size();
  char buf[512];
  bool ok = true;
  while (inleft > 0) {
    char* outp = buf;
    size_t outleft = sizeof buf;
    size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
    result.append(buf, static_cast<size_t>(outp - buf));
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!replacement) { ok = false; break; }
    // EILSEQ or EINVAL: skip one input unit and put the replacement in its place.
    result += replacement;
    size_t skip = 1;
    if (std::strcmp(from, "UTF-8") == 0) {
      unsigned char c = static_cast<unsigned char>(*inp);
      skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (skip > inleft) skip = inleft;
    } else if (SjisIsLeadByte(static_cast<unsigned char>(*inp)) && inleft >= 2) {
      skip = 2;
    }
    inp += skip;
    inleft -= skip;
  }
  if (ok) {
    char* outp = buf;
    size_t outleft = sizeof buf;
    iconv(cd, nullptr, nullptr, &outp, &outleft);
    result.append(buf, static_cast<size_t>(outp - buf));
  }
  iconv_close(cd);
  if (ok) *out = std::move(result);
  return ok;
}

}  // namespace

std::string ToSjis(std::string_view utf8) {
  std::string out;
  Convert("CP932", "UTF-8", utf8, &out, "?");
  return out;
}

bool TryToSjis(std::string_view utf8, std::string* out) {
  return Convert("CP932", "UTF-8", utf8, out, nullptr);
}

std::string FromSjis(std::string_view sjis) {
  std::string out;
  Convert("UTF-8", "CP932", sjis, &out, "\xEF\xBF\xBD");
  return out;
}

bool SjisIsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int SjisCompareNoCaseN(const char* a, const char* b, size_t n) {
  size_t i = 0;
  while (i < n) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (SjisIsLeadByte(ca) && SjisIsLeadByte(cb) && ca == cb && i + 1 < n) {
      // Same lead byte: the trail byte is compared exactly.
      unsigned char ta = static_cast<unsigned char>(a[i + 1]);
      unsigned char tb = static_cast<unsigned char>(b[i + 1]);
      if (ta != tb) return ta < tb ? -1 : 1;
      if (ta == 0) return 0;
      i += 2;
      continue;
    }
    int fa = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
    int fb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
    if (fa != fb) return fa < fb ? -1 : 1;
    if (ca == 0) return 0;
    ++i;
  }
  return 0;
}

int SjisCompareNoCase(const char* a, const char* b) { return SjisCompareNoCaseN(a, b, static_cast<size_t>(-1)); }

bool SjisEndsWithBackslash(std::string_view s) {
  bool last_is_backslash = false;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (SjisIsLeadByte(c) && i + 1 < s.size()) {
      last_is_backslash = false;
      ++i;
    } else {
      last_is_backslash = (c == '\\');
    }
  }
  return last_is_backslash;
}

}  // namespace plat
