// Drawing of line, text, plane and rats pages.
#include "core/display/page_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/font/font_internal.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/base/records/next_data.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/figures/figure_dash.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/pin_smd.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/display/draw_tools.h"
#include "core/display/line_draw.h"
#include "core/display/page_draw_internal.h"
#include "core/display/pass_lookups.h"
#include "core/display/part_pin_net.h"
#include "core/display/plane_draw.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string_walk.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/db/parts/part_records.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"

namespace {

// The same state sits in different bits by record kind. Highlight is bit 29 in figure lines, texts
// and part heads, but bit 2 in signal strings and rats. In use is bit 11 in figure lines and part
// heads, bit 14 in strings and rats. Testing a status with another kind's bit reads an unrelated
// state.
constexpr uint32_t kBit1 = 0x2, kBit2 = 0x4, kBit11 = 0x800, kBit14 = 0x4000, kBit29 = 0x20000000;
constexpr uint32_t kSmdPin = 0x4000;
// Has() is true when one of the bits is set, so a single one of these three turns the white state
// on. The mask fits signal and rats status only: 0x800 is the in-use bit of figure lines.
constexpr uint32_t kSigWhite = 0x800 | 0x200 | 0x400;

bool Has(uint32_t s, uint32_t bits) { return (s & bits) != 0; }

// Whether a string wholly off the clip can be passed over before it is
// converted: its points bound it (SIG_PlainStringBox), grown by its line width.
bool StringOffClip(PassLookups& tables, const SigStringData* s, const void* string, const DspRect& clip) {
  // b comes back as left, bottom, right, top. The margin is the whole line width plus one, 201 for
  // a width of 200, and is summed in 64 bits so that a huge width cannot wrap. When no box can be
  // given the answer is false, and the string goes on to the full tests.
  int64_t b[4];
  if (!SIG_PlainStringBox(string, int64_t{tables.LineRow(s->lineNo).width} + 1, b)) return false;
  return b[2] < clip.x1 || b[0] > clip.x2 || b[3] < clip.y2 || b[1] > clip.y1;
}

// Whether every point of the string is a first point or reached by a
// straight segment.
bool StraightOnly(const void* string, int32_t n) {
  // An empty string passes as straight. That is harmless, because PaintStraightString starts at
  // the second point and then has nothing to paint.
  for (int32_t k = 0; k < n; ++k) {
    const uint16_t kind = SigStringPoint(string, k)->kind;
    if (kind != kSigPointFirst && kind != kSigPointLine) return false;
  }
  return true;
}

int32_t PartKey(const DataPH* partPage) { return partPage ? dam_Get_key_of_DataPH(partPage, 4) : 0; }


// Draws one plane page for screen or print; the two differ only in the last step and in the pin
// highlight. The cheap tests come first: record count, hidden bit, level, then the placed box
// against the clip. The result is 1 whether or not something was drawn. A plane on a level that is
// not shown is dropped even when highlighted, since ignore mode is not asked here.
int PlanePage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip, int16_t level,
              const DataPH* page, const DataPH* partPage, const SymbolRec* part, PlaceFlags place, int32_t ox,
              int32_t oy, bool print) {
  if (!sc || !ds || !page || FigPageRecordCount(page, sizeof(PzbRec)) < 1) return 1;
  const uint32_t status = page->status;
  if (Has(status, 0x4000) || !DDM_IsLevelDisp(ctx, level)) return 1;
  MinMaxRect box;
  PZB_ReCalcArea(&box, page);
  FmtXY lo{INT32_MAX, INT32_MAX}, hi{INT32_MIN, INT32_MIN};
  // lo and hi are taken over all four placed corners, because a placement can reverse an axis. If
  // x from 10 to 30 is mirrored to -10 and -30, the minimum still puts -30 in lo; placing just the
  // two extreme corners without sorting would leave the box inside out.
  for (FmtXY k : {FmtXY{box.minx, box.miny}, FmtXY{box.minx, box.maxy}, FmtXY{box.maxx, box.miny},
                  FmtXY{box.maxx, box.maxy}}) {
    const FmtXY p = DDM_PlacePoint(k.x, k.y, place, ox, oy);
    lo = FmtXY{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = FmtXY{std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // The clip's y1 is its top and y2 its bottom, so y1 is the larger. The comparisons are strict: a
  // box that just touches the clip edge is still drawn.
  if (hi.x < clip.x1 || lo.x > clip.x2 || hi.y < clip.y2 || lo.y > clip.y1) return 1;
  // The first record is read as the page's head, which is why a page with fewer than one record is
  // turned away on entry.
  const PzbHead& head = static_cast<const PzbRec*>(DAM_GetPageData(page))->head;
  SetDrawField(ds, ds->currentNet, 0);
  SetDrawField(ds, ds->displayMode, SYS_GetFigPlaneMethod_Offset(ctx) ? 1 : 2);
  const uint32_t partFlags = part ? part->head : 0;
  // For a placed part, the part's head decides highlight and in use, and the page's own bits
  // 0x2000 and 0x400 count only for design planes. The white state comes from the page in both
  // cases.
  SetDrawField(ds, ds->highlight, part ? Has(partFlags, kBit29) : Has(status, 0x2000));
  SetDrawField(ds, ds->inUse, part ? Has(partFlags, kBit11) : Has(status, 0x400));
  SetDrawField(ds, ds->tableRow, head.lineNo);
  SetDrawField(ds, ds->level, level);
  SetDrawField(ds, ds->white, Has(status, 0x800));
  SetDrawField(ds, ds->planeAngle, head.hatchAngle);
  if (part) {
    // A part that is not highlighted as a whole but has bit 1 set may have single pins
    // highlighted, so the plane's own pin number is asked. Print skips this question and keeps the
    // part's state.
    if (!print && !Has(partFlags, kBit29) && Has(partFlags, kBit1))
      SetDrawField(ds, ds->highlight, IsThisSMDPin(head.pinNo, kSmdPin, PartKey(partPage)));
    SetDrawField(ds, ds->currentNet, DDM_PartPinNet(ctx, PartKey(partPage), head.pinNo));
  } else {
    SetDrawField(ds, ds->currentNet, dam_Get_key_of_DataPH(page, 3));
  }
  // The tools are chosen from the draw state, so each field above has to be set before this point.
  if (print) {
    DDM_SelectPrintTool(ctx, owner, sc, ds, nullptr);
    DDM_PaintPlaneOutline(ctx, owner, sc, ds, page, place, ox, oy);
  } else {
    DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
    DDM_DrawPlaneOutline(ctx, owner, sc, ds, page, place, ox, oy);
  }
  return 1;
}

}  // namespace

namespace {

// The records of a figure-line page, or only those listed (ascending).
int FigLineRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                   int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                   PlaceFlags place, int32_t ox, int32_t oy, const std::vector<int32_t>* only) {
  if (!sc || !ds || !page) return 1;
  SetDrawField(ds, ds->white, 0);
  const bool ignore = ENV_GetDispLevelIgnoreMode(ctx) == 2;
  const bool shown = DDM_IsLevelDisp(ctx, level) != 0;
  const uint32_t pf = part ? part->head : 0;
  // With a part, one test settles the whole page: on a level that is not shown, it is drawn only
  // in ignore mode and with the part highlighted. Design lines have highlight bits of their own
  // and are tested one by one in the loop.
  if (part && !shown && !(ignore && Has(pf, kBit29))) return 1;
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  const bool filled = env && env->figFill != 0;
  const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
  RowMemo row{ctx};
  const int32_t n = FigPageRecordCount(page, sizeof(QNFigRec));
  for (int32_t k = 0, m = only ? int32_t(only->size()) : n; k < m; ++k) {
    const int32_t i = only ? (*only)[size_t(k)] : k;
    // The first index past the page ends the walk, which is why the list has to ascend. With 10
    // records, a list of 3, 12, 7 would stop at 12 and never reach 7.
    if (i >= n) break;
    const QNFigRec& rec = recs[i];
    FmtXY s, e, c;
    int32_t r = 0;
    // The row's width must be known before the visibility test, since a wide line can reach into
    // the clip while its axis lies outside.
    row.For(rec.tableNo);
    if (!LineDispVisible(&rec, row.width, place, ox, oy, clip, &s, &e, &c, &r)) continue;
    SetDrawField(ds, ds->tableRow, rec.tableNo);
    const uint32_t st = rec.status;
    int selected;
    if (part) {
      int hl = Has(pf, kBit29);
      // The part's own highlight wins. Otherwise, with bit 1 set, ignore mode reads the record's
      // highlight bit, and the other modes ask whether this record's pin is the one concerned.
      if (!hl && Has(pf, kBit1)) hl = ignore ? Has(st, kBit29) : IsThisSMDPin(rec.pinNo, kSmdPin, PartKey(partPage));
      SetDrawField(ds, ds->highlight, hl);
      SetDrawField(ds, ds->inUse, Has(pf, kBit11));
      SetDrawField(ds, ds->currentNet, DDM_PartPinNet(ctx, PartKey(partPage), rec.pinNo));
      selected = DDM_SelectDrawingTool(ctx, owner, sc, ds, &rec);
    } else if (ignore) {
      const int hl = Has(st, kBit29);
      // Ignore mode lets a highlighted line through on a level that is not shown. The branch below
      // drops every line of such a level, highlighted or not.
      if (!hl && !shown) continue;
      SetDrawField(ds, ds->highlight, hl);
      SetDrawField(ds, ds->inUse, Has(st, kBit11));
      SetDrawField(ds, ds->currentNet, rec.lgNet);
      selected = DDM_SelectDrawingTool(ctx, owner, sc, ds, &rec);
    } else {
      if (!shown) continue;
      // The tools follow the line's state; a run of like lines keeps them.
      SetDrawField(ds, ds->highlight, Has(st, kBit29));
      SetDrawField(ds, ds->inUse, Has(st, kBit11));
      SetDrawField(ds, ds->currentNet, rec.lgNet);
      selected = DDM_SelectPaintTool(ctx, owner, sc, ds, &rec);
      // Set after the tool choice, so that the drawing call below sees mode 3 whatever the
      // selection left there. Lines of parts and lines in ignore mode keep the mode that was
      // selected.
      if (filled) ds->displayMode = 3;
    }
    if (selected) DDM_DrawRowLineOfType(ctx, sc, ds, row.lineType, rec.kind, s, e, c, r);
  }
  return 1;
}

}  // namespace

int DDM_DrawFigLinePage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                        int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                        PlaceFlags place, int32_t ox, int32_t oy) {
  return FigLineRecords(ctx, owner, sc, ds, clip, level, page, partPage, part, place, ox, oy, nullptr);
}

