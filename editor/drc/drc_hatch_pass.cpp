// The hatched-fill pass of the design rule check: its hatch lines, its pair
// checks, its recorder and its run (see drc_hatch_pass.h; the report section
// is in drc_hatch_pass_report.cpp).
#include "editor/drc/drc_hatch_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_checks.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/progress/progress.h"
#include "core/base/res/string_table.h"
#include "core/base/check/check_strings.h"
#include "core/db/pages/drc_param.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/display/hatch_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_check_shapes.h"
#include "core/nets/sig_lines.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_levels.h"
#include "core/tables/check_maxima.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_pads.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_line_widths.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_pad_shape.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_rule_cache.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_run_internal.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr char kHeapCaption[] = "DRC";

// Clearance items and the pair index each pairing names.
constexpr int32_t kItemPin = 17, kItemVia = 18, kItemHole = 19, kItemLine = 32, kItemFill = 48;
constexpr int kPairFillVia = 12, kPairFillLine = 13, kPairFillFill = 14, kPairFillPin = 15, kPairFillHole = 16;

// A pairing's outcome: go on, or the error array is full (a cancel is
// asked for between pairings).
enum class Went { kOn, kFull };

// The state belongs to the scope object that DrcHatch_Run creates, so this reference is to be used
// only while that run is under way.
DrcShapeTables& Shapes() { return DrcRun_State().shapes; }

// One fill with its hatch lines and their extent.
struct HatchedFill {
  // Points into the fill set that was hatched, so that set must neither move nor change while the
  // list is in use. HatchLayer therefore gathers the sets of all levels before DrcHatch_CheckLayer
  // builds its lists.
  const DrcFillPiece* piece = nullptr;
  int32_t net = -1;
  // Pair records point at these elements (SetLineSide), so the vector must not grow or be
  // reordered once the checks begin. It may be empty, and the pairing loops skip such a fill.
  std::vector<DRCLA> lines;
  DrcCheckArea box{};  // every line's box
  DrcIndex index;      // over the lines, each box widened by half the line width
};
struct HatchedList {
  int32_t level = 0;
  std::vector<HatchedFill> fills;
  bool Empty() const { return fills.empty(); }
};

// The hatch lines of f whose box meets the area, in their order; fn returns
// false to stop (then false).
template <typename Fn>
bool EachNear(const HatchedFill& f, const DrcCheckArea& area, Fn fn) {
  // The fill's whole box is tried first, so a distant fill costs one comparison. Each candidate's
  // own box is then tested again, so fn sees only lines whose box meets the area, however coarse
  // the query is. A fill without lines has no meaningful box; callers must skip it beforehand.
  if (!DrcIndex_Meets(f.box, area)) return true;
  std::vector<int32_t> found;
  f.index.Query(area, &found);
  for (int32_t j : found) {
    if (!DrcIndex_Meets(f.index.Box(j), area)) continue;
    if (!fn(f.lines[static_cast<size_t>(j)])) return false;
  }
  return true;
}

// The net field of a board fill's page.
int32_t BoardFillNet(const DrcFillPiece& f) {
  // The net is read from the first record of the page the piece was made from. Without a page or a
  // record it is -1, which SameSetNet never treats as a match, so such a fill is still measured
  // against pins on net -1.
  const auto* page = static_cast<const DataPH*>(f.source);
  if (!page || page->cnt < 1) return -1;
  return static_cast<const PzbRec*>(DAM_GetPageData(page))[0].head.phNet;
}

const SymbolRec* PartOf(DDMContext* ctx, int32_t part) {
  // A part without a page gives null, and HatchPartFills then leaves its fills out.
  const uint32_t pageNo = DrcShapes_PartPage(&Shapes(), part);
  if (pageNo == 0 || !ctx) return nullptr;
  return static_cast<const SymbolRec*>(DAM_GetPage(DDM_GetDamHandle(ctx), static_cast<DAMPageNo>(pageNo)));
}

HatchedFill Hatch(DDMContext* ctx, const DrcFillPiece& f, int32_t net, const SymbolRec* part) {
  HatchedFill h;
  h.piece = &f;
  h.net = net;
  h.lines = DrcHatch_FillLines(ctx, f, net, part);
  if (h.lines.empty()) return h;
  // Each hatch line is a copy of the fill's first primitive with new ends, so lines[0].width holds
  // for the whole fill. With a width of 200 each box is widened by 100, and a query need only add
  // the other object's half width and the clearance.
  DrcIndex_BuildLines(&h.index, h.lines.data(), static_cast<int32_t>(h.lines.size()), h.lines[0].width / 2);
  // The union starts from the first line's box, not from the zero box, which would otherwise
  // stretch the extent to the origin.
  h.box = h.index.Box(0);
  for (int32_t j = 1; j < h.index.Size(); ++j) {
    const DrcCheckArea& b = h.index.Box(j);
    h.box = {std::min(h.box.minX, b.minX), std::min(h.box.minY, b.minY), std::max(h.box.maxX, b.maxX),
             std::max(h.box.maxY, b.maxY)};
  }
  return h;
}

