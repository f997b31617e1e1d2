/*
 * Converts text between UTF-8 and CP932 through iconv, and examines CP932 strings without taking
 * the second byte of a two-byte character for an ASCII one. The three conversions run through
 * Convert, which either substitutes what it cannot convert or fails. The comparison and path
 * checks walk from the start of the string, since only that tells lead bytes from trail bytes.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace plat {
namespace {

// iconv_open reports failure with this value, not with null.
const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// One iconv descriptor per direction and thread: the display converts every
// text it draws, and opening a descriptor costs more than a short conversion.
// iconv keeps shift state in the descriptor, so each conversion starts by
// resetting it.
class Descriptor {
 public:
  Descriptor(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Descriptor() {
    if (cd_ != kNoDescriptor) iconv_close(cd_);
  }
  // A copy would close the same descriptor twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

enum class Direction { kToSjis, kFromSjis };

// The first call in a thread opens both descriptors, and they close when the thread ends. No lock
// is needed, as no thread sees another's.
iconv_t DescriptorFor(Direction d) {
  thread_local Descriptor to_sjis("CP932", "UTF-8");
  thread_local Descriptor from_sjis("UTF-8", "CP932");
  return d == Direction::kToSjis ? to_sjis.get() : from_sjis.get();
}

// One conversion; 'replacement' substitutes what cannot be converted instead of failing.
bool Convert(Direction direction, std::string_view in, std::string* out, const char* replacement) {
  iconv_t cd = DescriptorFor(direction);
  if (cd == kNoDescriptor) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
    // The buffer is full but inp has moved on, so the loop goes on with an empty buffer.
    if (errno == E2BIG) continue;
    if (!replacement) { ok = false; break; }
    // EILSEQ or EINVAL: skip one input unit and put the replacement in its place.
    result += replacement;
    size_t skip = 1;
    if (direction == Direction::kToSjis) {
      unsigned char c = static_cast<unsigned char>(*inp);
      // The lead byte gives the sequence length, so F0 9F 98 80 becomes one replacement, not four.
      // The cap below covers a sequence cut off by the end.
      skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (skip > inleft) skip = inleft;
    } else if (SjisIsLeadByte(static_cast<unsigned char>(*inp)) && inleft >= 2) {
      // Skipping the lead byte alone would have the trail byte read as a character of its own.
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
  // On failure the caller's string keeps its old content.
  if (ok) *out = std::move(result);
  return ok;
}

}  // namespace

std::string ToSjis(std::string_view utf8) {
  std::string out;
  Convert(Direction::kToSjis, utf8, &out, "?");
  return out;
}

bool TryToSjis(std::string_view utf8, std::string* out) {
  return Convert(Direction::kToSjis, utf8, out, nullptr);
}

std::string FromSjis(std::string_view sjis) {
  std::string out;
  Convert(Direction::kFromSjis, sjis, &out, "\xEF\xBF\xBD");
  return out;
}

bool SjisIsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int SjisCompareNoCaseN(const char* a, const char* b, size_t n) {
  size_t i = 0;
  while (i < n) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    // Trail bytes can look like letters: 83 41 and 83 61 are different characters and must not be
    // folded together. Unequal lead bytes fall through and differ below, so both strings stay in
    // step.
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

// The limit is the largest size_t, so both strings must end in NUL.
int SjisCompareNoCase(const char* a, const char* b) { return SjisCompareNoCaseN(a, b, static_cast<size_t>(-1)); }

// The last byte alone cannot decide: 95 5C is one character whose trail byte equals a backslash.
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

bool SjisIsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (SjisIsLeadByte(c))
      ++i;
    else if (c == '\\' || c == '/')
      return false;
  }
  return true;
}

}  // namespace plat
