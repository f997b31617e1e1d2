// The keep-out, height-limit and plane-continuity passes and their recorders.
//
// The loops keep the pair order of the walk over every pair: pads (or area
// pieces) outside, candidates inside in ascending order. A candidate index
// only narrows the inner list; the walk's own box test then decides, on the
// same box the walk would set, so both paths measure the same pairs. Outline
// walks are never cut short by boxes: a pair that reaches a recorder is
// walked element by element as the recorder says, since a result-0 element
// may still give the gap a finding prints.
#include "editor/drc/drc_pass_areas.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/base/check/fill_geometry.h"
#include "core/base/check/line_checks.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/progress/progress.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/tables/check_maxima.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_pad_shape.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {

constexpr uint32_t kLineMark = 2;  // the mark bit the keep-out line step leaves
constexpr int kBarSteps = 20;

// Phase-line kinds and check numbers of the passes.
enum : int16_t { kPhaseKeepOut = 31, kPhaseVias = 1, kPhaseLines = 2, kPhaseFills = 3 };
enum : int32_t { kCheckKeepOutVia = 51, kCheckKeepOutLine = 52, kCheckKeepOutFill = 53, kCheckHeight = 54,
                 kCheckBreak = 56, kCheckMisconnect = 57 };

bool HasNet(int32_t logicalNet) { return logicalNet >= 0; }

const DRCLA* FirstElement(const DrcFillPiece& piece) { return piece.prims.empty() ? nullptr : &piece.prims[0]; }

bool CentreIn(const DrcFlashRec& pad, const DrcCheckArea& a) {
  return pad.x >= a.minX && pad.x <= a.maxX && pad.y >= a.minY && pad.y <= a.maxY;
}

// The separation test of DrcArea_FillApart on a box already widened.
bool Apart(const DrcCheckArea& box, const DrcCheckArea& area) {
  return IsSeparateRect(LtrbRect{box.minX, box.maxY, box.maxX, box.minY},
                        LtrbRect{area.minX, area.maxY, area.maxX, area.minY}) != 0;
}

bool Inside(int32_t x, int32_t y, const DrcFillPiece& piece) {
  return piece.Last() >= 0 && DrcFill_Inside(piece, x, y);
}

bool Cancelled(ProgressPort* window) { return PROGRESS_Send(window, WM_DOING_ISCANCEL, 0, 0) != 0; }

// The bar of a loop over area pieces: one of 20 steps every last/20 pieces.
void PieceStep(ProgressPort* window, int32_t k, int32_t last) {
  const int32_t every = last / kBarSteps;
  if (every > 0 && k % every == 0) DrcProgress_Step(nullptr, window, nullptr, kBarSteps, k / every);
}

// An area or fill side: the piece's first element as its shape, its nets,
// its source; no owner part.
void SetPieceSide(DrcPairRec* p, int side, const DrcFillPiece& piece, int16_t kind) {
  const DRCLA* first = FirstElement(piece);
  const int32_t net = first ? first->net : -1, logical = first ? first->logicalNet : -1;
  if (side == 0) {
    p->attrA = 0, p->kindA = kind, p->prim_a = first, p->netA = net, p->logicalNetA = logical;
    p->source_a = piece.source;
  } else {
    p->attrB = 0, p->kindB = kind, p->prim_b = first, p->netB = net, p->logicalNetB = logical;
    p->source_b = piece.source;
  }
}

void SetCheck(DrcPairRec* p, int32_t level, int32_t clearance, int32_t tolerance, int32_t rule, int32_t check) {
  p->level = level;
  p->clearance = clearance;
  p->tolerance = tolerance;
  DrcPair_Rule(*p) = rule;
  DrcPair_CheckNo(*p) = check;
}