HatchedList HatchSet(DDMContext* ctx, const DrcFillSet& set) {
  HatchedList out;
  out.level = set.level;
  // A piece that yields no hatch lines is still added, so HatchedList::Empty tells whether there
  // are pieces, not whether there are lines.
  for (const DrcFillPiece& f : set.pieces) out.fills.push_back(Hatch(ctx, f, BoardFillNet(f), nullptr));
  return out;
}

// A part fill takes the net of its pin.
HatchedList HatchPartFills(DDMContext* ctx) {
  const DrcFillSet& set = Shapes().partFillSet;
  HatchedList out;
  out.level = set.level;
  for (const DrcFillPiece& f : set.pieces) {
    const SymbolRec* part = PartOf(ctx, f.part);
    // The pin is read from prims[0] below, so a piece without primitives has to be dropped here.
    if (!part || f.prims.empty()) continue;
    // The pin of the first primitive decides the net of the whole piece.
    const int32_t net = SearchNetnameFromPin(ctx, part->assignName, f.prims[0].pin);
    out.fills.push_back(Hatch(ctx, f, net, part));
  }
  return out;
}

// Two objects of one set net (not 0 or -1) never conflict here.
bool SameSetNet(int32_t a, int32_t b) { return a == b && a != 0 && a != -1; }
// Fills and line items of one net, 0 excepted, are not paired.
bool SameNetNotZero(int32_t a, int32_t b) { return a == b && a != 0; }

// A negative base clearance turns a pairing off, but with the signal table on, the rules of the
// single objects may still give a clearance. The pairings therefore return early only when both
// are missing.
bool NetRulesOn() { return DrcRun_State().opt.signalTable != 0; }

// Prepares a record with everything but its two sides and the measured result. The check number
// set here is not final: RecordPadLin replaces it for a pad that is measured by its hole.
DrcPairRec NewPair(int16_t level, const DrcPairClearance& c, int pairIndex) {
  DrcPairRec p{};
  DrcErr_InitRecordTail(c.clearance, 0, &p);
  p.level = level;
  DrcPair_Rule(p) = c.rule;
  DrcPair_CheckNo(p) = pairIndex;
  return p;
}

// The record keeps the address of the line, not a copy, so the caller's line must outlive the use
// of the pair. Callers overwrite the source of a hatch side afterwards with the page of its fill.
void SetLineSide(DrcPairRec* p, int side, const DRCLA& line, int16_t kind) {
  const int32_t part = kind == kDrcElemPartLine || kind == kDrcElemPartFill ? line.part : 0;
  if (side == 0) {
    p->attrA = part, p->kindA = kind, p->prim_a = &line, p->netA = line.net, p->logicalNetA = line.logicalNet;
    p->source_a = line.source;
  } else {
    p->attrB = part, p->kindB = kind, p->prim_b = &line, p->netB = line.net, p->logicalNetB = line.logicalNet;
    p->source_b = line.source;
  }
}

// The pair's clearance raised by the rules of both objects; negative: not
// checked.
DrcPairClearance Raised(DrcPairClearance c, const DRCLA& a, int32_t logicalNet, int32_t rule, int pairIndex) {
  // c is passed by value, so the caller's base clearance stays as it was and one pair's rules do
  // not leak into the next.
  DrcScheme_RaiseByNet(&c, a.logicalNet, a.rule, pairIndex);
  DrcScheme_RaiseByNet(&c, logicalNet, rule, pairIndex);
  return c;
}

// Returns 0 when nothing is to be recorded, 1 when the error was stored and -1 when the error
// array is full. The nets are taken from a and b after the measurement, so a caller can impose a
// fill's net by setting it on the line it passes.
int RecordLinLin(const DRCLA& a, const DRCLA& b, DrcPairRec* p) {
  DRCLA ca = a, cb = b;  // the kernel orders the ends of what it is given
  const int cls = drcCheck_LinLin(&ca, &cb, p);
  if (cls == kDrcNone) return 0;
  p->errorClass = static_cast<int16_t>(cls);
  p->netA = a.net;
  p->netB = b.net;
  return DrcHatch_Record(p);
}

// A pad against a hatch line; a clearance pad is passed over, a pad measured
// by its hole takes the fill-to-hole clearance and pair index 16.
int RecordPadLin(const DRCLA& line, const DrcFlashRec& pad, DrcPairRec* p) {
  if ((pad.kindWord & kDrcFlashClassMask) == kDrcFlashClass3) return 0;
  const DrcPadView v = DrcPad_Shape(pad, 0);
  if (DrcPad_IsHole(v)) {
    // The value is the one PadsAgainst set for this pad just before; calling this without that
    // step would use the hole clearance of an earlier pad. A negative value means holes are not
    // checked.
    const int32_t hole = DrcHoleClr_GetFillHole();
    if (hole < 0) return 0;
    p->clearance = hole;
    DrcPair_CheckNo(*p) = kPairFillHole;
  }
  if (v.shape.u < 1) return 0;
  DRCLA copy = line;
  const int cls = drcCheck_PadLin(v.shape, &copy, p);
  if (cls == kDrcNone) return 0;
  p->errorClass = static_cast<int16_t>(cls);
  p->netA = pad.net;
  p->netB = line.net;
  return DrcHatch_Record(p);
}

