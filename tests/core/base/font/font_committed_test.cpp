// The font file the program ships (seeded into the program folder from res/).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "platform/sjis.h"

namespace {

std::vector<uint16_t> Codes(const std::string& utf8) {
  std::string sjis = plat::ToSjis(utf8);
  std::vector<uint16_t> codes(sjis.size());
  codes.resize(Char2Short(codes.data(), sjis.data(), static_cast<int>(sjis.size())));
  return codes;
}

class CommittedFont : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FNT_Initialize(), 1); }  // any message box fails the test
};

TEST_F(CommittedFont, EveryGlyphIsWellFormed) {
  int glyphs = 0;
  for (FontGlyph* g = FNT_Search(1); g; g = FNT_Search(0), ++glyphs) {
    EXPECT_EQ(FNT_GetFontInformation(g->code), g) << "code " << g->code << " appears twice";
    ASSERT_GE(g->count, 1);
    ASSERT_LE(g->count, 199) << g->code;
    for (int i = 0; i < g->count; ++i) {
      const FontPoint& p = g->points[i];
      if (p.x == kFntPenLift && p.y == kFntPenLift) continue;
      ASSERT_TRUE(p.x >= 0 && p.x <= 32 && p.y >= 0 && p.y <= 32) << g->code << " point " << i;
    }
  }
  EXPECT_GT(glyphs, 0);
}

TEST_F(CommittedFont, CoversSpaceAsciiAndKana) {
  std::string want = " ";
  for (char c = 0x21; c < 0x7F; ++c) want += c;
  want +=
      "ぁあぃいぅうぇえぉおかがきぎくぐけげこごさざしじすずせぜそぞただちぢっつづてでとどなにぬねの"
      "はばぱひびぴふぶぷへべぺほぼぽまみむめもゃやゅゆょよらりるれろゎわゐゑをん"
      "ァアィイゥウェエォオカガキギクグケゲコゴサザシジスズセゼソゾタダチヂッツヅテデトドナニヌネノ"
      "ハバパヒビピフブプヘベペホボポマミムメモャヤュユョヨラリルレロヮワヰヱヲンヴヵヶ"
      "ー゛゜。、・「」　ｱｲｳｯｰﾞﾟ"
      "φ";  // the diameter sign that dimension and leader labels begin with
  for (uint16_t code : Codes(want)) EXPECT_NE(FNT_GetFontInformation(code), nullptr) << std::hex << code;
}

// The strokes of a string stay inside the box its width and height give, also
// when the text is turned and mirrored (up to the rounding of each point).
TEST_F(CommittedFont, RenderedTextStaysInsideItsBox) {
  std::vector<uint16_t> codes = Codes("ABC abc 123 アイウ φ0.60");
  const int32_t height = 200000, x = 5000000, y = -3000000;
  const int n = static_cast<int>(codes.size());
  FmtXY wh = FNT_CalcStrWidth(nullptr, 1, codes.data(), height, n);
  ASSERT_GT(wh.x, 0);
  for (PlaceFlags flags : {0u, 30000u << 8, (135000u << 8) | 1u, 3u}) {
    FmtXY c[4];  // (0, h), (0, 0), (w, h), (w, 0)
    FNT_CalcArea(flags, x, y, wh.x, wh.y, &c[0], &c[1], &c[2], &c[3]);
    // The box's own axes: along the baseline and up the text.
    double ux = c[3].x - c[1].x, uy = c[3].y - c[1].y, vx = c[0].x - c[1].x, vy = c[0].y - c[1].y;
    double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    FntStrokeList* list = FNT_Text2Line(codes.data(), wh.x, height, 1.0, n, x, y, flags, 5, 0, 0, 0);
    ASSERT_NE(list, nullptr);
    int moves = 0;
    for (int i = 0; i < list->count; ++i) {
      const SigPoint& p = list->points[i];
      moves += p.kind == kSigPointFirst;
      double along = ((p.x - c[1].x) * ux + (p.y - c[1].y) * uy) / lu;
      double up = ((p.x - c[1].x) * vx + (p.y - c[1].y) * vy) / lv;
      EXPECT_TRUE(along >= -2 && along <= lu + 2 && up >= -2 && up <= lv + 2)
          << "flags " << flags << " point " << i << " (" << p.x << ", " << p.y << ")";
    }
    EXPECT_GE(moves, 12);  // every visible character draws at least one stroke
    MemFree(nullptr, list, "test");
  }
}

}  // namespace