// A pad against an outline: 7 when its centre lies inside (voids excluded),
// else the worst kernel result over the elements, a crossing counting as an
// overlap, up to the first overlap. The second side's shape becomes the
// element of the worst result, or stays the first element.
int PadOutline(const DrcPadShape& s, const DrcFillPiece& fill, DrcPairRec* p) {
  const int32_t last = fill.Last();
  if (last < 0) return kDrcNone;
  p->prim_b = &fill.prims[0];
  if (DrcFill_Inside(fill, s.x, s.y)) {
    p->errorClass = kDrcMisconnect;
    return kDrcMisconnect;
  }
  for (int32_t i = 0; i <= last && p->errorClass != kDrcMisconnect; ++i) {
    DRCLA edge = fill.prims[static_cast<size_t>(i)];  // the kernel reorders ends; the outline keeps its direction
    int r = drcCheck_PadLin(s, &edge, p);
    if (r == kDrcCrossing) r = kDrcMisconnect;
    if (r > p->errorClass) {
      p->errorClass = static_cast<int16_t>(r);
      p->prim_b = &fill.prims[static_cast<size_t>(i)];
    }
  }
  return p->errorClass;
}

// Two outlines: a contact names both elements; crossings, T-junctions and
// duplicates count as overlaps; the walk ends at the first overlap; then a
// contact or nothing is an overlap when either outline starts inside the
// other.
int OutlinePair(const DrcFillPiece& a, const DrcFillPiece& b, DrcPairRec* p) {
  if (a.Last() < 0 || b.Last() < 0) return kDrcNone;
  for (size_t i = 0; i < a.prims.size() && p->errorClass != kDrcMisconnect; ++i) {
    for (size_t j = 0; j < b.prims.size() && p->errorClass != kDrcMisconnect; ++j) {
      DRCLA ea = a.prims[i], eb = b.prims[j];
      int r = drcCheck_LinLin(&ea, &eb, p);
      if (r == kDrcContact) p->prim_a = &a.prims[i], p->prim_b = &b.prims[j];
      if (r >= kDrcCrossing && r <= kDrcOverlap) r = kDrcMisconnect;
      if (r > kDrcNone) p->errorClass = static_cast<int16_t>(r);
    }
  }
  if (p->errorClass <= kDrcContact &&
      (Inside(a.prims[0].x1, a.prims[0].y1, b) || Inside(b.prims[0].x1, b.prims[0].y1, a)))
    p->errorClass = kDrcMisconnect;
  return p->errorClass;
}

// The boxes a loop tests area pieces by, with an index over them.
struct PieceBoxes {
  std::vector<const DrcFillPiece*> pieces;
  DrcIndex index;
  std::vector<int32_t> hits;

  // 'box' gives the box of a piece.
  template <typename Box>
  PieceBoxes(std::vector<const DrcFillPiece*> list, Box box) : pieces(std::move(list)) {
    std::vector<DrcCheckArea> boxes;
    boxes.reserve(pieces.size());
    for (const DrcFillPiece* f : pieces) boxes.push_back(box(*f));
    index.Build(std::move(boxes));
  }
  const DrcCheckArea& Box(int32_t i) const { return index.Box(i); }
  const std::vector<int32_t>& Near(const DrcCheckArea& area) {
    index.Query(area, &hits);
    return hits;
  }
  const std::vector<int32_t>& At(int32_t x, int32_t y) { return Near(DrcCheckArea{x, y, x, y}); }
};

std::vector<const DrcFillPiece*> PiecesOf(const DrcFillSet& set) {
  std::vector<const DrcFillPiece*> out;
  for (const DrcFillPiece& f : set.pieces) out.push_back(&f);
  return out;
}

