// The silk-against-resist pass and its pair checks (see the header).
#include "editor/drc/drc_pass_silk_resist.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/tables/check_maxima.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_silk_levels.h"
#include "editor/drc/drc_state.h"

namespace {

using LevelTest = bool (*)(int32_t);

DrcShapeTables& T() { return DrcRun_State().shapes; }
DrcCheckArea& Area() { return DrcRun_State().area; }

// Item codes of the clearances.
enum : int32_t {
  kSilkLine = 33, kSilkFill = 51, kSilkText = 65,
  kResistPin = 113, kResistVia = 114, kResistHole = 115, kResistLine = 116, kResistFill = 117,
};

// The widest line W, the largest pin pad P, VIA pad V and hole H.
struct Sizes {
  int32_t w, p, v, h;
};

Sizes LayerSizes(DDMContext* ctx) {
  const DrcShapeTables& t = T();
  return {t.maxLineWidth, t.largestPad, t.largestVia, drcMaxHollSize(ctx)};
}

// The section's clearance at the current level; with one set, the window
// hears the last phase line's short form.
DrcPairClearance Section(ProgressPort* window, int32_t codeA, int32_t codeB) {
  const DrcPairClearance c = DrcScheme_Base(codeA, codeB);
  if (c.clearance >= 0) DrcScheme_ProgressText(window);
  return c;
}

// ---- Pair records ------------------------------------------------------------------

struct Side {
  int32_t part;
  int16_t kind;
  const void* shape;
  int32_t net, logicalNet;
  const void* source;
};

Side PadSide(const DrcFlashRec& pad, int16_t kind) {
  const bool via = kind == kDrcElemResistVia;
  return {via ? 0 : pad.part, kind, &pad, pad.net, pad.logicalNet, pad.source};
}

Side LineSide(const DRCLA& l, int16_t kind) { return {l.part, kind, &l, l.net, l.logicalNet, l.source}; }

// A fill piece: its first outline primitive gives the nets and, for the
// part fills, the owner part.
Side FillSide(const DrcFillPiece& f, int16_t kind, bool partFill) {
  const DRCLA* first = f.prims.empty() ? nullptr : &f.prims[0];
  if (!first) return {partFill ? f.part : 0, kind, nullptr, -1, -1, f.source};
  return {partFill ? first->part : 0, kind, first, first->net, first->logicalNet, f.source};
}

DrcPairRec Pair(const Side& a, const Side& b, int32_t level, const DrcPairClearance& c, int check) {
  DrcPairRec p{};
  p.attrA = a.part, p.kindA = a.kind, p.prim_a = a.shape, p.netA = a.net, p.logicalNetA = a.logicalNet;
  p.source_a = a.source;
  p.attrB = b.part, p.kindB = b.kind, p.prim_b = b.shape, p.netB = b.net, p.logicalNetB = b.logicalNet;
  p.source_b = b.source;
  p.level = level;
  p.clearance = c.clearance;
  DrcPair_Rule(p) = c.rule;
  DrcPair_CheckNo(p) = check;
  return p;
}

// ---- The lists a check walks -----------------------------------------------------

// A line list: line items (kind 8 from the figure-line count on) or part lines.
struct Lines {
  DrcTable<DRCLA>* table;
  int16_t kind;
  bool items;

