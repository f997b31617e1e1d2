// Texts drawn through the display context with the installed stroke font:
// the segments that reach the device are exactly the glyphs' strokes, with
// the pen lifted between strokes and between letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/db/figures/text_record.h"
#include "core/db/files/db_init.h"
#include "core/display/display_list.h"
#include "core/display/draw_state.h"
#include "core/display/line_draw.h"
#include "core/display/page_draw.h"
#include "core/tables/text_line_table.h"
#include "platform/dc_recording.h"
#include "platform/paths.h"
#include "tests/core/display/display_fixture.h"

namespace {

using Segment = std::pair<std::pair<int, int>, std::pair<int, int>>;

Segment Seg(FmtXY a, FmtXY b) {
  std::pair<int, int> p{a.x, a.y}, q{b.x, b.y};
  return p < q ? Segment{p, q} : Segment{q, p};
}

// The segments a recording draws, read as the device would: a move starts a
// figure, a line extends it, closing a figure joins its end to its start.
std::vector<Segment> DrawnSegments(const plat::RecordingDc& dc) {
  std::vector<Segment> out;
  FmtXY pos{0, 0}, start{0, 0};
  for (const std::string& call : dc.Calls()) {
    std::istringstream in(call);
    std::string op;
    FmtXY p{0, 0};
    in >> op >> p.x >> p.y;
    if (op == "MoveTo") {
      pos = start = p;
    } else if (op == "LineTo") {
      if (p.x != pos.x || p.y != pos.y) out.push_back(Seg(pos, p));
      pos = p;
    } else if (op == "CloseFigure") {
      if (pos.x != start.x || pos.y != start.y) out.push_back(Seg(pos, start));
      pos = start;
    } else {
      EXPECT_TRUE(op == "BeginPath" || op == "EndPath" || op == "StrokePath" || op == "SelectObject") << call;
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct TextStrokes : tolva::test::DisplayFixture {
  static constexpr int32_t kHeight = 320;  // ten design units a font unit
  static constexpr int kGap = 5;
  const std::vector<uint16_t> codes{'T', 'O', 'L', 'V', 'A'};

  void SetUp() override {
    DisplayFixture::SetUp();
    DDM_Initialize(ctx, nullptr);  // the text-line and display-mode tables of a new design
    ASSERT_EQ(FntReadFontPath(plat::ProgramFolder() + "text.fnt"), 1);
  }
  void TearDown() override {
    FntClearTable();
    DisplayFixture::TearDown();
  }

  // The font's strokes of the string from (x, y): consecutive points of a
  // glyph between its pen lifts, each letter from the pen of the one before.
  std::vector<Segment> FontSegments(DisplaySC* sc, int32_t x, int32_t y) const {
    std::vector<Segment> out;
    FmtXY pen{x, y};
    for (uint16_t code : codes) {
      const FontGlyph* g = FNT_GetFontInformation(code);
      EXPECT_NE(g, nullptr) << code;
      if (!g) continue;
      auto at = [&](const FontPoint& fp) {
        const FmtXY d = FNT_ConvFntPoint(fp.x, fp.y, kHeight, 1.0, pen.x, pen.y, 0);
        return DSP_LPtoDPz(sc, d.x, d.y);
      };
      bool lifts = false;
      for (int k = 2; k < g->count; ++k) {
        const FontPoint &a = g->points[k - 1], &b = g->points[k];
        const bool liftA = a.x == kFntPenLift && a.y == kFntPenLift;
        const bool liftB = b.x == kFntPenLift && b.y == kFntPenLift;
        lifts |= liftB;
        if (!liftA && !liftB) out.push_back(Seg(at(a), at(b)));
      }
      EXPECT_TRUE(lifts || code == 'O' || code == 'L' || code == 'V') << "the font lifts the pen in " << char(code);
      pen = FNT_ConvFntPoint(g->points[0].x + kGap, g->points[0].y, kHeight, 1.0, pen.x, pen.y, 0);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Both routes that draw texts, thin (display mode 1) and as plain lines
// (mode 3).
TEST_F(TextStrokes, TolvaIsExactlyTheFontsStrokes) {
  struct Case {
    const char* route;
    int mode;
  };
  for (const Case& c : {Case{"page text", 1}, Case{"page text", 3}, Case{"work text", 1}}) {
    SCOPED_TRACE(std::string(c.route) + ", mode " + std::to_string(c.mode));
    plat::RecordingDc dc;
    DisplaySC* sc = Context(&dc);
    ASSERT_NE(sc, nullptr);
    std::vector<Segment> expected;
    dc.Clear();
    if (std::string(c.route) == "page text") {
      DrawState ds = NewDrawState();
      ds.displayMode = c.mode;
      ds.geometricPen = c.mode == 1;
      ds.halfWidth = 0;
      DDM_DrawFontString(sc, codes.data(), 0, kHeight, 1.0, static_cast<int>(codes.size()), 100, -200, 0, kGap, 0, 0,
                         0, &ds, ctx);
      expected = FontSegments(sc, 100, -200);
    } else {
      DspDat text{};
      text.height = kHeight;
      text.count = static_cast<int32_t>(codes.size());
      text.codes = codes.data();
      text.x = -50, text.y = 30;
      DSP_TextData(ctx, window, sc, &text);
      expected = FontSegments(sc, -50, 30);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(DrawnSegments(dc), expected);
    DSP_ReleaseSC(window, sc);
  }
}

// A text just off the view whose strokes reach into it: its box misses the
// clip, its strokes of width 40 do not.
TEST_F(TextStrokes, ATextIsCulledByItsBoxGrownByItsStrokes) {
  TLtblRec* row = TTL_Get_TLtblRec(DDM_Open_TextLineTable(ctx), 1);
  ASSERT_NE(row, nullptr);
  row->aptNo = 0;
  row->width = 40;
  TextRec t{};
  t.textLineNo = 1;
  t.width = 100, t.height = 50;  // the box ends at x = 100
  EXPECT_EQ(TextDispCheckPoint(ctx, &t, 0, 0, 0, DspRect{110, 50, 200, 0}), 1);
  EXPECT_EQ(TextDispCheckPoint(ctx, &t, 0, 0, 0, DspRect{150, 50, 200, 0}), 0);
}

}  // namespace