// The keep-out line step's marks: DrcArea_MarkItems over every line, or, over
// the index, the previous hits cleared and the candidates tested, which
// leaves every line's mark bit as the full sweep would.
class LineMarks {
 public:
  LineMarks(DrcTable<DRCLA>* lines, int32_t w) : lines_(lines), w_(w), literal_(DrcIndex_Literal() != 0) {
    // DrcArea_HitLine admits a straight line's ends widened by w/2 at most.
    if (!literal_) DrcIndex_BuildLines(&index_, lines->data(), lines->count, w / 2 + 1);
  }
  // Marks the lines that meet the check area; their indexes, ascending.
  const std::vector<int32_t>& Mark(const DrcCheckArea& area) {
    DRCLA* prims = lines_->data();
    const int32_t n = lines_->count;
    if (literal_) {
      DrcArea_MarkItems(w_, kLineMark, 0, n, prims);
      marked_.clear();
      for (int32_t i = 0; i < n; ++i)
        if (prims[i].flags & kLineMark) marked_.push_back(i);
      return marked_;
    }
    if (!swept_) {
      for (int32_t i = 0; i < n; ++i) prims[i].flags &= ~kLineMark;
      swept_ = true;
    }
    for (int32_t i : marked_) prims[i].flags &= ~kLineMark;
    marked_.clear();
    index_.Query(area, &candidates_);
    for (int32_t i : candidates_) {
      DRCLA& l = prims[i];
      const int hit = (l.flags & kDrclaFlagArc) != 0 ? DrcArea_HitFlash(l) : DrcArea_HitLine(l, w_);
      if (hit == 0) continue;
      l.flags |= kLineMark;
      marked_.push_back(i);
    }
    return marked_;
  }

 private:
  DrcTable<DRCLA>* lines_;
  int32_t w_;
  bool literal_;
  bool swept_ = false;
  DrcIndex index_;
  std::vector<int32_t> marked_, candidates_;
};

// ---- Keep-out steps ---------------------------------------------------------------------

struct KeepOut {
  ProgressPort* window;
  int16_t layer;
  const char* report;
  const DrcFillSet& areas;
  int32_t rule;
  DrcRunState& run;
  DrcShapeTables& t = run.shapes;

  void Vias(int32_t clearance) {
    DrcLog_ConnectCheck(kPhaseKeepOut, kPhaseVias, static_cast<int16_t>(areas.level), layer, 0, 0, report);
    DrcScheme_ProgressText(window);
    const int32_t c = clearance + t.largestVia;
    PieceBoxes boxes(PiecesOf(areas), [c](const DrcFillPiece& f) { return DrcArea_FillBox(f, c); });
    bool visited = false;
    const int32_t count = t.viaPads.count;
    for (int32_t i = 0; i < count; ++i) {
      DrcScheme_ProgressStep(window, i, count);
      DrcFlashRec& pad = t.viaPads[i];
      if (DrcScheme_PadSkipped(pad)) continue;
      visited = true;
      DrcPairRec side{};
      DrcScheme_SetPadSide(&side, 0, &pad, HasNet(pad.logicalNet) ? kDrcElemNetVia : kDrcElemVia);
      side.attrA = 0;
      for (int32_t k : boxes.At(pad.x, pad.y)) {
        if (!CentreIn(pad, boxes.Box(k))) continue;
        DrcPairRec p = side;
        SetPieceSide(&p, 1, *boxes.pieces[static_cast<size_t>(k)], kDrcElemKeepOut);
        SetCheck(&p, areas.level, clearance, 0, rule, kCheckKeepOutVia);
        DrcZone_PadArea(&pad, boxes.pieces[static_cast<size_t>(k)], &p);
      }
    }
    // The walk sets the area for every pair: the last piece's box stays.
    if (visited && !areas.pieces.empty()) DrcArea_SetFill(c, &areas.pieces.back());
  }