  int16_t KindOf(int32_t i) const { return items && i >= T().figureLineCount ? int16_t{kDrcElemSignalLine} : kind; }
  DRCLA& operator[](int32_t i) const { return (*table)[i]; }
  int32_t Count() const { return table->count; }
};

Lines LineItems(int16_t kind) { return {&T().lineItems, kind, true}; }
Lines PartLines(int16_t kind) { return {&T().partLines, kind, false}; }

// Fill pieces gathered from one or more sets, in the walk's order.
struct PieceRef {
  DrcFillPiece* f;
  int16_t kind;
  bool partFill;
};
using Pieces = std::vector<PieceRef>;

void AddSet(Pieces* out, DrcFillSet* set, int16_t kind, bool partFill) {
  if (!set || set->Last() < 0) return;
  for (DrcFillPiece& f : set->pieces) out->push_back({&f, kind, partFill});
}

Pieces PartFills(int16_t kind) {
  Pieces out;
  AddSet(&out, &T().partFillSet, kind, true);
  return out;
}

// The pieces of the layer's fill sets, deleted sets left out; with 'setLevel'
// only the sets whose level passes it.
Pieces LayerPieces(int16_t kind, LevelTest setLevel = nullptr) {
  Pieces out;
  for (DrcFillSet& s : T().layerFills)
    if (!setLevel || setLevel(s.level)) AddSet(&out, &s, kind, false);
  return out;
}

Pieces Boxes(std::vector<DrcFillPiece>* boxes, int16_t kind) {
  Pieces out;
  for (DrcFillPiece& f : *boxes) out.push_back({&f, kind, false});
  return out;
}

// ---- Candidate walks ---------------------------------------------------------------

bool CentreIn(const DrcFlashRec& pad, const DrcCheckArea& a) {
  return pad.x >= a.minX && pad.x <= a.maxX && pad.y >= a.minY && pad.y <= a.maxY;
}

// Pads (the outer loop) against second items (indexes 'seconds' into their
// list, already on the row's levels): the area is set from each second item
// in turn (areas[k] for seconds[k]) and a pair is recorded when the pad's
// centre lies in it.
template <typename Record>
void PadCentreLoop(ProgressPort* window, DrcTable<DrcFlashRec>& pads, const std::vector<int32_t>& seconds,
                   const std::vector<DrcCheckArea>& areas, Record record) {
  DrcIndex index;
  index.Build(areas);
  std::vector<int32_t> candidates;
  bool walked = false;
  const int32_t count = pads.count;
  for (int32_t i = 0; i < count; ++i) {
    DrcScheme_ProgressStep(window, i, count);
    DrcFlashRec& pad = pads[i];
    if (DrcScheme_PadSkipped(pad)) continue;
    walked = true;
    index.Query({pad.x, pad.y, pad.x, pad.y}, &candidates);
    for (int32_t k : candidates) {
      Area() = areas[static_cast<size_t>(k)];
      if (CentreIn(pad, Area())) record(pad, seconds[static_cast<size_t>(k)]);
    }
  }
  // The walk over every pair leaves the area of the last second item.
  if (walked && !areas.empty()) Area() = areas.back();
}

// DrcArea_MarkItems over a whole line list, asked of the candidates of the
// current area only: the list's other primitives cannot meet the area, and
// their marks are cleared as the whole-list sweep would clear them.
class Marker {
 public:
  Marker(const Lines& lines, int32_t width) : lines_(lines), width_(width) {
    DrcIndex_BuildLines(&index_, lines.table->data(), lines.Count(), std::abs(width));
  }
  // Marks the list against the run's check area; the marked indexes, ascending.
  const std::vector<int32_t>& Mark() {
    DRCLA* prims = lines_.table->data();
    if (!swept_) {
      for (int32_t i = 0; i < lines_.Count(); ++i) prims[i].flags &= ~kDrcSilkMark;
      swept_ = true;
    }
    for (int32_t i : marked_) prims[i].flags &= ~kDrcSilkMark;
    marked_.clear();
    index_.Query(Area(), &candidates_);
    for (int32_t i : candidates_)
      if (DrcArea_MarkItems(width_, kDrcSilkMark, i, i + 1, prims) != 0) marked_.push_back(i);
    return marked_;
  }