// The area a pad can reach: its largest half size and the reach around its
// centre.
DrcCheckArea PadArea(const DrcFlashRec& pad, int32_t reach) {
  const DrcPadView v = DrcPad_Shape(pad, 0);
  // The hole's half size counts as well, since a pad may be measured by its hole. With a largest
  // half size of 500 and a reach of 300 the area extends 801 to each side of the centre; the extra
  // 1 makes up for rounding in the halved sizes.
  const int32_t half = std::max({v.shape.u, v.shape.v, pad.holeX / 2, pad.holeY / 2});
  const int32_t m = half + reach + 1;
  return {pad.x - m, pad.y - m, pad.x + m, pad.y + m};
}

// Pads (pins or VIAs) against the hatching of one list.
Went PadsAgainst(DDMContext* ctx, DrcTable<DrcFlashRec>& pads, int16_t kind, int32_t item, int pairIndex,
                 const HatchedList& list, bool netZeroOnly) {
  const int16_t level = DrcConv_Run().currentLevel;
  const DrcPairClearance base = DrcScheme_Base(kItemFill, item);
  if (base.clearance < 0 && !NetRulesOn()) return Went::kOn;
  // Starts as -1, not checked, in case the level's rules give no fill-to-hole clearance. The pad's
  // own rule is applied to it further down.
  int32_t levelHole = -1;
  drcClearanceGet(ctx, level, kItemFill, kItemHole, &levelHole);
  for (int32_t i = 0; i < pads.count; ++i) {
    DrcFlashRec& pad = pads[i];
    if (DrcScheme_PadSkipped(pad)) continue;
    for (const HatchedFill& f : list.fills) {
      if (f.lines.empty()) continue;
      // The two tests differ only for net -1. A pin and a fill both on -1 are measured, while a
      // VIA and a fill both on -1 are passed over. Two objects on net 12 are skipped either way,
      // and two on net 0 are measured either way.
      if (netZeroOnly ? SameNetNotZero(pad.net, f.net) : SameSetNet(pad.net, f.net)) continue;
      // The first line speaks for the whole fill, because all its hatch lines carry the same
      // logical net and rule.
      const DrcPairClearance c = Raised(base, f.lines[0], pad.logicalNet, pad.rule, pairIndex);
      if (c.clearance < 0) continue;
      // This shared value depends on the pad's rule, so it is set anew for each pair, before
      // PadArea's reach and RecordPadLin read it.
      DrcHoleClr_SetFillHole(DrcScheme_RaiseHole(levelHole, pad.rule, kPairFillHole));
      // Whether the pad will be measured by its shape or its hole is decided later, so the search
      // takes the larger clearance. With 200 for the shape and 300 for the hole it reaches 300;
      // with the hole clearance at -1 it reaches 200.
      const DrcCheckArea near = PadArea(pad, std::max(c.clearance, DrcHoleClr_GetFillHole()));
      bool full = false;
      EachNear(f, near, [&](const DRCLA& line) {
        DrcPairRec p = NewPair(static_cast<int16_t>(list.level), c, pairIndex);
        DrcScheme_SetPadSide(&p, 0, &pad, kind);
        SetLineSide(&p, 1, line, kDrcElemHatching);
        p.source_b = f.piece->source;
        // Only a full error array stops the walk; a pair without an error (0) and a stored one (1)
        // both go on to the next line.
        full = RecordPadLin(line, pad, &p) < 0;
        return !full;
      });
      if (full) return Went::kFull;
    }
  }
  return Went::kOn;
}

// Lines (part lines or hatch lines of part fills and other fills) as object
// A against the hatch lines of the fills of 'list'.
struct LineSource {
  const DRCLA* lines;
  int32_t count;
  int16_t kind;
  int32_t net;  // the lines' fill net; INT32_MIN: each line's own
};