  void Lines(int32_t clearance) {
    DrcLog_ConnectCheck(kPhaseKeepOut, kPhaseLines, static_cast<int16_t>(areas.level), layer, 0, 0, report);
    const int32_t margin = t.maxLineWidth + clearance;
    LineMarks marks(&t.lineItems, margin);
    const int32_t last = areas.Last();
    for (int32_t k = 0; k <= last; ++k) {
      const DrcFillPiece& area = areas.pieces[static_cast<size_t>(k)];
      DrcArea_SetFill(margin, &area);
      const std::vector<int32_t>& marked = marks.Mark(run.area);
      if (marked.empty()) continue;
      PieceStep(window, k, last);
      DrcPairRec side{};
      SetPieceSide(&side, 1, area, kDrcElemKeepOut);
      side.netB = -1;
      for (int32_t i : marked) {
        DRCLA& line = t.lineItems[i];
        DrcPairRec p = side;
        p.kindA = i < t.figureLineCount ? kDrcElemLine : kDrcElemSignalLine;
        p.prim_a = &line, p.netA = line.net, p.logicalNetA = line.logicalNet, p.source_a = line.source;
        SetCheck(&p, line.level, clearance, 0, rule, kCheckKeepOutLine);
        DrcZone_LineArea(&line, &area, &p);
      }
    }
  }

  void Fills(int32_t clearance) {
    DrcLog_ConnectCheck(kPhaseKeepOut, kPhaseFills, static_cast<int16_t>(areas.level), layer, 0, 0, report);
    const int32_t margin = t.maxLineWidth + clearance;
    // Every piece of the layer's fill sets, in the order of the sets.
    std::vector<const DrcFillPiece*> fills;
    std::vector<int32_t> levels;
    for (const DrcFillSet& s : t.layerFills) {
      if (s.Last() < 0) continue;  // a deleted set
      for (const DrcFillPiece& f : s.pieces) fills.push_back(&f), levels.push_back(s.level);
    }
    PieceBoxes boxes(fills, [](const DrcFillPiece& f) { return DrcArea_FillApartBox(f, 0); });
    const int32_t last = areas.Last();
    for (int32_t k = 0; k <= last; ++k) {
      PieceStep(window, k, last);
      const DrcFillPiece& area = areas.pieces[static_cast<size_t>(k)];
      DrcArea_SetFill(margin, &area);
      const DrcCheckArea a = run.area;
      DrcPairRec side{};
      SetPieceSide(&side, 0, area, kDrcElemKeepOut);
      for (int32_t j : boxes.Near(a)) {
        if (Apart(boxes.Box(j), a)) continue;
        DrcPairRec p = side;
        SetPieceSide(&p, 1, *fills[static_cast<size_t>(j)], kDrcElemFill);
        SetCheck(&p, levels[static_cast<size_t>(j)], clearance, 0, rule, kCheckKeepOutFill);
        DrcZone_FillArea(&area, fills[static_cast<size_t>(j)], &p);
      }
    }
  }
};

// ---- Continuity --------------------------------------------------------------------------

int ContinuityLoop(DDMContext* ctx, ProgressPort* window, const DrcFillSet* set, DrcTable<DrcFlashRec>* pads,
                   int16_t kind, int32_t c, int32_t tolerance) {
  DrcScheme_ProgressText(window);
  DataPH* levels = TLV_Of(ctx);
  const int32_t rule = levels ? TLV_Get_DrcRule(levels, DrcConv_Run().currentLevel) : 0;
  PieceBoxes boxes(PiecesOf(*set), [c](const DrcFillPiece& f) { return DrcArea_FillBox(f, c); });
  bool visited = false;
  const int32_t count = pads->count;
  for (int32_t i = 0; i < count; ++i) {
    DrcScheme_ProgressStep(window, i, count);
    DrcFlashRec& pad = (*pads)[i];
    if (DrcScheme_PadSkipped(pad) || !HasNet(pad.logicalNet)) continue;
    visited = true;
    DrcPairRec side{};
    DrcScheme_SetPadSide(&side, 0, &pad, kind);
    if (kind != kDrcElemPin) side.attrA = 0;
    for (int32_t k : boxes.At(pad.x, pad.y)) {
      if (!CentreIn(pad, boxes.Box(k))) continue;
      DrcPairRec p = side;
      SetPieceSide(&p, 1, *boxes.pieces[static_cast<size_t>(k)], kDrcElemFill);
      SetCheck(&p, set->level, 0, tolerance, rule, kCheckBreak);
      DrcCont_PadPlane(&pad, boxes.pieces[static_cast<size_t>(k)], &p);
    }
  }
  if (visited && !set->pieces.empty()) DrcArea_SetFill(c, &set->pieces.back());
  return 0;
}