 private:
  Lines lines_;
  int32_t width_;
  DrcIndex index_;
  bool swept_ = false;
  std::vector<int32_t> marked_, candidates_;
};

// Fill pieces (the outer loop) against a line list: the area is the piece's
// box grown by m, the lines are marked with m, and each marked line on the
// line level is recorded with the piece.
template <typename Record>
void LinesByPiece(ProgressPort* window, const Pieces& pieces, LevelTest pieceLevel, int32_t m, const Lines& lines,
                  LevelTest lineLevel, Record record) {
  Marker marker(lines, m);
  const auto count = static_cast<int32_t>(pieces.size());
  for (int32_t k = 0; k < count; ++k) {
    DrcScheme_ProgressStep(window, k, count);
    const PieceRef& b = pieces[static_cast<size_t>(k)];
    if (!pieceLevel(b.f->level)) continue;
    DrcArea_SetFill(m, b.f);
    for (int32_t i : marker.Mark())
      if (lineLevel(lines[i].level)) record(i, b);
  }
}

// Lines (the outer loop) against a second line list: the area is the first
// line's box grown by grow(line), the second list is marked with 'markWidth',
// and each marked line on its level (other than the first line itself) is
// recorded.
template <typename Grow, typename Record>
void LinesByLine(ProgressPort* window, const Lines& a, LevelTest levelA, Grow grow, const Lines& b, LevelTest levelB,
                 int32_t markWidth, Record record) {
  Marker marker(b, markWidth);
  const int32_t count = a.Count();
  for (int32_t i = 0; i < count; ++i) {
    DrcScheme_ProgressStep(window, i, count);
    DRCLA& la = a[i];
    if (!levelA(la.level)) continue;
    DrcArea_SetLine(grow(la), &la);
    for (int32_t j : marker.Mark()) {
      DRCLA& lb = b[j];
      if (&lb != &la && levelB(lb.level)) record(i, j);
    }
  }
}

// Fill pieces against fill pieces: the area is the first piece's box grown by
// m, and a second piece takes part when it is not apart from the area.
template <typename Record>
void FillOverlap(ProgressPort* window, const Pieces& a, LevelTest levelA, int32_t m, const Pieces& b,
                 LevelTest levelB, Record record) {
  std::vector<DrcCheckArea> boxes;
  boxes.reserve(b.size());
  for (const PieceRef& r : b) boxes.push_back(DrcIndex_FillBox(*r.f, 0));
  DrcIndex index;
  index.Build(std::move(boxes));
  std::vector<int32_t> candidates;
  const auto count = static_cast<int32_t>(a.size());
  for (int32_t k = 0; k < count; ++k) {
    DrcScheme_ProgressStep(window, k, count);
    const PieceRef& ra = a[static_cast<size_t>(k)];
    if (!levelA(ra.f->level)) continue;
    DrcArea_SetFill(m, ra.f);
    index.Query(Area(), &candidates);
    for (int32_t j : candidates) {
      const PieceRef& rb = b[static_cast<size_t>(j)];
      if (levelB(rb.f->level) && DrcArea_FillApart(rb.f) == 0) record(ra, rb);
    }
  }
}

// ---- Check families ------------------------------------------------------------------

// Pads against fill pieces by the pad centre in the piece's grown box.
void PadsAgainstPieces(ProgressPort* window, DrcTable<DrcFlashRec>& pads, int16_t padKind, const Pieces& pieces,
                       LevelTest level, int32_t m, const DrcPairClearance& c, int check,
                       std::optional<int32_t> recordLevel) {
  std::vector<int32_t> seconds;
  std::vector<DrcCheckArea> areas;
  for (size_t j = 0; j < pieces.size(); ++j) {
    if (!level(pieces[j].f->level)) continue;
    seconds.push_back(static_cast<int32_t>(j));
    areas.push_back(DrcArea_FillBox(*pieces[j].f, m));
  }
  PadCentreLoop(window, pads, seconds, areas, [&](DrcFlashRec& pad, int32_t j) {
    const PieceRef& b = pieces[static_cast<size_t>(j)];
    DrcPairRec p = Pair(PadSide(pad, padKind), FillSide(*b.f, b.kind, b.partFill),
                        recordLevel.value_or(b.f->level), c, check);
    DrcPlain_PadFill(&pad, b.f, &p);
  });
}

// Pads against lines by the pad centre in the line's grown box; level B's.
void PadsAgainstLines(ProgressPort* window, DrcTable<DrcFlashRec>& pads, int16_t padKind, const Lines& lines,
                      int32_t m, const DrcPairClearance& c, int check) {
  std::vector<int32_t> seconds;
  std::vector<DrcCheckArea> areas;
  for (int32_t j = 0; j < lines.Count(); ++j) {
    if (!DrcSilk_IsSilk(lines[j].level)) continue;
    seconds.push_back(j);
    areas.push_back(DrcArea_LineBox(lines[j], m));
  }
  PadCentreLoop(window, pads, seconds, areas, [&](DrcFlashRec& pad, int32_t j) {
    DRCLA& l = lines[j];
    DrcPairRec p = Pair(PadSide(pad, padKind), LineSide(l, lines.KindOf(j)), l.level, c, check);
    DrcPlain_PadLine(&pad, &l, &p);
  });
}

// Lines marked around fill pieces; the line is side A, level A's.
void LinesAgainstPieces(ProgressPort* window, const Lines& lines, LevelTest lineLevel, const Pieces& pieces,
                        LevelTest pieceLevel, int32_t m, const DrcPairClearance& c, int check, bool levelOfLine) {
  LinesByPiece(window, pieces, pieceLevel, m, lines, lineLevel, [&](int32_t i, const PieceRef& b) {
    DRCLA& l = lines[i];
    DrcPairRec p = Pair(LineSide(l, lines.KindOf(i)), FillSide(*b.f, b.kind, b.partFill),
                        levelOfLine ? l.level : b.f->level, c, check);
    DrcPlain_LineFill(&l, b.f, &p);
  });
}

// Fill pieces against fill pieces; level A's, or B's for part-fill pieces
// when 'partFillLevelB'.
void PiecesAgainstPieces(ProgressPort* window, const Pieces& a, LevelTest levelA, const Pieces& b, LevelTest levelB,
                         int32_t m, const DrcPairClearance& c, int check, bool partFillLevelB) {
  FillOverlap(window, a, levelA, m, b, levelB, [&](const PieceRef& ra, const PieceRef& rb) {
    const int32_t level = partFillLevelB && rb.partFill ? rb.f->level : ra.f->level;
    DrcPairRec p = Pair(FillSide(*ra.f, ra.kind, ra.partFill), FillSide(*rb.f, rb.kind, rb.partFill), level, c, check);
    DrcPlain_FillFill(ra.f, rb.f, &p);
  });
}

// Resist pins against silk pieces (check 38).
void PinsAgainstSilkPieces(DDMContext* ctx, ProgressPort* window, const Pieces& pieces) {
  const DrcPairClearance c = Section(window, kSilkFill, kResistPin);
  if (c.clearance < 0) return;
  const Sizes s = LayerSizes(ctx);
  const int32_t m = s.p > s.h ? c.clearance + s.p / 2 + s.w / 2 : c.clearance + s.h / 2 + s.w;
  PadsAgainstPieces(window, T().pinPads, kDrcElemResistPin, pieces, &DrcSilk_IsSilk, m, c, 38, std::nullopt);
}

}  // namespace