Went LinesAgainst(const LineSource& src, const HatchedList& list, int32_t item, int pairIndex,
                  bool (*skip)(int32_t, int32_t), const HatchedFill* only = nullptr) {
  const DrcPairClearance base = DrcScheme_Base(kItemFill, item);
  if (base.clearance < 0 && !NetRulesOn()) return Went::kOn;
  for (int32_t i = 0; i < src.count; ++i) {
    const DRCLA& a = src.lines[i];
    const int32_t netA = src.net == INT32_MIN ? a.net : src.net;
    for (const HatchedFill& f : list.fills) {
      // The comparison is by address, so 'only' must point at an element of this very list; a copy
      // of the fill would match nothing.
      if (only && &f != only) continue;
      if (f.lines.empty() || skip(netA, f.net)) continue;
      const DrcPairClearance c = Raised(base, f.lines[0], a.logicalNet, a.rule, pairIndex);
      if (c.clearance < 0) continue;
      // Half of a's own width and the clearance are added here, while the hatch line's half width
      // is already in its index box. For a width of 200 and a clearance of 150 the box grows by
      // 251.
      const DrcCheckArea near = DrcIndex_LineBox(a, a.width / 2 + c.clearance + 1);
      bool full = false;
      EachNear(f, near, [&](const DRCLA& b) {
        DrcPairRec p = NewPair(static_cast<int16_t>(list.level), c, pairIndex);
        SetLineSide(&p, 0, a, src.kind);
        SetLineSide(&p, 1, b, kDrcElemHatching);
        p.source_b = f.piece->source;
        // The copy carries the net chosen for this source into RecordLinLin, which writes it to
        // the record. The record's primitive pointer still refers to the original line, not to
        // this local.
        DRCLA la = a;
        la.net = netA;
        full = RecordLinLin(la, b, &p) < 0;
        return !full;
      });
      if (full) return Went::kFull;
    }
  }
  return Went::kOn;
}

bool PartLinePassed(int32_t lineNet, int32_t fillNet) { return SameSetNet(lineNet, fillNet); }

Went CheckPartLines(const HatchedList& list) {
  DrcTable<DRCLA>& t = Shapes().partLines;
  for (int32_t i = 0; i < t.count; ++i) {
    if (t[i].pin == -1) continue;  // only the lines of a pin
    // Each part line goes in as a source of one line, and INT32_MIN makes LinesAgainst use that
    // line's own net, since neighbouring part lines may belong to different pins.
    const Went w = LinesAgainst({&t[i], 1, kDrcElemPartLine, INT32_MIN}, list, kItemPin, kPairFillPin, &PartLinePassed);
    if (w != Went::kOn) return w;
  }
  return Went::kOn;
}

Went CheckPartFills(const HatchedList& partFills, const HatchedList& list) {
  for (const HatchedFill& pf : partFills.fills) {
    const LineSource src{pf.lines.data(), static_cast<int32_t>(pf.lines.size()), kDrcElemPartFill, pf.net};
    const Went w = LinesAgainst(src, list, kItemPin, kPairFillPin, &SameSetNet);
    if (w != Went::kOn) return w;
  }
  return Went::kOn;
}

// Hatching against hatching: within one list each fill against the later
// ones, or every fill of 'a' against every fill of 'b'.
Went CheckFillFills(const HatchedList& a, const HatchedList* b) {
  for (size_t i = 0; i < a.fills.size(); ++i) {
    const HatchedFill& fa = a.fills[i];
    const LineSource src{fa.lines.data(), static_cast<int32_t>(fa.lines.size()), kDrcElemHatching, fa.net};
    const HatchedList& other = b ? *b : a;
    // Within one list the inner loop starts after fill i, so no fill meets itself and no pair is
    // reported twice: three fills give 0-1, 0-2 and 1-2. Two different lists have no such overlap,
    // so there the loop starts at 0.
    for (size_t j = b ? 0 : i + 1; j < other.fills.size(); ++j) {
      const Went w = LinesAgainst(src, other, kItemFill, kPairFillFill, &SameNetNotZero, &other.fills[j]);
      if (w != Went::kOn) return w;
    }
  }
  return Went::kOn;
}

// Hatching (object A) against the line items (object B: kind 2 figure lines,
// 8 signal lines).
Went CheckLines(const HatchedList& list) {
  DrcShapeTables& t = Shapes();
  const DrcPairClearance base = DrcScheme_Base(kItemFill, kItemLine);
  if (base.clearance < 0 && !NetRulesOn()) return Went::kOn;
  // The index takes one margin for all its boxes, so it has to be that of the widest item.
  // Narrower items get boxes that are too large, which costs extra candidates but loses none.
  int32_t widest = 0;
  for (int32_t k = 0; k < t.lineItems.count; ++k) widest = std::max(widest, t.lineItems[k].width);
  DrcIndex items;
  DrcIndex_BuildLines(&items, t.lineItems.data(), t.lineItems.count, widest / 2);
  // The query reaches as far as the largest clearance any item's rule gives.
  const int32_t most = std::max(base.clearance, DrcRule_ClearanceMax(kPairFillLine));
  std::vector<int32_t> found;
  for (const HatchedFill& f : list.fills) {
    for (const DRCLA& h : f.lines) {
      items.Query(DrcIndex_LineBox(h, h.width / 2 + std::max(most, 0) + 1), &found);
      for (int32_t k : found) {
        const DRCLA& item = t.lineItems[k];
        if (SameNetNotZero(item.net, f.net)) continue;
        const DrcPairClearance c = Raised(base, h, item.logicalNet, item.rule, kPairFillLine);
        if (c.clearance < 0) continue;
        // The query used the largest clearance of any rule; this test narrows the candidates to
        // the clearance that holds for this pair before the costlier measurement.
        if (!DrcIndex_Meets(items.Box(k), DrcIndex_LineBox(h, h.width / 2 + c.clearance + 1))) continue;
        DrcPairRec p = NewPair(static_cast<int16_t>(list.level), c, kPairFillLine);
        SetLineSide(&p, 0, h, kDrcElemHatching);
        p.source_a = f.piece->source;
        // Figure lines come first in the table and signal lines after them. With a figureLineCount
        // of 40, item 39 is a figure line and item 40 a signal line.
        SetLineSide(&p, 1, item, k < t.figureLineCount ? kDrcElemLine : kDrcElemSignalLine);
        if (RecordLinLin(h, item, &p) < 0) return Went::kFull;
      }
    }
  }
  return Went::kOn;
}