// The height of the placed part's shape; false when the shape page is missing.
bool PartHeight(const void* partPage, int32_t* height) {
  const auto* part = static_cast<const DataPH*>(partPage);
  if (part == nullptr || part->pageSize < kDataPHBytes + sizeof(SymbolRec)) return false;
  const auto& sym = *static_cast<const SymbolRec*>(DAM_GetPageData(part));
  const DataPH* shape = dam_PrevPage(nullptr, kKindShapes, 4, sym.shapeKey);
  if (shape == nullptr || shape->pageSize < kDataPHBytes + sizeof(ShapeRec)) return false;
  *height = static_cast<const ShapeRec*>(DAM_GetPageData(shape))->height;
  return true;
}

}  // namespace

// ---- Passes ---------------------------------------------------------------------------------

int DrcPass_KeepOut(DrcRunState& run, ProgressPort* window, int, int16_t layer, const char* reportPath,
                    const DrcFillSet* keepOut, int32_t clrPad, int32_t clrLine, int32_t clrFill, int32_t rule) {
  if (keepOut == nullptr) return 1;
  KeepOut k{window, layer, reportPath, *keepOut, rule, run};
  if (clrPad >= 0) k.Vias(clrPad);
  if (clrLine >= 0) k.Lines(clrLine);
  if (clrFill >= 0) k.Fills(clrFill);
  return 1;
}

int DrcPass_Height(DrcRunState& run, ProgressPort*, int, int16_t layer, const char* reportPath,
                   const DrcFillSet* heightAreas, const DrcFillSet* partOutlines, int32_t limit) {
  if (heightAreas == nullptr || partOutlines == nullptr) return 1;
  DrcLog_ConnectCheck(kDrcElemHeightArea, kDrcElemPartOutline, static_cast<int16_t>(heightAreas->level), layer, 0, 0,
                      reportPath);
  PieceBoxes outlines(PiecesOf(*partOutlines), [](const DrcFillPiece& f) { return DrcArea_FillApartBox(f, 0); });
  for (const DrcFillPiece& area : heightAreas->pieces) {
    const DRCLA* first = FirstElement(area);
    DrcArea_SetFill(first ? first->width : 0, &area);
    const DrcCheckArea a = run.area;
    for (int32_t j : outlines.Near(a)) {
      if (Apart(outlines.Box(j), a)) continue;
      DrcPairRec p{};
      SetPieceSide(&p, 0, area, kDrcElemHeightArea);
      SetPieceSide(&p, 1, *outlines.pieces[static_cast<size_t>(j)], kDrcElemPartOutline);
      SetCheck(&p, partOutlines->level, 0, 0, 0, kCheckHeight);
      DrcZone_OutlineHeight(&area, outlines.pieces[static_cast<size_t>(j)], &p, limit);
    }
  }
  return 1;
}

int DrcPass_PlaneContinuity(DrcRunState& run, ProgressPort* window, int, int16_t, int16_t viaLayer,
                            const char* reportPath) {
  DrcShapeTables& t = run.shapes;
  if (t.pinPads.count > 0) {
    for (const DrcFillSet& s : t.layerFills) {
      if (s.Last() < 0) continue;
      DrcLog_ContinuityCheck(0, viaLayer, static_cast<int16_t>(s.level), 0, 0, reportPath);
      DrcCont_PinPlanes(run, window, static_cast<int16_t>(s.level), &s);
    }
  }
  if (Cancelled(window)) return 0;
  if (t.viaPads.count > 0) {
    for (const DrcFillSet& s : t.layerFills) {
      if (s.Last() < 0) continue;
      DrcLog_ContinuityCheck(1, viaLayer, static_cast<int16_t>(s.level), 0, 0, reportPath);
      DrcCont_ViaPlanes(run, window, static_cast<int16_t>(s.level), &s);
    }
  }
  return Cancelled(window) ? 0 : 1;
}