int DDM_DrawFigLineRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                           int16_t level, const DataPH* page, const std::vector<int32_t>& records) {
  return FigLineRecords(ctx, owner, sc, ds, clip, level, page, nullptr, nullptr, 0, 0, 0, &records);
}

int DDM_DrawFontString(DisplaySC* sc, const uint16_t* codes, int32_t width, int32_t height, double scale, int count,
                       int32_t x, int32_t y, PlaceFlags direction, int gap, PlaceFlags place, int32_t ox, int32_t oy,
                       DrawState* ds, DDMContext* ctx) {
  if (!sc || !ds) return 1;
  if (DSP_LWtoDWz(sc, height, height).y < 5) {
    const int32_t h = dtol(height * scale);
    const FmtXY corners[5] = {{0, 0}, {0, h}, {width, h}, {width, 0}, {0, 0}};
    for (int k = 0; k < 5; ++k) {
      // Two placements in this order: the text's direction about its own point (x, y), then the
      // part's placement about (ox, oy). The fifth corner repeats the first and closes the box.
      const FmtXY p = DDM_PlacePoint(corners[k].x, corners[k].y, direction, x, y);
      const FmtXY q = DDM_PlacePoint(p.x, p.y, place, ox, oy);
      k == 0 ? DSP_MoveToEx(sc, q.x, q.y, nullptr) : DSP_LineTo(sc, q.x, q.y);
    }
    return 1;
  }
  // The text point is placed once here, and the strokes are then walked from (0, 0) and offset by
  // the result, so x and y are not added twice. With no turn, text at (100, 50) in a part at
  // (1000, 0) has its origin at (1100, 50), and a stroke point (5, 0) lands on (1105, 50).
  const FmtXY origin = DDM_PlacePoint(x, y, place, ox, oy);
  plat::Dc* dc = sc->dc;
  // Strokes are gathered into one path and painted together by StrokePath, so BeginPath, EndPath
  // and StrokePath must stay paired around the walk.
  dc->BeginPath();
  // DDM_DrawOneLine needs both ends of a segment, so the last placed point is kept here. A move
  // updates it as well; without that, the next stroke would start at the end of the one before.
  FmtXY prev = origin;
  FntWalkStrokes(codes, count, height, scale, direction, gap, FmtXY{0, 0}, [&](bool move, FmtXY p) {
    const FmtXY q = DDM_PlacePoint(p.x, p.y, place, origin.x, origin.y);
    if (move)
      DSP_MoveToEx(sc, q.x, q.y, nullptr);
    else if (ds->displayMode == 3)
      DSP_LineTo(sc, q.x, q.y);
    else
      DDM_DrawOneLine(ctx, sc, ds->geometricPen, kDrawLine, ds->displayMode, ds->lineEndShape, ds->halfWidth, prev.x,
                      prev.y, q.x, q.y, 0, 0, 0);
    prev = q;
  });
  // Closing the figure here would join the last stroke's end to its start.
  dc->EndPath();
  dc->StrokePath();
  return 1;
}