bool Cancelled() { return PROGRESS_Send(DrcRun_State().progress, WM_DOING_ISCANCEL, 0, 0) != 0; }

void Header(int16_t kindA, int16_t kindB, int16_t levelA, int16_t levelB, const char* report) {
  DrcLog_ConnectCheck(kindA, kindB, levelA, levelB, 0, 0, report);
}

// ---- The run ------------------------------------------------------------------------

constexpr int kTypeFigure = 1, kTypeResist = 3, kTypeSilk = 5, kTypeDimension = 6, kTypeOutline = 7,
              kTypeArea = 8, kTypePart = 10, kTypeRouting2 = 15;

struct HatchRun {
  DrcRunState* state = nullptr;  // the run's state, made by DrcHatch_Run's scope
  DDMContext* ctx = nullptr;
  plat::Hwnd view = nullptr;
  const DRCParam* param = nullptr;
  const char* report = nullptr;
  DataPH* levels = nullptr;
  int32_t n = 0;
  int32_t* figureLineWarning = nullptr;
  DDMLHead* sigVias = nullptr;
  // Indexed by level number from 1, so it needs n + 1 entries; entry 0 is not used.
  std::vector<uint8_t> done;

  int Type(int16_t k) const { return TLV_GetLevCode_DatType(levels, k) & 0xF; }
  bool On(int16_t k) const { return TLV_Get_DrcMode(levels, k) == 0; }
  int16_t Layer(int16_t k) const { return TLV_Get_Layer(levels, k); }
  bool Phase(DrcPhase phase, int16_t value = 0) const { return DrcLog_Phase(phase, value, report) != 0; }
  // A layer is checked with all its levels at once, so all of them are marked together. Otherwise
  // the loop in DrcHatch_Run would hatch the same layer again at its next level.
  void MarkLayer(int16_t layer) {
    for (int32_t k = 1; k <= n; ++k)
      if (Layer(static_cast<int16_t>(k)) == layer) done[static_cast<size_t>(k)] = 1;
  }
};

// These levels do not start the check of a layer. This is a different question from NoCopper: a
// silk level that lies on a checked layer still contributes its fills and lines through
// LayerLevels.
bool Skipped(int type) {
  return type == kTypeResist || type == kTypeSilk || type == kTypeDimension || type == kTypeOutline ||
         type == kTypeArea;
}
bool NoCopper(int type) { return type == kTypeFigure || type == kTypeArea || type == kTypePart; }

// The levels of the layer whose fills and lines are taken.
std::vector<int16_t> LayerLevels(const HatchRun& r, int16_t layer) {
  std::vector<int16_t> out;
  for (int32_t k = 1; k <= r.n; ++k) {
    const auto lv = static_cast<int16_t>(k);
    if (r.On(lv) && !NoCopper(r.Type(lv)) && r.Layer(lv) == layer) out.push_back(lv);
  }
  return out;
}

// The caller owns the list and frees it with FreeVias. The result is null when the selection or
// the net groups cannot be made.
DDMLHead* SignalVias(DDMContext* ctx) {
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  DDMLHead* list = nets ? DDM_SigToDDMV(ctx, nets) : nullptr;
  if (nets) DDM_SelectObjFree(ctx, nets);
  if (any) DDM_DelSelCondition(ctx, any);
  return list;
}

// Via layers A and B of the layer, as the ordinary run chooses them; false
// (after the box) when the level has no via layer.
bool ViaLayers(const HatchRun& r, int16_t level, int16_t layer, int16_t* a, int16_t* b) {
  const auto* rows = reinterpret_cast<const LevelRec*>(static_cast<const char*>(DAM_GetPageData(r.levels)) +
                                                       kLevelRowsOffset);
  const auto own = static_cast<int16_t>(TLV_GetViaLayerIdx(r.levels, level));
  int32_t other = 0;
  if (own == 0) return drc_run::ViaLayerBox(), false;
  // A level of this type supplies layer B itself and looks for A, falling back on its own layer
  // when none is found. The other types supply A and look for B, where 0 stands for none.
  if (r.Type(level) == kTypeRouting2) {
    *b = own;
    *a = drcGetSignalViaLevNo(1, layer, level, r.n, rows, &other) ? static_cast<int16_t>(other) : own;
  } else {
    *a = own;
    *b = drcGetSignalViaLevNo(0, layer, level, r.n, rows, &other) ? static_cast<int16_t>(other) : 0;
  }
  return true;
}