// ---- Continuity loops -----------------------------------------------------------------------

int DrcCont_PinPlanes(DrcRunState& run, ProgressPort* window, int16_t, const DrcFillSet* set) {
  DrcShapeTables& t = run.shapes;
  const int32_t c = drcMaxHollSize(run.ctx) / 2 + t.maxLineWidth / 2 + t.largestPad / 2;
  return ContinuityLoop(run.ctx, window, set, &t.pinPads, kDrcElemPin, c, run.opt.pairTolerance[kDrcTolFillPin]);
}

int DrcCont_ViaPlanes(DrcRunState& run, ProgressPort* window, int16_t, const DrcFillSet* set) {
  DrcShapeTables& t = run.shapes;
  const int32_t c = std::max(drcMaxHollSize(run.ctx), t.largestVia);
  return ContinuityLoop(run.ctx, window, set, &t.viaPads, kDrcElemNetVia, c, run.opt.pairTolerance[kDrcTolViaFill]);
}

// ---- Recorders --------------------------------------------------------------------------------

int DrcZone_PadArea(DrcFlashRec* pad, const DrcFillPiece* area, DrcPairRec* p) {
  const bool positive = area->posiNega == 0;
  const DrcPadView v =
      DrcPad_Shape(*pad, kDrcPadEitherAxis | kDrcPadClearHalves | (positive ? kDrcPadClearAsHole : 0u));
  int cls = v.shape.u > 0 ? PadOutline(v.shape, *area, p) : kDrcNone;
  if (cls != kDrcNone) {
    if (DrcPad_IsHole(v)) {
      cls = (DrcRun_State().opt.flags & kDrcOptDrill) != 0 ? kDrcHoleContact : kDrcNone;
    } else if (v.padClass == kDrcFlashClass3) {
      cls = DrcPad_RingWidth(*pad) < p->clearance ? kDrcHoleContact : kDrcNone;
    }
  }
  const DRCLA* first = FirstElement(*area);
  p->errorClass = static_cast<int16_t>(cls);
  p->netA = pad->net;
  p->netB = first ? first->net : -1;
  if (cls != kDrcNone) DrcErr_AddArea(p);
  return 1;
}

int DrcZone_LineArea(DRCLA* line, const DrcFillPiece* area, DrcPairRec* p) {
  const DRCLA* first = FirstElement(*area);
  if (first == nullptr) return 1;
  for (size_t i = 0; i < area->prims.size() && p->errorClass != kDrcMisconnect; ++i) {
    DRCLA e = area->prims[i];
    int r = drcCheck_LinLin(line, &e, p);
    if (r == kDrcContact || (r >= kDrcCrossing && r <= kDrcTBranchB)) p->prim_b = &area->prims[i];
    if (r == kDrcOverlap) r = kDrcMisconnect;
    if (r > p->errorClass) p->errorClass = static_cast<int16_t>(r);
  }
  int cls = p->errorClass;
  if (cls <= kDrcContact && (Inside(line->x1, line->y1, *area) || Inside(line->x2, line->y2, *area)))
    cls = kDrcMisconnect;
  if (cls >= kDrcCrossing && cls <= kDrcTBranchB) cls = kDrcMisconnect;
  if (cls == kDrcMisconnect) p->prim_b = first;
  p->errorClass = static_cast<int16_t>(cls);
  if (cls != kDrcNone) DrcErr_AddArea(p);
  return 1;
}