namespace {

int QNtext(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip, int16_t level,
           const DataPH* page, const SymbolRec* part, PlaceFlags place, int32_t ox, int32_t oy,
           const std::vector<int32_t>* only) {
  if (level == 0) return 0;
  if (!sc || !ds || !page) return 1;
  // No row is loaded yet: -1 makes the first text differ from the current row, so its gap and
  // width scale are looked up. A row left over from an earlier page could otherwise match and
  // leave the defaults 0 and 1.0 in use.
  ds->tableRow = -1;
  SetDrawField(ds, ds->level, level);
  SetDrawField(ds, ds->currentNet, 0);
  int gap = 0;
  double scale = 1.0;
  const auto* texts = static_cast<const TextRec*>(DAM_GetPageData(page));
  const int32_t n = FigPageRecordCount(page, sizeof(TextRec));
  for (int32_t k = 0, m = only ? int32_t(only->size()) : n; k < m; ++k) {
    const int32_t i = only ? (*only)[size_t(k)] : k;
    if (i >= n) break;
    const TextRec& t = texts[i];
    // Texts of a part take their state from the part and skip the visibility test, which is made
    // for design texts only. Design texts mark in use with 0x10000, not with bit 11. Nothing here
    // asks whether the level is shown.
    if (part) {
      SetDrawField(ds, ds->highlight, Has(part->head, kBit29));
      SetDrawField(ds, ds->inUse, Has(part->head, kBit11));
    } else {
      if (!TextDispCheckPoint(ctx, &t, place, ox, oy, clip)) continue;
      SetDrawField(ds, ds->highlight, Has(t.status, kBit29));
      SetDrawField(ds, ds->inUse, Has(t.status, 0x10000));
    }
    const int32_t row = t.textLineNo;
    if (row != ds->tableRow) {
      // The row is written directly, so the changed flag has to be raised by hand for the tool
      // choice that follows. Gap and scale then stay valid for a run of texts of the same row.
      ds->tableRow = row;
      ds->changed = 1;
      gap = TTL_GetFontGap(ctx, row);
      scale = TTL_GetWidthScale(ctx, row);
    }
    DDM_SelectDrawingTool(ctx, owner, sc, ds, &t);
    uint16_t codes[kTextMaxCodes];
    // The record's count is clamped before it sizes the copy: -1 becomes 0 and copies nothing, and
    // a count above kTextMaxCodes is cut to the size of the local buffer.
    const int count = std::clamp<int>(t.count, 0, kTextMaxCodes);
    std::memcpy(codes, t.codes, sizeof(uint16_t) * static_cast<size_t>(count));
    DDM_DrawFontString(sc, codes, t.width, t.height, scale, count, t.x, t.y, t.flags, gap, place, ox, oy, ds, ctx);
  }
  return 1;
}

}  // namespace