// ---- The checks ------------------------------------------------------------------------

int DrcChk_ResistPinPartSilkFill(DDMContext* ctx, ProgressPort* window) {
  PinsAgainstSilkPieces(ctx, window, PartFills(kDrcElemPartSilkFill));
  return 0;
}

int DrcChk_ResistPinSilkFill(DDMContext* ctx, ProgressPort* window, int16_t, DrcFillSet* set) {
  Pieces pieces;
  AddSet(&pieces, set, kDrcElemSilkFill, false);
  PinsAgainstSilkPieces(ctx, window, pieces);
  return 0;
}

int DrcChk_SilkLineResistPin(DDMContext* ctx, ProgressPort* window, int mode) {
  const DrcPairClearance c = Section(window, kSilkLine, kResistPin);
  if (c.clearance < 0) return 0;
  const Sizes s = LayerSizes(ctx);
  const int32_t m = c.clearance + s.w / 2 + std::max(s.p, s.h) / 2;
  const Lines lines = mode == 0 ? LineItems(kDrcElemSilkLine) : PartLines(kDrcElemPartSilkLine);
  PadsAgainstLines(window, T().pinPads, kDrcElemResistPin, lines, m, c, 34);
  return 0;
}

int DrcChk_PartLineFillSet(DDMContext*, ProgressPort* window, int16_t, DrcFillSet* set, int mode,
                           const char* reportPath) {
  const bool partFill = mode == 1;
  const int16_t silk = DrcSilk_FirstSilk(), resist = DrcSilk_FirstResist();
  const int32_t w = T().maxLineWidth;
  Pieces resistPieces, silkPieces;
  AddSet(&resistPieces, set, partFill ? kDrcElemPartResistFill : kDrcElemResistFill, partFill);
  AddSet(&silkPieces, set, partFill ? kDrcElemPartSilkFill : kDrcElemSilkFill, partFill);

  // Part silk lines against the resist pieces.
  DrcLog_ConnectCheck(kDrcElemPartSilkLine, partFill ? kDrcElemPartResistFill : kDrcElemResistFill, silk, resist, 0,
                      0, reportPath);
  DrcPairClearance c = Section(window, kSilkLine, partFill ? kResistPin : kResistFill);
  if (c.clearance >= 0) {
    LinesAgainstPieces(window, PartLines(kDrcElemPartSilkLine), &DrcSilk_IsSilk, resistPieces, &DrcSilk_IsResist,
                       c.clearance + w, c, 43, true);
  }
  // Part resist lines against the silk pieces.
  DrcLog_ConnectCheck(partFill ? kDrcElemPartSilkFill : kDrcElemSilkFill, kDrcElemPartResistLine, silk, resist, 0,
                      0, reportPath);
  c = Section(window, kSilkFill, kResistPin);
  if (c.clearance >= 0) {
    LinesAgainstPieces(window, PartLines(kDrcElemPartResistLine), &DrcSilk_IsResist, silkPieces, &DrcSilk_IsSilk,
                       c.clearance + w, c, 38, false);
  }
  return 0;
}