int DrcZone_FillArea(const DrcFillPiece* area, const DrcFillPiece* fill, DrcPairRec* p) {
  if (area->Last() < 0 || fill->Last() < 0) return 1;
  // Every result found becomes the class, the last one standing; a contact
  // ends the current area element's scan.
  for (size_t i = 0; i < area->prims.size(); ++i) {
    for (size_t j = 0; j < fill->prims.size(); ++j) {
      DRCLA ea = area->prims[i], ef = fill->prims[j];
      const int r = drcCheck_LinLin(&ea, &ef, p);
      if (r == kDrcNone) continue;
      p->prim_a = &area->prims[i], p->prim_b = &fill->prims[j];
      p->errorClass = static_cast<int16_t>(r);
      if (r == kDrcContact) break;
    }
  }
  if (p->errorClass == kDrcNone && (Inside(area->prims[0].x1, area->prims[0].y1, *fill) ||
                                    Inside(fill->prims[0].x1, fill->prims[0].y1, *area))) {
    p->errorClass = kDrcContact;
    p->prim_a = &area->prims[0], p->prim_b = &fill->prims[0];
  }
  if (p->errorClass != kDrcNone) DrcErr_AddArea(p);
  return 1;
}

int DrcZone_OutlineHeight(const DrcFillPiece* area, const DrcFillPiece* outline, DrcPairRec* p, int32_t limit) {
  if (OutlinePair(*area, *outline, p) == kDrcNone) return 1;
  int32_t height = 0;
  if (!PartHeight(outline->source, &height) || height <= limit) return 1;
  p->distance = height;
  p->clearance = limit;
  DrcErr_AddArea(p);
  return 1;
}

int DrcCont_PadPlane(DrcFlashRec* pad, const DrcFillPiece* fill, DrcPairRec* p) {
  const DRCLA* first = FirstElement(*fill);
  if (first == nullptr) return 0;
  // The pad's copper from its aperture alone: no hole takes part.
  DrcFlashRec copper = *pad;
  copper.holeX = copper.holeY = 0;
  copper.kindWord = static_cast<uint16_t>(copper.kindWord & ~kDrcFlashClassMask);
  const DrcPadShape s = DrcPad_Shape(copper, 0).shape;
  const uint16_t cls = pad->kindWord & kDrcFlashClassMask;
  const int32_t fillNet = first->logicalNet;
  int result = 0;
  auto measure = [&](int32_t check) {
    PadOutline(s, *fill, p);
    p->netA = pad->net, p->netB = first->net;
    p->logicalNetA = pad->logicalNet, p->logicalNetB = fillNet;
    DrcPair_CheckNo(*p) = check;
    if (p->errorClass != kDrcNone) result = DrcErr_AddContinuity(p);
  };
  // Break: the pad sits in a drawn shape of its own net on a negative level.
  if (fill->posiNega == 1 && pad->logicalNet == fillNet && (cls == 0 || cls == kDrcFlashClass3)) measure(kCheckBreak);
  if (cls == kDrcFlashClass3) return result;
  // Misconnection: the pad's copper reaches a fill of another net.
  if (pad->logicalNet != fillNet &&
      ((fill->posiNega == 0 && cls == 0) || (fill->posiNega == 1 && cls == kDrcFlashClass2)))
    measure(kCheckMisconnect);
  return result;
}

// ---- Check area ------------------------------------------------------------------------------

int DrcArea_SetLines(int32_t count, const DRCLA* prims) {
  DrcCheckArea a{INT32_MAX, INT32_MAX, -INT32_MAX, -INT32_MAX};
  for (int32_t i = 0; i < count; ++i) {
    const DRCLA& l = prims[i];
    a.minX = std::min({a.minX, l.x1, l.x2}), a.minY = std::min({a.minY, l.y1, l.y2});
    a.maxX = std::max({a.maxX, l.x1, l.x2}), a.maxY = std::max({a.maxY, l.y1, l.y2});
  }
  DrcRun_State().area = a;
  return 1;
}