int DDM_DrawQNtext(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                   int16_t level, const DataPH* page, const DataPH*, const SymbolRec* part, PlaceFlags place,
                   int32_t ox, int32_t oy) {
  return QNtext(ctx, owner, sc, ds, clip, level, page, part, place, ox, oy, nullptr);
}

int DDM_DrawQNtextRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          int16_t level, const DataPH* page, const std::vector<int32_t>& records) {
  return QNtext(ctx, owner, sc, ds, clip, level, page, nullptr, 0, 0, 0, &records);
}

int DDM_DrawPlanePage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                      int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                      PlaceFlags place, int32_t ox, int32_t oy) {
  return PlanePage(ctx, owner, sc, ds, clip, level, page, partPage, part, place, ox, oy, false);
}

int DDM_DrawPlanePage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                       int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                       PlaceFlags place, int32_t ox, int32_t oy) {
  return PlanePage(ctx, owner, sc, ds, clip, level, page, partPage, part, place, ox, oy, true);
}

int DDM_DrawRatsPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                     const DataPH* page) {
  if (!sc || !ds || !page) return 1;
  SetDrawField(ds, ds->white, 0);
  SetDrawField(ds, ds->currentNet, 0);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  const bool ratsOn = env && ENV_GetRatsDisp(env);
  auto* data = static_cast<uint8_t*>(DAM_GetPageData(page));
  // The sizes are unsigned, so a page size below the header size must give 0 here; a plain
  // subtraction would wrap to a huge length and send the walk far past the page.
  const size_t bytes = page->pageSize > kDataPHBytes ? page->pageSize - kDataPHBytes : 0;
  if (bytes < static_cast<size_t>(kSigPageFirstRecord)) return 1;
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, INT32_MAX);
  while (uint8_t* rec = walk.Next()) {
    // A record shorter than a Rats is passed over, because the copy below reads the full
    // structure.
    if (DDM_DataLength(rec) < kRatsBytes) continue;
    Rats r;
    std::memcpy(&r, rec, sizeof r);
    if (DDM_DataLockCheck(ctx, page, rec) || Has(r.status, kBit1)) continue;
    // A rat with its own display bit is drawn whatever the settings. Any other needs both the rats
    // display switched on and its level shown.
    if (!Has(r.status, kRatsStsDisplay) && !(ratsOn && DDM_IsLevelDisp(ctx, r.level))) continue;
    // Off the view it would draw nothing: skip it before choosing tools.
    void* lt = DDM_Open_LineLineTable(ctx);
    // Half the width plus one, so the halving cannot round the margin too small: a width of 7
    // gives 4, and a missing table gives 1. The 64-bit type keeps the sums below from overflowing
    // near the coordinate limits.
    const int64_t g = (lt ? TLL_Get_ZLinWidth(ctx, lt, r.lineNo) : 0) / 2 + 1;
    if (std::max(r.x1, r.x2) + g < clip.x1 || std::min(r.x1, r.x2) - g > clip.x2 ||
        std::max(r.y1, r.y2) + g < clip.y2 || std::min(r.y1, r.y2) - g > clip.y1)
      continue;
    SetDrawField(ds, ds->highlight, Has(r.status, kBit2));
    SetDrawField(ds, ds->inUse, Has(r.status, kBit14));
    SetDrawField(ds, ds->white, Has(r.status, kSigWhite));
    SetDrawField(ds, ds->level, r.level);
    SetDrawField(ds, ds->tableRow, r.lineNo);
    DDM_SelectDrawingTool(ctx, owner, sc, ds, nullptr);
    DDM_DrawOneLine(ctx, sc, ds->geometricPen, kDrawLine, ds->displayMode, ds->lineEndShape, ds->halfWidth, r.x1,
                    r.y1, r.x2, r.y2, 0, 0, 0);
  }
  return 1;
}

