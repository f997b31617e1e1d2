// The text steps of the wiring-layer pass: which texts take part, their
// strokes, the check area around each and the six text checks in order.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/text_line_rect.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/check_clearance.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_check_texts.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_key_pages.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_pass_wiring_internal.h"
#include "editor/drc/drc_state.h"
#include "editor/drc/drc_wiring_checks.h"

namespace {

constexpr uint32_t kDataTypeWiring = 2;
constexpr uint32_t kDataTypeWiring2 = 15;
constexpr int16_t kKindLayerFigure = 34, kKindText = 27, kKindPartText = 28;

// The level clearances of the text pairs.
struct TextClearances {
  // A negative value means the level has no clearance for that pair. The struct is filled by
  // position in DrcPass_WiringTexts, so the field order must match the order of the lookups there.
  int32_t via, line, fill, pin, hole;
};

int32_t Clearance(DDMContext* ctx, int16_t level, int32_t a, int32_t b) {
  // Starting at -1 makes a lookup that writes nothing read as unset.
  int32_t c = -1;
  drcClearanceGet(ctx, level, a, b, &c);
  return c;
}

// Calls fn(text) for every live text of the page.
template <typename Fn>
void ForLiveTexts(DataPH* page, Fn fn) {
  // fn gets the record inside the page's own data and the callers keep its address, so the text
  // pages must not be changed or freed until the text steps are over.
  const auto* recs = static_cast<const TextRec*>(DAM_GetPageData(page));
  for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(TextRec)); i < n; ++i)
    if (!(recs[i].status & kTextDeleted)) fn(recs[i]);
}

// The texts of the layer's wiring levels, in page order.
std::vector<const TextRec*> BoardTexts(DDMContext* ctx, int16_t layer) {
  DataPH* levels = TLV_Of(ctx);
  std::vector<const TextRec*> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0)) {
    const auto level = static_cast<int16_t>(p->key[0].value);
    const uint32_t type = TLV_GetLevCode_DatType(levels, level);
    // The level comes from the page's key, so data type and layer are tested once per page and
    // hold for its texts.
    if ((type != kDataTypeWiring && type != kDataTypeWiring2) || TLV_Get_Layer(levels, level) != layer) continue;
    ForLiveTexts(p, [&](const TextRec& t) { out.push_back(&t); });
  }
  return out;
}

// A placed part's text on the current level, with the part's placement.
struct PartText {
  const TextRec* text;
  uint32_t mirror;
  int32_t angle, x, y;
};

// A text belongs to a shape, so it is listed once for each part that places the shape: two live
// texts on the level in a shape placed by three unmirrored parts give six entries, each with its
// part's placement.
std::vector<PartText> PartTexts(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  std::vector<PartText> out;
  const DrcKeyPages keyPages(kKindShapeText, 4);
  drc_conv::ForEachPart([&](DataPH*, const SymbolRec& part) {
    const uint32_t mirror = part.placement & kPlaceMirrorX;
    // The key is cut to a signed 16-bit value before it is widened; the Oldest lookup and the page
    // walk must both get this same value.
    const auto shapeKey = static_cast<int32_t>(static_cast<int16_t>(part.shapeKey));
    for (DataPH* p = keyPages.Oldest(shapeKey); p;
         p = dam_PrevPage(p, kKindShapeText, 4, shapeKey)) {
      auto textLevel = static_cast<int16_t>(p->key[0].value);
      // The swap has to come before the comparison. If levels 3 and 4 are swap partners and level
      // is 3, a mirrored part contributes its shape's level 4 texts and an unmirrored part its
      // level 3 texts.
      if (mirror) textLevel = TLV_GetSwapLevel(levels, textLevel);
      if (textLevel != level) continue;
      ForLiveTexts(p, [&](const TextRec& t) {
        out.push_back({&t, mirror, PlaceRotation(part.placement), part.x, part.y});
      });
    }
    return true;
  });
  return out;
}

struct TextRun {
  DrcRunState& state;
  DDMContext* ctx;
  ProgressPort* window;
  TextClearances c;
  int32_t widestText;

  // The six checks on the strokes in 'strokes'; setArea puts the check area
  // around the text before each.
  template <typename SetArea>
  void Check(DrcTable<DRCLA>& strokes, SetArea setArea) const {
    DrcShapeTables& t = state.shapes;
    // With signalTable set, a pair is checked even when its level clearance is negative, and the
    // check is handed that negative value.
    const bool rules = state.opt.signalTable != 0;
    const int32_t n = strokes.count;
    DRCLA* s = strokes.data();
    if (c.via >= 0 || rules) {
      setArea();
      DrcChk_TextVia(ctx, window, c.via, widestText, t.viaPads.count, t.viaPads.data(), n, s, t.largestVia);
    }
    if (c.line >= 0 || rules) {
      setArea();
      DrcChk_TextLine(ctx, window, c.line, widestText, t.lineItems.count, t.figureLineCount, t.lineItems.data(), n,
                      s, t.maxLineWidth);
    }
    if (c.fill >= 0 || rules) {
      setArea();
      DrcChk_TextFill(ctx, window, c.fill, widestText, &t.layerFills, n, s, t.maxLineWidth);
    }
    // Part lines and part fills have no clearance of their own here: they run under the pin
    // condition with the pin clearance and largestPad. Part fills also need pin pads on the layer.
    if (c.pin >= 0 || rules) {
      setArea();
      DrcChk_TextPin(ctx, window, c.pin, widestText, t.pinPads.count, t.pinPads.data(), n, s, t.largestPad);
      setArea();
      DrcChk_TextPartLine(ctx, window, c.pin, widestText, t.partLines.count, t.partLines.data(), n, s,
                          t.largestPad);
      if (t.pinPads.count > 0 && t.partFillSet.Last() >= 0) {
        setArea();
        DrcChk_TextPartFill(ctx, window, c.pin, widestText, &t.partFillSet, n, s, t.largestPad);
      }
    }
  }
};

