// Texts as check shapes of the design rule check (see drc_conv_lines.h):
// boxes for the silk checks, strokes of the stroke font for the checks that
// need a text's real shape. Part texts are placed by their part; each text
// gets primitives of its own.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/text_line_rect.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/text_line_table.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_key_pages.h"
#include "editor/drc/drc_state.h"

namespace {

constexpr int32_t kPenLift = 45;  // a font point with this x lifts the pen
constexpr uint32_t kDataTypeSilk = 5;

// A board point placed further (by a part), or left as it is.
using PlaceFn = std::function<void(int32_t* x, int32_t* y)>;

struct Pen {
  int32_t x = 0, y = 0;
};

// The strokes of one text; each point is placed by 'place' before its
// segment is built.
void TextStrokes(DDMContext* ctx, int16_t level, const TextRec& text, const PlaceFn& place, DrcTable<DRCLA>* items) {
  const double scale = TTL_GetWidthScale(ctx, text.textLineNo);
  const int32_t width = Get_TextLine_Size(ctx, text.textLineNo);
  const int gap = TTL_GetFontGap(ctx, text.textLineNo);
  const auto map = [&](const FontPoint& f, const Pen& pen) {
    const FmtXY p = FNT_ConvFntPoint(f.x, f.y, text.height, scale, pen.x, pen.y, text.flags);
    FmtXY b = PointOffset(p.x, p.y, text.x, text.y);
    if (place) place(&b.x, &b.y);
    return b;
  };
  Pen pen;
  const int count = std::clamp<int>(text.count, 0, kTextMaxCodes);
  for (int c = 0; c < count; ++c) {
    FontGlyph* glyph = FNT_GetFontInformation(text.codes[c]);
    if (!glyph) continue;  // a blank: no strokes, no advance
    int n = 0;
    const FontPoint* pts = FNT_Point(glyph, &n);
    if (n >= 2) {
      FmtXY cur = map(pts[1], pen);
      for (int k = 2; k < n; ++k) {
        if (pts[k].x == kPenLift) {
          if (++k < n) cur = map(pts[k], pen);
          continue;
        }
        const FmtXY next = map(pts[k], pen);
        DRCLA d{};
        drcLineDataSet(cur.x, cur.y, next.x, next.y, level, text.textLineNo, width, &d);
        d.source = nullptr;  // the stroke arrays go with the text
        items->Append() = d;
        cur = next;
      }
    }
    if (n >= 1) {
      const FmtXY adv = FNT_ConvFntPoint(pts[0].x + gap, pts[0].y, text.height, scale, pen.x, pen.y, text.flags);
      pen = Pen{adv.x, adv.y};
    }
  }
}

// Calls fn(text) for every live text of the page.
template <typename Fn>
void ForTexts(DataPH* page, Fn fn) {
  const auto* recs = static_cast<const TextRec*>(DAM_GetPageData(page));
  for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(TextRec)); i < n; ++i)
    if (!(recs[i].status & kTextDeleted)) fn(recs[i]);
}

// Every text of the placed parts' shapes that lands on 'level' (the swap
// level on a mirrored part), with the part's placement.
template <typename Fn>
void ForPartTexts(DDMContext* ctx, int16_t level, Fn fn) {
  DataPH* levels = TLV_Of(ctx);
  const DrcKeyPages keyPages(kKindShapeText, 4);
  drc_conv::ForEachPart([&](DataPH*, const SymbolRec& part) {
    const bool mirrored = (part.placement & kPlaceMirrorX) != 0;
    const PlaceFn place = [&part](int32_t* x, int32_t* y) {
      sym_mir_rot(part.placement & kPlaceMirrorX, PlaceRotation(part.placement), part.x, part.y, x, y);
    };
    const int32_t shapeKey = static_cast<int16_t>(part.shapeKey);
    for (DataPH* p = keyPages.Oldest(shapeKey); p;
         p = dam_PrevPage(p, kKindShapeText, 4, shapeKey)) {
      int16_t textLevel = static_cast<int16_t>(p->key[0].value);
      if (mirrored) textLevel = TLV_GetSwapLevel(levels, textLevel);
      if (textLevel == level) ForTexts(p, [&](const TextRec& t) { fn(t, place); });
    }
    return true;
  });
}