// Remembers the last row only, so records that alternate between two rows are looked up each time.
// The start value INT32_MIN makes the first ordinary row miss. With a pass at hand its cached row
// is used; otherwise the line table is asked, and a missing table gives width 0.
void RowMemo::For(int32_t tableRow) {
  if (tableRow == row) return;
  row = tableRow;
  if (pass) {
    const PassLookups::Row& r = pass->LineRow(row);
    width = r.classWidth;
    lineType = r.lineType;
    return;
  }
  void* lines = TLL_Of(ctx);
  width = lines ? TLL_Get_ZLinWidth(ctx, lines, row) : 0;
  lineType = TLL_GetLineType(ctx, row);
}

// Takes the row from the draw state, so tableRow must be set to the line's row before the call.
void DDM_DrawRowLine(DDMContext* ctx, DisplaySC* sc, DrawState* ds, int kind, FmtXY s, FmtXY e, FmtXY c, int32_t r,
                     bool fillWhole) {
  DDM_DrawRowLineOfType(ctx, sc, ds, TLL_GetLineType(ctx, ds->tableRow), kind, s, e, c, r, fillWhole);
}

void DDM_DrawRowLineOfType(DDMContext* ctx, DisplaySC* sc, DrawState* ds, uint32_t lineType, int kind, FmtXY s,
                           FmtXY e, FmtXY c, int32_t r, bool fillWhole) {
  const int32_t row = ds->tableRow;
  // Only the low two bits hold the dash type: 6 (binary 110) counts as dashed, 5 (binary 101) does
  // not.
  if ((lineType & 3) == 2) {
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    // SplitLine gets radius 0 for a straight line, whatever r holds. The returned list belongs to
    // this function, which frees it after drawing; fillWhole has no effect on the pieces.
    DDMLHead* pieces = SplitLine(s.x, s.y, e.x, e.y, kind == kDrawLine ? 0 : r, c.x, c.y, 0,
                                 TLL_GetShapeDistance(ctx, row, 0), TLL_GetShapeDistance(ctx, row, 1),
                                 TLL_GetShapeDistance(ctx, row, 2), env ? ENV_GetLineLenMin(env) : 0);
    for (int32_t i = 0; i < DDM_GetDDMLDataNum(pieces); ++i) {
      const QNFigRec& p = DDML_Records(pieces)[i].fig;
      DDM_DrawOneLine(ctx, sc, ds->geometricPen, p.kind, ds->displayMode, ds->lineEndShape, ds->halfWidth,
                      p.u.ends.x1, p.u.ends.y1, p.u.ends.x2, p.u.ends.y2, p.p.centre.x, p.p.centre.y, p.length);
    }
    if (pieces) MemFree(nullptr, pieces, "DDML");
    return;
  }
  // fillWhole passes mode 3 for this call alone and leaves the draw state's mode as it was for the
  // next line.
  DDM_DrawOneLine(ctx, sc, ds->geometricPen, kind, fillWhole ? 3 : ds->displayMode, ds->lineEndShape, ds->halfWidth,
                  s.x, s.y, e.x, e.y, c.x, c.y, r);
}

