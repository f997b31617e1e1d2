// Builds part-library file images byte by byte from the published layouts
// (header 30 bytes, pads 32, lines 40, texts 96, planes a 22-byte head and
// 40-byte points), independently of the reader's own structs.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace chi_test {

// One zero-filled record of fixed size. Bytes that no call writes stay zero, so gaps between
// fields need no code. The caller keeps each offset plus the field's size within n.
struct Bytes {
  std::string b;
  explicit Bytes(size_t n) : b(n, '\0') {}
  template <typename T>
  Bytes& Put(size_t at, T v) {
    // Copied rather than assigned through a pointer, since fields may lie unaligned: the header
    // has 4-byte values at 10 and 26.
    std::memcpy(&b[at], &v, sizeof v);
    return *this;
  }
  Bytes& Name(size_t at, const char* s, size_t n) {
    // The terminator is not copied. A name ends in a zero only because the record starts zeroed
    // and n leaves a byte free.
    std::memcpy(&b[at], s, std::min(n, std::strlen(s)));
    return *this;
  }
};

struct Pad {
  uint16_t flags = 1;
  int32_t x = 0, y = 0;
  uint16_t viaNo = 1;
  int16_t defVia = -1;
  int16_t pinNo = 1;
  std::string name = "1";
  bool unterminated = false;  // fill all 12 name bytes
};
struct Line {
  uint16_t flags = 8;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t a = 0, b = 0, len = 0;
  int16_t level = 1;
  uint16_t lineNo = 1;
  int16_t pinNo = -1;
};
struct Text {
  int32_t x = 0, y = 0, height = 1000;
  int16_t level = 1;
  uint16_t textLineNo = 1;
  uint16_t mirror = 0, angle = 0;
  std::string chars = "A";
  int countOverride = -1;  // a count other than the characters given
};
struct Plane {
  uint16_t flags = 8;
  int16_t hatch = 0;
  int16_t level = 1;
  uint16_t lineNo = 1;
  int16_t net = -1, pinNo = -1, holes = 0;
  std::vector<Line> points;  // flags carry 0x80 arc, 0x200 end, 0x1000 reversed
  // -1 stands for the index of the last entry in points; a value from 0 up is written as given.
  int lastOverride = -1;
  uint16_t first = 0;
};

struct ChiImage {
  uint16_t version = 200;
  int32_t body[4] = {-1000, -2000, 3000, 4000};
  int32_t height = -1;
  std::vector<Pad> pads;
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<Plane> planes;
  // -1 means the real count, so -1 itself can't be forced, but other negative counts such as -3
  // can.
  int16_t counts[4] = {-1, -1, -1, -1};  // overrides of the header counts

  // Also used for plane points, which have the same 40-byte layout as lines.
  static std::string LineBytes(const Line& l) {
    Bytes r(40);
    r.Put<uint16_t>(0, l.flags).Put<int32_t>(4, l.x1).Put<int32_t>(8, l.y1).Put<int32_t>(12, l.x2);
    r.Put<int32_t>(16, l.y2).Put<int32_t>(20, l.a).Put<int32_t>(24, l.b).Put<int32_t>(28, l.len);
    r.Put<int16_t>(32, l.level).Put<uint16_t>(34, l.lineNo).Put<int16_t>(36, -1).Put<int16_t>(38, l.pinNo);
    return r.b;
  }

  std::string Build() const {
    Bytes h(30);
    auto count = [&](int i, size_t n) { return counts[i] != -1 ? counts[i] : int16_t(n); };
    h.Put<uint16_t>(0, version).Put<int16_t>(2, count(0, pads.size())).Put<int16_t>(4, count(1, lines.size()));
    h.Put<int16_t>(6, count(2, texts.size())).Put<int16_t>(8, count(3, planes.size()));
    for (int i = 0; i < 4; ++i) h.Put<int32_t>(10 + 4 * size_t(i), body[i]);
    h.Put<int32_t>(26, height);
    std::string out = h.b;
    for (const Pad& p : pads) {
      Bytes r(32);
      r.Put<uint16_t>(0, p.flags).Put<int32_t>(4, p.x).Put<int32_t>(8, p.y).Put<uint16_t>(12, p.viaNo);
      r.Put<int16_t>(16, p.defVia).Put<int16_t>(18, p.pinNo);
      // The name field is bytes 20 to 31. Filling all 12 leaves no zero in it, while the other
      // branch copies at most 11 so that one always remains.
      if (p.unterminated) std::memset(&r.b[20], 'N', 12);
      else r.Name(20, p.name.c_str(), 11);
      out += r.b;
    }
    for (const Line& l : lines) out += LineBytes(l);
    for (const Text& t : texts) {
      Bytes r(96);
      r.Put<int32_t>(36, t.x).Put<int32_t>(40, t.y).Put<int32_t>(44, t.height).Put<int16_t>(48, t.level);
      r.Put<uint16_t>(50, t.textLineNo).Put<uint16_t>(52, t.mirror).Put<uint16_t>(54, t.angle);
      r.Put<uint16_t>(56, uint16_t(t.countOverride >= 0 ? t.countOverride : int(t.chars.size())));
      // Codes take two bytes each from 58 to 89, so the 17th character would run into the field at
      // 90. The uint8_t cast stops characters from 0x80 up from being sign-extended.
      for (size_t i = 0; i < t.chars.size() && i < 16; ++i) r.Put<uint16_t>(58 + 2 * i, uint8_t(t.chars[i]));
      r.Put<int16_t>(90, -1);
      out += r.b;
    }
    for (const Plane& p : planes) {
      Bytes r(22);
      // An inclusive index: four points give 3. Every point is written below whatever first and
      // last say, so the two can disagree with the data.
      int last = p.lastOverride >= 0 ? p.lastOverride : int(p.points.size()) - 1;
      r.Put<uint16_t>(0, p.flags).Put<int16_t>(4, p.hatch).Put<uint16_t>(6, p.first).Put<uint16_t>(8, uint16_t(last));
      r.Put<int16_t>(12, p.level).Put<uint16_t>(14, p.lineNo).Put<int16_t>(16, p.net).Put<int16_t>(18, p.pinNo);
      r.Put<int16_t>(20, p.holes);
      out += r.b;
      for (const Line& l : p.points) out += LineBytes(l);
    }
    return out;
  }
};

// A straight side from (x1, y1) to (x2, y2) with extra flags.
inline Line Side(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t flags = 8) {
  Line l;
  l.flags = flags;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  // For straight sides a and b hold the x and y extents; for arcs the tests put the centre there.
  l.a = x2 - x1, l.b = y2 - y1;
  // The sum of both extents, which equals the length for sides parallel to an axis: (0, 0) to
  // (1000, 0) gives 1000.
  l.len = std::abs(x2 - x1) + std::abs(y2 - y1);
  return l;
}

}  // namespace chi_test
