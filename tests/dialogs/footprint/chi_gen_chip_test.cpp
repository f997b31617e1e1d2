// The chip generator: the worked example byte for byte, pin 2 first, the
// halving of odd lengths, fill-mode pads and the extent.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/dialogs/footprint/chi_gen_fixture.h"

namespace {

using namespace chigen_test;

ChiGenParam Chip(double x, double len) {
  ChiGenParam p = Param();
  p.termSpanX = x, p.termLen = len;
  return p;
}

template <class T>
void Append(std::vector<unsigned char>* out, const T& rec) {
  const auto* b = reinterpret_cast<const unsigned char*>(&rec);
  out->insert(out->end(), b, b + sizeof rec);
}

ChiLinRec Line(uint16_t flags, std::vector<int32_t> v, int16_t level, uint16_t lineNo, int16_t pin) {
  ChiLinRec r{};
  r.flags = flags;
  r.x1 = v[0], r.y1 = v[1], r.x2 = v[2], r.y2 = v[3], r.a = v[4], r.b = v[5], r.length = v[6];
  r.level = level, r.lineNo = lineNo, r.minus1 = -1, r.pinNo = pin;
  return r;
}

TEST(ChiGenChip, WorkedExampleByteForByte) {
  ChiGenParam p = Chip(3.2, 0.8);
  p.termLine = kRowOf04;
  p.silkLevel = 2, p.silkLine = 0, p.silkX = 2.0, p.silkY = 1.2;
  const ChiGenPart part = Build(ChiGenKind::Chip, p);

  std::vector<unsigned char> want;
  ChiHeader h{};
  h.version = 200, h.viaCount = 2, h.lineCount = 6, h.textCount = 0, h.planeCount = 0;
  const int32_t body[4] = {-160000, -60000, 160000, 60000};
  std::memcpy(h.body, body, sizeof body);
  h.height = -1;
  Append(&want, h);
  for (const auto& [x, pin] : {std::pair{120000, 2}, std::pair{-120000, 1}}) {
    ChiViaRec v{};
    v.flags = 1, v.x = x, v.y = 0, v.viaNo = 5, v.defViaNo = -1, v.pinNo = int16_t(pin);
    v.pinName[0] = char('0' + pin);
    Append(&want, v);
  }
  Append(&want, Line(1, {100000, 0, 140000, 0, 40000, 0, 40000}, 1, kRowOf04 + 1, 2));
  Append(&want, Line(1, {-140000, 0, -100000, 0, 40000, 0, 40000}, 1, kRowOf04 + 1, 1));
  Append(&want, Line(8, {-100000, -60000, 100000, -60000, 200000, 0, 200000}, 2, 1, -1));
  Append(&want, Line(8, {100000, -60000, 100000, 60000, 0, 120000, 120000}, 2, 1, -1));
  Append(&want, Line(8, {-100000, 60000, 100000, 60000, 200000, 0, 200000}, 2, 1, -1));
  Append(&want, Line(8, {-100000, -60000, -100000, 60000, 0, 120000, 120000}, 2, 1, -1));
  EXPECT_EQ(ChiGenBytes(part), want);
}

TEST(ChiGenChip, OddLengthsHalveTowardZero) {
  // u(1.00001) = 100001: the terminals' outer ends at +-50000.
  const ChiGenPart part = Build(ChiGenKind::Chip, Chip(1.00001, 0.2));
  EXPECT_EQ(part.vias[0].x, 50000 - 10000);
  EXPECT_EQ(part.vias[1].x, 10000 - 50000);
  EXPECT_EQ(Body(part.header), (std::vector<int32_t>{-50000, -10000, 50000, 10000}));  // the terminal's line
  // An odd silk side keeps its nominal extent although its ends are one closer.
  ChiGenParam p = Chip(3.2, 0.8);
  p.silkLevel = 2, p.silkX = 2.00001, p.silkY = 1;
  const ChiLinRec bottom = Build(ChiGenKind::Chip, p).silkLines[0];
  EXPECT_EQ(Ends(bottom), (std::vector<int32_t>{-100000, -50000, 100000, -50000}));
  EXPECT_EQ(Extents(bottom), (std::vector<int32_t>{200001, 0, 200001}));
  // X = 2L: the terminals meet at the centre.
  const ChiGenPart meet = Build(ChiGenKind::Chip, Chip(1.6, 0.8));
  EXPECT_EQ(meet.padLines[0].x1 - 10000, 0);  // pin 2's line starts h(w) right of 0
  EXPECT_EQ(meet.padLines[1].x2 + 10000, 0);
}

TEST(ChiGenChip, FillModePadsPinTwoFirstLeftSideRunningDown) {
  ChiGenParam p = Chip(3.2, 0.8);
  p.padMode = 1, p.termWidth = 0.6, p.maskLevel = 4, p.maskWidth = 0.4, p.maskFill = 3;
  const ChiGenPart part = Build(ChiGenKind::Chip, p);
  ASSERT_EQ(part.planes.size(), 4u);
  ExpectCountsMatch(part);
  const ChiGenPlane& two = part.planes[0];
  const ChiGenPlane& one = part.planes[1];
  EXPECT_EQ(two.head.pinNo, 2);
  EXPECT_EQ(one.head.pinNo, 1);
  EXPECT_EQ(two.head.hatch, 0);
  EXPECT_EQ(Ends(two.points[0]), (std::vector<int32_t>{80000, -30000, 160000, -30000}));
  EXPECT_EQ(Ends(two.points[3]), (std::vector<int32_t>{80000, -30000, 80000, 30000}));
  EXPECT_EQ(Ends(one.points[3]), (std::vector<int32_t>{-160000, 30000, -160000, -30000}));
  EXPECT_EQ(Extents(one.points[3]), (std::vector<int32_t>{0, 60000, 60000}));
  // A smaller mask shrinks on every side. 0.4 - 0.6 is -0.19999999999999996
  // in double: u gives -19999, g = -9999, the length 80000 - 19999.
  const ChiGenPlane& mask = part.planes[2];
  EXPECT_EQ(Ends(mask.points[0]), (std::vector<int32_t>{150001 - 60001, -20000, 150001, -20000}));
  EXPECT_EQ(mask.head.planeLineNo, 4);
  // Extent in y: the terminal's 0.6 width while no silk or outline is set.
  EXPECT_EQ(Body(part.header), (std::vector<int32_t>{-160000, -30000, 160000, 30000}));
}

}  // namespace
