// Records and tables for the footprint generators' engine tests: a line and
// a plane-line table whose rows name aperture sizes of 0.1 mm steps, and a
// record with the usual levels set.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/zevdlg_strings.h"

namespace chigen_test {

// Row i of both tables has aperture i + 1 of size (i + 1) * 0.1 mm; the last
// line row has no aperture.
inline ChiGenTables Tables() {
  ChiGenTables t;
  for (int32_t i = 0; i < 10; ++i) {
    t.apertures.push_back({(i + 1) * 10000, int16_t(i % 2)});
    t.lines.push_back({100 + i, i + 1});
    t.planeLines.push_back({200 + i, i + 1});
  }
  t.lines.push_back({999, 0});
  return t;
}
inline constexpr int32_t kRowOf02 = 1;  // 0.2 mm
inline constexpr int32_t kRowOf04 = 3;  // 0.4 mm
inline constexpr int32_t kRowNoSize = 10;

// Terminal on level 1, the others off; line mode with the 0.2 mm line; fill
// lines of 0.1 mm; dummy via 5.
inline ChiGenParam Param() {
  ChiGenParam p{};
  p.termLevel = 1;
  p.termLine = kRowOf02;
  p.resistLine = p.maskLine = p.otherLine = kRowOf02;
  p.termFill = p.resistFill = p.maskFill = p.otherFill = 0;
  p.silkLine = p.outlineLine = 0;
  p.dummyViaNo = 5;
  return p;
}

inline ChiGenParam Qfp(int32_t nx, int32_t ny, double pitch, double len, double span) {
  ChiGenParam p = Param();
  p.pinCountX = nx, p.pinCountY = ny, p.pitch = pitch, p.termLen = len;
  p.termSpanX = p.termSpanY = span;
  return p;
}

inline ChiGenPart Build(ChiGenKind kind, const ChiGenParam& p, const ChiGenTables& t = Tables()) {
  ChiGenPart part;
  const int r = ChiGenBuild(kind, p, t, &part);
  EXPECT_EQ(r, 0) << zev::ZevLoadString(r);
  return part;
}

struct XY {
  int32_t x, y;
  bool operator==(const XY&) const = default;
};
inline XY At(const ChiViaRec& v) { return {v.x, v.y}; }

inline std::vector<int32_t> Ends(const ChiLinRec& l) { return {l.x1, l.y1, l.x2, l.y2}; }
inline std::vector<int32_t> Extents(const ChiLinRec& l) { return {l.a, l.b, l.length}; }
inline std::vector<int32_t> Body(const ChiHeader& h) { return {h.body[0], h.body[1], h.body[2], h.body[3]}; }

inline int32_t LineRecords(const ChiGenPart& p) {
  return int32_t(p.padLines.size() + p.silkLines.size() + p.outlineLines.size());
}
// The header announces exactly the records that follow.
inline void ExpectCountsMatch(const ChiGenPart& p) {
  EXPECT_EQ(p.header.viaCount, int16_t(p.vias.size()));
  EXPECT_EQ(p.header.lineCount, LineRecords(p));
  EXPECT_EQ(p.header.planeCount, int16_t(p.planes.size()));
  EXPECT_EQ(p.header.textCount, 0);
  EXPECT_EQ(p.header.version, 200);
  EXPECT_EQ(p.header.height, -1);
}

}  // namespace chigen_test