int DrcChk_SilkLineResistLine(DDMContext*, ProgressPort* window, int mode) {
  const int32_t w = T().maxLineWidth;
  const Lines silk = mode == 0 ? LineItems(kDrcElemSilkLine) : PartLines(kDrcElemPartSilkLine);
  auto record = [](const Lines& a, const Lines& b, const DrcPairClearance& c, int check) {
    return [&a, &b, c, check](int32_t i, int32_t j) {
      DrcPairRec p = Pair(LineSide(a[i], a.kind), LineSide(b[j], b.KindOf(j)), b[j].level, c, check);
      DrcPlain_LineLine(&a[i], &b[j], &p);
    };
  };

  // Part resist lines against silk lines: A's box grown by its width.
  DrcPairClearance c = Section(window, kSilkLine, kResistPin);
  if (c.clearance >= 0) {
    const Lines resist = PartLines(kDrcElemPartResistLine);
    const int32_t cw = c.clearance + w;
    LinesByLine(window, resist, &DrcSilk_IsResist, [cw](const DRCLA& l) { return l.width + cw; }, silk,
                &DrcSilk_IsSilk, cw, record(resist, silk, c, 34));
  }
  // Resist line items against silk lines.
  c = Section(window, kSilkLine, kResistLine);
  if (c.clearance >= 0) {
    const Lines resist = LineItems(kDrcElemResistLine);
    const int32_t g = c.clearance + w + 2;
    LinesByLine(window, resist, &DrcSilk_IsResist, [g](const DRCLA&) { return g; }, silk, &DrcSilk_IsSilk, g,
                record(resist, silk, c, 37));
  }
  return 0;
}

int DrcChk_SilkFillResistFill(DDMContext*, ProgressPort* window) {
  const int32_t w2 = 2 * T().maxLineWidth;
  const Pieces partSilk = PartFills(kDrcElemPartSilkFill), partResist = PartFills(kDrcElemPartResistFill);
  const Pieces silk = LayerPieces(kDrcElemSilkFill), resist = LayerPieces(kDrcElemResistFill);
  const struct {
    const Pieces& a;
    const Pieces& b;
    int32_t codeB;
    int check;
  } sections[] = {{partSilk, resist, kResistFill, 44},
                  {partSilk, partResist, kResistPin, 38},
                  {silk, resist, kResistFill, 44},
                  {silk, partResist, kResistPin, 38}};
  for (const auto& s : sections) {
    const DrcPairClearance c = Section(window, kSilkFill, s.codeB);
    if (c.clearance < 0) continue;
    PiecesAgainstPieces(window, s.a, &DrcSilk_IsSilk, s.b, &DrcSilk_IsResist, c.clearance + w2, c, s.check, false);
  }
  return 0;
}