// Line widths and shape codes from the line table; the widest line item or
// part line, 50000 when all are 0.
enum class LayerEnd { kDone, kFatal, kCancelled, kFull };

// Converts the layer's fills, pads, VIAs and lines into the shared tables, has them checked and
// empties the tables. On a fatal end or a cancel the tables are left filled, and DrcHatch_Run
// frees them.
LayerEnd HatchLayer(HatchRun& r, int16_t level, int16_t layer) {
  int16_t a = 0, b = 0;
  if (!ViaLayers(r, level, layer, &a, &b)) return LayerEnd::kDone;
  DrcShapeTables& t = Shapes();
  const std::vector<int16_t> levels = LayerLevels(r, layer);
  r.Phase(kDrcPhaseFills, layer);
  for (int16_t lv : levels) {
    if (!DrcPZbConv_DrcPln(r.ctx, lv, 0)) return r.Phase(kDrcPhaseBadFill), LayerEnd::kFatal;
    // The conversion writes into levelFills, so its result is moved away and the set renewed
    // before the next level. One set per level is kept because errors are reported with the level
    // of their fill.
    t.layerFills.push_back(std::move(t.levelFills));
    t.levelFills = DrcFillSet{};
  }
  r.Phase(kDrcPhaseParts, layer);
  // The pads are converted before the test for fills below, since that test also looks at the part
  // fills.
  if (!DrcFlashConv_Pin(*r.state, r.view, a, b, layer, 0, 1)) return r.Phase(kDrcPhaseBadFill), LayerEnd::kFatal;
  const bool fills = std::any_of(t.layerFills.begin(), t.layerFills.end(),
                                 [](const DrcFillSet& s) { return !s.pieces.empty(); }) ||
                     !t.partFillSet.pieces.empty();
  // Without a board fill or part fill there is nothing to hatch, so the VIA and line conversions
  // are spared and the layer counts as done.
  if (!fills) {
    r.MarkLayer(layer);
    drc_run::FreeLayer(*r.state);
    return LayerEnd::kDone;
  }
  r.Phase(kDrcPhaseVias, layer);
  DrcFlashConv_Via(*r.state, r.view, a, b, r.sigVias);
  t.lineItems.Clear();
  t.taperShapes.Clear();
  for (int16_t lv : levels) DrcZLinConv_Lin2(r.ctx, r.view, r.figureLineWarning, lv, &t.lineItems, r.report);
  // Has to be taken between the two loops: it is the boundary by which CheckLines and the
  // write-back below tell figure lines from signal lines.
  t.figureLineCount = t.lineItems.count;
  for (int16_t lv : levels) DrcSLinConv_Lin(r.ctx, lv, &t.lineItems);
  DrcShapes_SetLineWidths(r.ctx, t, 50000, false);
  // Only the level list starts afresh with each layer; the run's error array goes on collecting,
  // as DrcHatch_Record copies every stored error into it.
  DrcErr_ResetLevelList();
  const int checked = DrcHatch_CheckLayer(r.ctx, r.view, layer, a, r.report);
  if (checked == 0) return r.Phase(kDrcPhaseCancelled), LayerEnd::kCancelled;
  r.MarkLayer(layer);
  r.Phase(kDrcPhaseLevelErrors, layer);
  // The last argument is the index of the last signal line, so the test keeps out an empty range.
  // With 40 figure lines and 55 items in all, items 40 to 54 are written back.
  if (t.figureLineCount < t.lineItems.count)
    DDM_DrcRefrectToSigLine(r.ctx, t.lineItems.data(), t.figureLineCount, t.lineItems.count - 1);
  drc_run::FreeLayer(*r.state);
  // A full array still passes through the write-back and the freeing above, unlike a cancel,
  // because the errors found so far are going to be reported.
  return checked < 0 ? LayerEnd::kFull : LayerEnd::kDone;
}

void FreeVias(HatchRun& r) {
  if (r.sigVias) MemFree(nullptr, r.sigVias, nullptr);
  // Cleared so that a second call does nothing.
  r.sigVias = nullptr;
}

}  // namespace