DRCLA BoxEdge(FmtXY a, FmtXY b, int16_t level, int32_t textLineNo) {
  DRCLA d{};
  d.kind = kDrclaLine;
  d.x1 = a.x, d.y1 = a.y, d.x2 = b.x, d.y2 = b.y;
  d.dx = b.x - a.x, d.dy = b.y - a.y;
  d.length = static_cast<int32_t>(std::lround(std::hypot(double(d.dx), double(d.dy))));
  d.level = level;
  d.lineTable = textLineNo;
  d.net = d.logicalNet = -1;
  d.pin = -1;
  d.width = 1;
  return d;
}

// The text's box, corners lower-left, lower-right, upper-right, upper-left,
// each moved outward by h and placed, as a closed piece of four edges.
DrcFillPiece TextBox(const TextRec& t, int16_t level, int32_t h, const PlaceFn& place) {
  const TextCorner& ul = t.corner[0];
  const TextCorner& ll = t.corner[1];
  const TextCorner& ur = t.corner[2];
  const TextCorner& lr = t.corner[3];
  FmtXY c[4] = {{ll.x - h, ll.y - h}, {lr.x + h, lr.y - h}, {ur.x + h, ur.y + h}, {ul.x - h, ul.y + h}};
  if (place)
    for (FmtXY& p : c) place(&p.x, &p.y);
  DrcFillPiece piece;
  piece.source = &t;
  piece.level = level;
  piece.secondCount = 3;
  for (int i = 0; i < 4; ++i) piece.prims.push_back(BoxEdge(c[i], c[(i + 1) % 4], level, t.textLineNo));
  return piece;
}

}  // namespace

void DrcText_ToLines(DDMContext* ctx, int16_t level, const TextRec& text, DrcTable<DRCLA>* items) {
  TextStrokes(ctx, level, text, nullptr, items);
}

void DrcPartText_ToLines(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items) {
  ForPartTexts(ctx, level, [&](const TextRec& t, const PlaceFn& place) { TextStrokes(ctx, level, t, place, items); });
}

void DrcLevelText_ToLines(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items) {
  for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 1, level); p; p = dam_PrevPage(p, kKindTexts, 1, level))
    ForTexts(p, [&](const TextRec& t) { TextStrokes(ctx, level, t, nullptr, items); });
}

int32_t DrcTextConv_Pln(DrcRunState& run, int16_t level, int16_t layer) {
  DDMContext* ctx = run.ctx;
  DataPH* levels = TLV_Of(ctx);
  std::vector<DrcFillPiece>& boxes = run.shapes.textBoxes;
  for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0)) {
    const auto textLevel = static_cast<int16_t>(p->key[0].value);
    if (TLV_GetLevCode_DatType(levels, textLevel) != kDataTypeSilk || TLV_Get_Layer(levels, textLevel) != layer)
      continue;
    ForTexts(p, [&](const TextRec& t) {
      boxes.push_back(TextBox(t, level, Get_TextLine_Size(ctx, t.textLineNo) / 2, nullptr));
    });
  }
  return static_cast<int32_t>(boxes.size());
}

int32_t DrcSymTextConv_Pln(DrcRunState& run, int16_t level) {
  std::vector<DrcFillPiece>& boxes = run.shapes.partTextBoxes;
  ForPartTexts(run.ctx, level, [&](const TextRec& t, const PlaceFn& place) { boxes.push_back(TextBox(t, level, 0, place)); });
  return static_cast<int32_t>(boxes.size());
}