int DrcChk_SilkResistLineFill(DDMContext*, ProgressPort* window) {
  const int32_t w = T().maxLineWidth;
  const Lines resistLines = LineItems(kDrcElemResistLine), silkLines = LineItems(kDrcElemSilkLine);
  const struct {
    const Lines& lines;
    LevelTest lineLevel;
    Pieces pieces;
    LevelTest pieceLevel;
    int32_t codeA, codeB;
    int check;
  } sections[] = {
      {resistLines, &DrcSilk_IsResist, PartFills(kDrcElemPartSilkFill), &DrcSilk_IsSilk, kSilkFill, kResistLine, 41},
      {resistLines, &DrcSilk_IsResist, LayerPieces(kDrcElemSilkFill, &DrcSilk_IsSilk), &DrcSilk_IsSilk, kSilkFill,
       kResistLine, 41},
      {silkLines, &DrcSilk_IsSilk, PartFills(kDrcElemPartResistFill), &DrcSilk_IsResist, kSilkLine, kResistPin, 34},
      {silkLines, &DrcSilk_IsSilk, LayerPieces(kDrcElemResistFill, &DrcSilk_IsResist), &DrcSilk_IsResist, kSilkLine,
       kResistFill, 43},
  };
  bool lastRan = false;
  for (const auto& s : sections) {
    const DrcPairClearance c = Section(window, s.codeA, s.codeB);
    lastRan = c.clearance >= 0;
    if (!lastRan) continue;
    LinesAgainstPieces(window, s.lines, s.lineLevel, s.pieces, s.pieceLevel, c.clearance + w, c, s.check, true);
  }
  return lastRan ? 1 : 0;
}

int DrcChk_ResistViaSilkFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set, int mode) {
  const DrcPairClearance c = Section(window, kSilkFill, kResistVia);
  if (c.clearance < 0) return 0;
  const Sizes s = LayerSizes(ctx);
  Pieces pieces;
  AddSet(&pieces, set, mode == 1 ? kDrcElemPartSilkFill : kDrcElemSilkFill, mode == 1);
  const int32_t m = c.clearance + s.w + std::max(s.v, s.h);
  PadsAgainstPieces(window, T().viaPads, kDrcElemResistVia, pieces, &DrcSilk_IsSilk, m, c, 39, level);
  return 0;
}

int DrcChk_ResistViaSilkLine(DDMContext* ctx, ProgressPort* window) {
  const DrcPairClearance c = Section(window, kSilkLine, kResistVia);
  if (c.clearance < 0) return 0;
  const Sizes s = LayerSizes(ctx);
  // The hole clearance only widens the search when the holes outgrow the VIAs.
  const int32_t hole = DrcScheme_Base(kSilkLine, kResistHole).clearance;
  const int32_t m = s.w / 2 + (s.v >= s.h ? s.v / 2 + c.clearance : s.h / 2 + hole);
  PadsAgainstLines(window, T().viaPads, kDrcElemResistVia, LineItems(kDrcElemSilkLine), m, c, 35);
  PadsAgainstLines(window, T().viaPads, kDrcElemResistVia, PartLines(kDrcElemPartSilkLine), m, c, 35);
  return 0;
}