std::vector<DRCLA> DrcHatch_FillLines(DDMContext* ctx, const DrcFillPiece& fill, int32_t net, const SymbolRec* part) {
  auto* page = const_cast<DataPH*>(static_cast<const DataPH*>(fill.source));
  if (!page || fill.prims.empty()) return {};
  const plat::Hwnd owner = SHELL_Port().ViewWindow();
  // Declared outside the block because shape may point into its copy, which must last until the
  // hatching is made.
  std::optional<DrcFillOffset> offset;
  DataPH* shape = page;
  if (DrcConv_Run().figPlaneOffset) {
    offset.emplace(ctx, owner, page);
    // When the fill has no inward copy, it has no hatch lines either; the unshrunk outline is not
    // used in its place.
    if (!offset->get()) return {};
    shape = offset->get();
  }
  DataPH* placed = nullptr;
  if (part) {
    // A part's fill is shrunk first and only then mirrored, turned and moved into place. The
    // inward copy thus depends on the page alone, and all placements of the part can share it
    // within a run.
    placed = DDM_HatchiDisp_PlaneMrrRot(ctx, shape, part->x, part->y, part->placement);
    if (!placed) return {};
    shape = placed;
  }
  HatchLineList* hatch = PZB_Hatching(shape);
  if (placed) MemFree(owner, placed, kHeapCaption);
  if (!hatch) return {};
  std::vector<DRCLA> out;
  // 'last' is the index of the last line, not a count: 9 means ten lines and -1 means none.
  out.reserve(static_cast<size_t>(hatch->last) + 1);
  for (int32_t i = 0; i <= hatch->last; ++i) {
    const HatchLine& s = hatch->line[i];
    // The first primitive supplies what the checks need besides geometry, such as width, rule and
    // logical net. Flags and kind are cleared next, since an arc as first primitive would
    // otherwise turn each hatch line into an arc.
    DRCLA d = fill.prims[0];
    d.flags = 0;
    d.kind = 0;  // a plain segment to the pair checks
    d.x1 = s.x1, d.y1 = s.y1, d.x2 = s.x2, d.y2 = s.y2;
    d.dx = s.x2 - s.x1;
    d.dy = s.y2 - s.y1;
    d.length = Distance_Pnt_to_Pnt(s.x1, s.y1, s.x2, s.y2);
    d.net = net;
    out.push_back(d);
  }
  MemFree(owner, hatch, kHeapCaption);
  return out;
}

int DrcHatch_Record(DrcPairRec* pair) {
  // The pairings let some pairs of one net through to the measurement, so the net rule is applied
  // once more here, to the nets finally written in the record.
  if (pair->errorClass == kDrcNone || SameSetNet(pair->netA, pair->netB)) return 0;
  DrcErrArray& all = DrcErr_Array();
  if (all.Count() > all.capacity) return -1;
  DrcErr_Add(pair);
  // DrcErr_Add files the pair in the layer's list, and the record just filed there is copied into
  // the run's array. The report is written from that array, after the layer's list has been reset.
  all.recs.push_back(DrcErr_LevelList().recs.back());
  if (all.Count() <= all.capacity) return 1;
  // The array has room for one more than its capacity: that one ends the
  // pass, as it ends the ordinary run.
  SHELL_Port().MessageBox(nullptr, EDT_LoadString(EDS_DRC_ERROR_ARRAY_FULL), QNT_LoadString(kIdsDrcFatalCaption),
                          plat::MB_OK);
  return -1;
}

int DrcHatch_CheckLayer(DDMContext* ctx, plat::Hwnd, int16_t layer, int16_t viaLevel, const char* reportPath) {
  DrcShapeTables& t = Shapes();
  std::vector<HatchedList> lists;
  for (const DrcFillSet& set : t.layerFills) lists.push_back(HatchSet(ctx, set));
  const HatchedList partFills = HatchPartFills(ctx);
  // A full array takes precedence over a cancel, and the progress window is asked only after a
  // whole pairing has ended. The results are -1 full, 0 cancelled and 1 go on.
  auto went = [](Went w) { return w == Went::kFull ? -1 : Cancelled() ? 0 : 1; };
  auto each = [&](int16_t kind, auto check) {
    for (const HatchedList& list : lists) {
      if (list.Empty()) continue;
      Header(kind, kDrcElemHatching, viaLevel, static_cast<int16_t>(list.level), reportPath);
      const Went w = check(list);
      if (w != Went::kOn) return w;
    }
    return Went::kOn;
  };
  int state = 1;
  auto step = [&](Went w) {
    state = went(w);
    return state == 1;
  };
  if (t.pinPads.count > 0 &&
      !step(each(kDrcElemPin, [&](const HatchedList& l) {
        return PadsAgainst(ctx, t.pinPads, kDrcElemPin, kItemPin, kPairFillPin, l, false);
      })))
    return state;
  if (t.partLines.count > 0 && !step(each(kDrcElemPartLine, [&](const HatchedList& l) { return CheckPartLines(l); })))
    return state;
  if (!partFills.Empty() &&
      !step(each(kDrcElemPartFill, [&](const HatchedList& l) { return CheckPartFills(partFills, l); })))
    return state;
  for (size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].Empty()) continue;
    const auto lv = static_cast<int16_t>(lists[i].level);
    Header(kDrcElemHatching, kDrcElemHatching, lv, lv, reportPath);
    if (!step(CheckFillFills(lists[i], nullptr))) return state;
    // Later lists only, so two levels of one layer are compared once and not again with the sides
    // exchanged.
    for (size_t j = i + 1; j < lists.size(); ++j) {
      if (lists[j].Empty()) continue;
      if (!step(CheckFillFills(lists[i], &lists[j]))) return state;
    }
  }
  if (t.lineItems.count > 0) {
    for (const HatchedList& list : lists) {
      if (list.Empty()) continue;
      Header(kDrcElemHatching, kDrcElemLine, layer, static_cast<int16_t>(list.level), reportPath);
      if (!step(CheckLines(list))) return state;
    }
  }
  if (t.viaPads.count > 0 &&
      !step(each(kDrcElemVia, [&](const HatchedList& l) {
        // VIAs pass true for netZeroOnly and pins pass false, which decides how objects on net -1
        // are treated.
        return PadsAgainst(ctx, t.viaPads, kDrcElemVia, kItemVia, kPairFillVia, l, true);
      })))
    return state;
  return Cancelled() ? 0 : 1;
}

