#include "platform/dc_raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/dc.h"

namespace plat {

namespace {

// 16.16 fixed-point quotient, widened when the shift would overflow.
int FixedDiv(int x, int y) {
  if (std::abs(x) > 0x7fff) return int((int64_t(x) * 65536) / y);
  return int(x * 65536) / y;
}

int To26Dot6(double v) { return int(v * 64.0); }

// Combines bits into every pixel of [p, to), four at a time: pads filled at a
// close zoom are runs of hundreds of pixels, and the one-pixel loop is not
// vectorised at the build's optimisation level.
template <typename Op>
void CombineRun(uint32_t* p, uint32_t* const to, uint32_t bits, Op op) {
  using Quad = uint32_t __attribute__((vector_size(16)));
  const Quad quad = {bits, bits, bits, bits};
  for (; to - p >= 4; p += 4) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    q = op(q, quad);
    std::memcpy(p, &q, sizeof q);
  }
  for (; p != to; ++p) *p = op(*p, bits);
}

inline void Put(const RasterTarget& t, int x, int y) {
  if (x < t.clip.left() || x > t.clip.right() || y < t.clip.top() || y > t.clip.bottom()) return;
  uint32_t& p = t.bits[size_t(y) * size_t(t.stride) + size_t(x)];
  switch (t.rop) {
    case R2_MERGEPEN: p |= t.colour; break;
    case R2_XORPEN: p ^= t.colour & 0x00FFFFFFu; break;
    default: p = t.colour; break;
  }
}

// Cuts the segment along one axis (a) to [lo, hi], moving the other (b)
// with it. False when nothing is left.
bool CutAxis(double& a1, double& b1, double& a2, double& b2, double lo, double hi) {
  if (a1 < lo) {
    if (a2 <= lo) return false;
    b1 += (b2 - b1) / (a2 - a1) * (lo - a1);
    a1 = lo;
  } else if (a1 > hi) {
    if (a2 >= hi) return false;
    b1 += (b2 - b1) / (a2 - a1) * (hi - a1);
    a1 = hi;
  }
  if (a2 < lo) {
    b2 += (b2 - b1) / (a2 - a1) * (lo - a2);
    a2 = lo;
  } else if (a2 > hi) {
    b2 += (b2 - b1) / (a2 - a1) * (hi - a2);
    a2 = hi;
  }
  return true;
}

// Cuts the segment to the image with a pixel to spare on each side, as the
// stroker does before going to fixed point (the cut ends are fractional and
// decide which pixels the rest takes). False when nothing is left.
bool CutToImage(const RasterTarget& t, double& x1, double& y1, double& x2, double& y2) {
  return CutAxis(x1, y1, x2, y2, -1, t.width + 1) && CutAxis(y1, x1, y2, x2, -1, t.height + 1);
}

// Steps along the major axis from a to b (26.6 fixed point, a before b on
// it), both ends widened by half a pixel for the square caps; put(major,
// minor) for each pixel.
template <typename Put2>
void Walk(int a, int aMinor, int b, int bMinor, Put2&& put) {
  const int inc = FixedDiv(bMinor - aMinor, b - a);
  int minor = aMinor * 1024 - (inc >> 1);
  a -= 32;
  b += 32;
  int m = (a + 32) >> 6;
  const int end = (b + 32) >> 6;
  if (m == end) return;
  const int round = inc > 0 ? 32 : 0;
  minor += (((m * 64) + round - a) * inc) >> 6;
  for (; m < end; ++m, minor += inc) put(m, minor >> 16);
}

}  // namespace

bool RasterRopKnown(int rop) { return rop == R2_COPYPEN || rop == R2_MERGEPEN || rop == R2_XORPEN; }

void RasterLine(const RasterTarget& t, QPoint a, QPoint b) {
  if (a == b) {
    RasterPoint(t, a);
    return;
  }
  double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
  if (!CutToImage(t, x1, y1, x2, y2)) return;
  int X1 = To26Dot6(x1), Y1 = To26Dot6(y1), X2 = To26Dot6(x2), Y2 = To26Dot6(y2);
  if (std::abs(X2 - X1) < std::abs(Y2 - Y1)) {
    if (Y1 > Y2) std::swap(X1, X2), std::swap(Y1, Y2);
    Walk(Y1, X1, Y2, X2, [&](int y, int x) { Put(t, x, y); });
  } else {
    if (X1 == X2) return;
    if (X1 > X2) std::swap(X1, X2), std::swap(Y1, Y2);
    Walk(X1, Y1, X2, Y2, [&](int x, int y) { Put(t, x, y); });
  }
}

void RasterPoint(const RasterTarget& t, QPoint p) { Put(t, p.x(), p.y()); }

void RasterFill(const RasterTarget& t, const QRect& r) {
  // The clip by hand: runs of one row come by the thousand.
  const int left = std::max(r.left(), t.clip.left()), right = std::min(r.right(), t.clip.right());
  const int top = std::max(r.top(), t.clip.top()), bottom = std::min(r.bottom(), t.clip.bottom());
  if (left > right || top > bottom) return;
  const uint32_t xorBits = t.colour & 0x00FFFFFFu;
  for (int y = top; y <= bottom; ++y) {
    uint32_t* row = t.bits + size_t(y) * size_t(t.stride);
    uint32_t* const from = row + left;
    uint32_t* const to = row + right + 1;
    switch (t.rop) {
      case R2_MERGEPEN: CombineRun(from, to, t.colour, [](auto a, auto b) { return a | b; }); break;
      case R2_XORPEN: CombineRun(from, to, xorBits, [](auto a, auto b) { return a ^ b; }); break;
      default: CombineRun(from, to, t.colour, [](auto, auto b) { return b; }); break;
    }
  }
}

}  // namespace plat