namespace {

// One element of a converted line list: highlight = seed or element bit 2,
// in use = bit 14, white = bits 9-11, the tools chosen with the element.
void PaintSigElement(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                     RowMemo* row, const QNFigRec& el, int seed, bool filled) {
  FmtXY a, b, c;
  int32_t r = 0;
  row->For(el.tableNo);
  // Tested before the draw state is touched, so an element outside the clip costs no tool change.
  if (!SigLineDispVisible(&el, row->width, clip, &a, &b, &c, &r)) return;
  SetDrawField(ds, ds->highlight, seed || Has(el.status, kBit2));
  SetDrawField(ds, ds->inUse, Has(el.status, kBit14));
  SetDrawField(ds, ds->white, Has(el.status, kSigWhite));
  DDM_SelectDrawingTool(ctx, owner, sc, ds, &el);
  if (filled) ds->displayMode = 3;
  // A straight line has no centre, so its start point is passed in that place.
  DDM_DrawOneLine(ctx, sc, ds->geometricPen, el.kind, ds->displayMode, ds->lineEndShape, ds->halfWidth, a.x, a.y, b.x,
                  b.y, el.kind == kDrawLine ? a.x : c.x, el.kind == kDrawLine ? a.y : c.y, r);
}

}  // namespace

void DDM_PaintSigElements(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          DDMLHead* list, int seed, bool filled) {
  RowMemo row{ctx};
  for (int32_t i = 0; i < DDM_GetDDMLDataNum(list); ++i)
    PaintSigElement(ctx, owner, sc, ds, clip, &row, DDML_Records(list)[i].fig, seed, filled);
  if (list) MemFree(nullptr, list, "DDML");
}