int DrcHatch_Run(plat::Hwnd view, const DRCParam* param, int32_t* errorTotal, ProgressPort* window,
                 int32_t* figureLineWarning) {
  int32_t totalSink = 0, warningSink = 0;
  if (!errorTotal) errorTotal = &totalSink;
  if (!figureLineWarning) figureLineWarning = &warningSink;
  if (!param || !ENGENV_WorkStore()) return 0;
  HatchRun r;
  r.view = view;
  r.param = param;
  r.report = param->outputs[kDrcOutErrors].path;
  r.figureLineWarning = figureLineWarning;
  DrcHandle h = nullptr;
  // The report is opened once before any work, so a path that cannot be written ends the run here
  // with 0 and not after all layers have been checked.
  if (!DrcFile_OpenAlways(view, &h, r.report)) return 0;
  DrcFile_Close(view, h);

  r.ctx = DDM_Open(ENGENV_WorkStore());
  DrcRunScope runState(r.ctx);  // the run's state, dropped when it returns
  const DrcFillOffsetsRun offsets;  // each fill shrunk once for the whole run
  DrcRunState& st = runState.State();
  r.state = &st;
  st.progress = window;
  r.levels = TLV_Of(r.ctx);
  r.n = r.levels ? drcLevelsInUse(r.levels) : 0;
  // DrcHatch_FillLines reads this setting for every fill, so it has to be in place before the
  // first layer.
  DrcConv_Run().figPlaneOffset = SYS_GetFigPlaneMethod_Offset(r.ctx);
  r.Phase(kDrcPhaseHatchStart);
  DrcOpt_Load(param);
  DrcRule_BuildClearanceCache(r.ctx);
  DrcErr_ResetArray();
  // One place more than the capacity, for the error that ends the pass in DrcHatch_Record.
  DrcErr_Array().recs.reserve(kDrcErrCapacity + 1);
  r.done.assign(static_cast<size_t>(std::max(r.n, 0)) + 1, 0);
  r.sigVias = SignalVias(r.ctx);
  *errorTotal = 0;

  std::set<int16_t> layers;
  for (int32_t k = 1; k <= r.n; ++k) {
    const auto lv = static_cast<int16_t>(k);
    // Collects distinct layers only, to give the progress display its total.
    if (r.On(lv) && !NoCopper(r.Type(lv)) && r.Layer(lv) != 0) layers.insert(r.Layer(lv));
  }
  LayerEnd end = LayerEnd::kDone;
  for (int32_t k = 1; k <= r.n && end == LayerEnd::kDone; ++k) {
    const auto lv = static_cast<int16_t>(k);
    if (!r.On(lv) || r.done[static_cast<size_t>(k)] || Skipped(r.Type(lv))) continue;
    if (r.Type(lv) == kTypeFigure || r.Type(lv) == kTypePart || r.Layer(lv) == 0) {
      r.MarkLayer(r.Layer(lv));
      r.done[static_cast<size_t>(k)] = 1;
      continue;
    }
    // PadsAgainst takes the fill-to-hole clearance from this level, so it must be set before the
    // layer is checked.
    DrcConv_Run().currentLevel = lv;
    DrcProgress_Send(window, 4, lv, static_cast<intptr_t>(layers.size()));
    end = HatchLayer(r, lv, r.Layer(lv));
    r.MarkLayer(r.Layer(lv));  // a layer without a via layer is reported once
  }
  // No report section is written after a fatal end or a cancel, and the error total stays 0, yet
  // the result is 1. A full array does not come here; it goes on to the report below.
  if (end == LayerEnd::kFatal || end == LayerEnd::kCancelled) {
    drc_run::FreeLayer(*r.state);
    FreeVias(r);
    DrcErr_ResetArray();
    DDM_Close(r.ctx);
    st.progress = nullptr;
    return 1;
  }
  r.Phase(kDrcPhaseErrors);
  int32_t written = 0;
  DrcHatch_WriteReport(param, DrcErr_Array().Count(), DrcErr_Array(), &written);
  *errorTotal = written;
  DrcErr_ResetArray();
  // The results go back to the signal VIAs while their list still exists, so this has to come
  // before FreeVias.
  if (r.sigVias && DDM_GetDDMLDataNum(r.sigVias) > 0) DDM_DrcRefrectToSigVia(r.ctx, r.sigVias);
  FreeVias(r);
  r.Phase(kDrcPhaseHatchEnd);
  DDM_Close(r.ctx);
  st.progress = nullptr;
  return 1;
}