int DrcChk_SilkTextFillResistFill(DDMContext*, ProgressPort* window) {
  const int32_t w2 = 2 * T().maxLineWidth;
  Pieces resist = LayerPieces(kDrcElemResistFill);
  const Pieces partResist = PartFills(kDrcElemPartResistFill);
  resist.insert(resist.end(), partResist.begin(), partResist.end());
  for (std::vector<DrcFillPiece>* texts : {&T().partTextBoxes, &T().textBoxes}) {
    const DrcPairClearance c = Section(window, kSilkText, kResistFill);
    if (c.clearance < 0) continue;
    PiecesAgainstPieces(window, Boxes(texts, kDrcElemSilkText), &DrcSilk_IsSilk, resist, &DrcSilk_IsResist,
                        c.clearance + w2, c, 42, true);
  }
  return 0;
}

// ---- The pass ---------------------------------------------------------------------------

int DrcPass_SilkResist(DDMContext* ctx, ProgressPort* window, int, int16_t, int16_t, const char* reportPath) {
  DrcShapeTables& t = T();
  const int16_t silk = DrcSilk_FirstSilk(), resist = DrcSilk_FirstResist();
  auto phase = [&](int16_t a, int16_t b, int16_t numberA) {
    DrcLog_ConnectCheck(a, b, numberA, resist, 0, 0, reportPath);
  };
  auto cancelled = [window] { return PROGRESS_Send(window, WM_DOING_ISCANCEL, 0, 0) != 0; };
  // Runs fn on every fill set of the layer that is not deleted.
  auto eachSet = [&t](auto fn) {
    for (DrcFillSet& s : t.layerFills)
      if (s.Last() >= 0) fn(&s, static_cast<int16_t>(s.level));
  };
  DrcFillSet* partFills = &t.partFillSet;
  const auto partLevel = static_cast<int16_t>(partFills->level);

  phase(kDrcElemSilkLine, kDrcElemResistPin, silk);
  DrcChk_SilkLineResistPin(ctx, window, 1);
  if (cancelled()) return 0;
  if (partFills->Last() >= 0) {
    phase(kDrcElemResistPin, kDrcElemPartSilkFill, silk);
    DrcChk_ResistPinPartSilkFill(ctx, window);
    if (cancelled()) return 0;
  }
  phase(kDrcElemSilkFill, kDrcElemResistFill, silk);
  DrcChk_SilkFillResistFill(ctx, window);
  if (cancelled()) return 0;
  phase(kDrcElemPartSilkLine, kDrcElemResistLine, silk);
  DrcChk_SilkLineResistLine(ctx, window, 1);
  if (cancelled()) return 0;
  DrcChk_PartLineFillSet(ctx, window, partLevel, partFills, 1, reportPath);
  if (cancelled()) return 0;
  eachSet([&](DrcFillSet* s, int16_t level) {
    phase(kDrcElemSilkFill, kDrcElemResistPin, level);
    DrcChk_ResistPinSilkFill(ctx, window, level, s);
  });
  if (cancelled()) return 0;
  eachSet([&](DrcFillSet* s, int16_t level) { DrcChk_PartLineFillSet(ctx, window, level, s, 0, reportPath); });
  if (cancelled()) return 0;
  phase(kDrcElemSilkLine, kDrcElemResistPin, silk);
  DrcChk_SilkLineResistPin(ctx, window, 0);
  if (cancelled()) return 0;
  phase(kDrcElemSilkLine, kDrcElemResistLine, silk);
  DrcChk_SilkLineResistLine(ctx, window, 0);
  if (cancelled()) return 0;
  phase(kDrcElemSilkFill, kDrcElemResistLine, silk);
  DrcChk_SilkResistLineFill(ctx, window);
  if (cancelled()) return 0;
  phase(kDrcElemPartSilkFill, kDrcElemResistVia, silk);
  DrcChk_ResistViaSilkFill(ctx, window, partLevel, partFills, 1);
  if (cancelled()) return 0;
  eachSet([&](DrcFillSet* s, int16_t level) {
    phase(kDrcElemSilkFill, kDrcElemResistVia, level);
    DrcChk_ResistViaSilkFill(ctx, window, level, s, 0);
  });
  if (cancelled()) return 0;
  phase(kDrcElemSilkLine, kDrcElemResistVia, silk);
  DrcChk_ResistViaSilkLine(ctx, window);
  if (cancelled()) return 0;
  return 1;
}