// One text step: the phase line (34, kind), then for every text its strokes
// (expand), the check area (setArea, given the strokes) and the checks.
template <typename T, typename Expand, typename SetArea>
void TextStep(const TextRun& run, const std::vector<T>& texts, const TextRec* (*get)(const T&), int16_t kind,
              int16_t layer, int16_t viaLayer, const char* report, Expand expand, SetArea setArea) {
  if (texts.empty()) return;
  TextRun r = run;
  r.widestText = INT32_MIN;
  // Taken over the whole list before the first check, so every text of the step is checked with
  // the same widest stroke. INT32_MIN does not survive, as an empty list has already returned.
  for (const T& t : texts) r.widestText = std::max(r.widestText, Get_TextLine_Size(r.ctx, get(t)->textLineNo));
  DrcLog_ConnectCheck(kKindLayerFigure, kind, viaLayer, layer, 0, 0, report);
  DrcScheme_ProgressText(r.window);
  DrcTable<DRCLA>& strokes = r.state.shapes.textStrokes;
  const auto count = static_cast<int32_t>(texts.size());
  for (int32_t i = 0; i < count; ++i) {
    DrcScheme_ProgressStep(r.window, i, count);
    // The table belongs to the run and is reused, so it is emptied to keep the strokes of the text
    // before out of this one's checks.
    strokes.Clear();
    expand(texts[i], &strokes);
    // A text that yields no strokes has nothing to compare and no box to make a check area from.
    if (strokes.count > 0) r.Check(strokes, [&] { setArea(texts[i], strokes); });
  }
  strokes.Clear();
}

// Both ends of every stroke placed by the part; the stroke is rebuilt on
// them so its direction and length follow the ends.
void Place(const PartText& pt, DrcTable<DRCLA>* strokes) {
  for (int32_t k = 0; k < strokes->count; ++k) {
    DRCLA& d = (*strokes)[k];
    int32_t x1 = d.x1, y1 = d.y1, x2 = d.x2, y2 = d.y2;
    sym_mir_rot(pt.mirror, pt.angle, pt.x, pt.y, &x1, &y1);
    sym_mir_rot(pt.mirror, pt.angle, pt.x, pt.y, &x2, &y2);
    // drcLineDataSet writes into d, so the old values are passed from a copy. source is not among
    // its arguments and is put back afterwards.
    const DRCLA was = d;
    drcLineDataSet(x1, y1, x2, y2, was.level, was.lineTable, was.width, &d);
    d.source = was.source;
  }
}

const TextRec* BoardText(const TextRec* const& t) { return t; }
const TextRec* PartTextRec(const PartText& t) { return t.text; }

}  // namespace

int DrcPass_WiringTexts(DrcRunState& state, ProgressPort* window, int16_t layer, int16_t viaLayer,
                        const char* reportPath) {
  DDMContext* ctx = state.ctx;
  const int16_t level = state.conv.currentLevel;
  const TextClearances c{Clearance(ctx, level, 18, 64), Clearance(ctx, level, 32, 64),
                         Clearance(ctx, level, 48, 64), Clearance(ctx, level, 17, 128),
                         Clearance(ctx, level, 19, 128)};
  const bool rules = state.opt.signalTable != 0;
  // One set clearance of the five, or signalTable alone, keeps the pass going. Leaving here writes
  // no phase line and still counts as success.
  if (c.via < 0 && c.line < 0 && c.fill < 0 && c.pin < 0 && c.hole < 0 && !rules) return 1;
  const TextRun run{state, ctx, window, c, 0};
  // The copper stays as it is while the texts are checked.
  const DrcTextCheckScope keepIndexes;
  TextStep(
      run, BoardTexts(ctx, layer), &BoardText, kKindText, layer, viaLayer, reportPath,
      [&](const TextRec* t, DrcTable<DRCLA>* strokes) { DrcText_ToLines(ctx, level, *t, strokes); },
      [](const TextRec* t, const DrcTable<DRCLA>&) { DrcArea_SetText(*t); });
  // A part text's record holds the shape's own coordinates, so the check area comes from the
  // placed strokes, not from the record as for board texts. Place must therefore stay in the
  // expand step, which TextStep runs before setArea.
  TextStep(
      run, PartTexts(ctx, level), &PartTextRec, kKindPartText, layer, viaLayer, reportPath,
      [&](const PartText& t, DrcTable<DRCLA>* strokes) {
        DrcText_ToLines(ctx, level, *t.text, strokes);
        Place(t, strokes);
      },
      [](const PartText&, const DrcTable<DRCLA>& strokes) {
        int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        DrcArea_LinesBox(strokes.data(), strokes.count, &minX, &minY, &maxX, &maxY);
        DrcArea_SetBox(minX, minY, maxX, maxY);
      });
  return 1;
}