namespace {

// A string of straight segments only, painted from its points: the elements
// the line-list conversion would make (from each point to the next, with the
// starting point's marks and the string's hidden and in-use bits) without
// building the list.
void PaintStraightString(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                         RowMemo* row, const void* string, int32_t n, int seed) {
  const uint32_t status = static_cast<const SigStringData*>(string)->status;
  // The deleted bit alone drops the string; one that is also held is still painted.
  if (Has(status, kSigStsDeleted) && !Has(status, kSigStsHeld)) return;
  const uint32_t own = status & (kSigStsHidden | kSigStsInUse);
  if (Has(own, kSigStsHidden)) return;
  // One element serves the whole string: kind and row are set once, and the loop changes only
  // status and ends. A string of n points gives at most n - 1 segments, and none for n below 2.
  QNFigRec el{};
  el.kind = kFigKindLine;
  el.tableNo = static_cast<const SigStringData*>(string)->lineNo;
  for (int32_t k = 1; k < n; ++k) {
    const SigPoint* from = SigStringPoint(string, k - 1);
    const SigPoint* to = SigStringPoint(string, k);
    if (to->kind != kSigPointLine || Has(from->marks, kSigPtMarkHidden)) continue;
    // The hidden case has already returned, so what own adds here is the string's in-use bit,
    // which thereby reaches each segment.
    el.status = from->marks | own;
    el.u.ends = {from->x, from->y, to->x, to->y};
    PaintSigElement(ctx, owner, sc, ds, clip, row, el, seed, false);
  }
}

}  // namespace

int DDM_DrawSigStringPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          const void* netPage, void* stringPage) {
  if (!sc || !ds || !stringPage) return 1;
  ds->white = 0;
  ds->changed = 1;
  PassLookups& tables = DDM_PassLookups(ctx, ds);
  // The callback below is a lambda without captures that gets a single user pointer, so everything
  // it needs travels in this structure. One RowMemo is shared by all strings of the page, and
  // strings of the same row in sequence reuse its lookup.
  struct Walk {
    DDMContext* ctx;
    DDMContext* owner;
    DisplaySC* sc;
    DrawState* ds;
    const DspRect& clip;
    const NetGrpData* net;
    const DataPH* header;
    PassLookups& tables;
    bool ignore;
    RowMemo row;
  } w{ctx, owner, sc, ds, clip, static_cast<const NetGrpData*>(netPage), DAM_GetPageHeader(stringPage),
      tables, tables.IgnoreMode() == 2, RowMemo{ctx, &tables}};
  // Each string is converted and painted on its own, with its own highlight
  // seed: converting the whole page for every string would paint a page of
  // n strings n times. A string off the view is passed over first, before
  // its lock and level are asked; one of straight segments only is painted
  // from its points.
  SIG_ForEachStringRecord(
      ctx, stringPage,
      [](void* string, void* user) {
        auto& w = *static_cast<Walk*>(user);
        const auto* s = static_cast<const SigStringData*>(string);
        if (Has(s->status, kBit1)) return;
        const int32_t n = SIG_StringPoints(string);
        if (StringOffClip(w.tables, s, string, w.clip) || DDM_DataLockCheck(w.ctx, w.header, string)) return;
        const int seed = Has(s->status, kBit2);
        // In ignore mode a highlighted string is painted even though its level is not shown; in
        // other modes the level alone decides.
        if (!(w.tables.LevelShown(s->level) || (w.ignore && seed))) return;
        DrawState* ds = w.ds;
        SetDrawField(ds, ds->level, s->level);
        SetDrawField(ds, ds->tableRow, s->lineNo);
        // Both branches end in PaintSigElement, so straight and converted strings get the same
        // states and tools. The converted list is handed over to DDM_PaintSigElements, which frees
        // it.
        if (StraightOnly(string, n))
          PaintStraightString(w.ctx, w.owner, w.sc, ds, w.clip, &w.row, string, n, seed);
        else
          DDM_PaintSigElements(w.ctx, w.owner, w.sc, ds, w.clip,
                               DDM_SigStrToDDML_Taper(w.ctx, nullptr, w.net, string, 1), seed, false);
      },
      &w);
  return 1;
}
