// The check shape tables of the design rule check: freeing them per layer and
// per run, the pin pad layout, the part index, how a pad record without
// copper or with a drill larger than its copper is finished, and a line's
// ends put in order.
#include "editor/drc/drc_shapes.h"

#include <utility>

// Keeps the check's shape tables and finishes the records in them. Dropping a layer leaves the
// part index alone, so part numbers handed out on one layer still resolve on the next; only a full
// reset forgets them. Pad records are first blanked, then finished from their copper and drill
// sizes, while lines are normalised separately.
void DrcShapes_FreeLayer(DrcShapeTables* t) {
  t->pinPads.Clear();
  t->partLines.Clear();
  t->partFillSet = DrcFillSet{};
  t->viaPads.Clear();
  t->levelFills = DrcFillSet{};
  t->layerFills.clear();
  t->keepOutFills = DrcFillSet{};
  t->areaShapes.clear();
  t->textBoxes.clear();
  t->partTextBoxes.clear();
  t->lineItems.Clear();
  t->figureLineCount = 0;
  t->partTextStrokes.Clear();
  t->textStrokes.Clear();
  t->taperShapes.Clear();
}

void DrcShapes_FreeUnnumberedLog(DrcShapeTables* t) {
  t->unnumberedParts.clear();
  t->unnumberedParts.shrink_to_fit();
}

void DrcShapes_Reset(DrcShapeTables* t) { *t = DrcShapeTables{}; }

// With last = -1 nothing is reserved or written.
void DrcShapes_InitPinPads(DrcShapeTables* t, int32_t last) {
  t->pinPads.Reserve(last + 1);
  for (int32_t i = 0; i <= last; ++i) {
    DrcFlashRec& r = t->pinPads[i];
    // Saved across the blanking; a row new to the table is zeroed, so its rule starts at 0.
    const int32_t rule = r.rule;  // left as it stands
    r = DrcFlashRec{};
    r.flags = kDrcFlashNotShape;
    r.net = -1;
    r.pin = -1;
    r.logicalNet = -1;
    r.rule = rule;
  }
}

int32_t DrcShapes_PartIndex(DrcShapeTables* t, uint32_t partPage) {
  if (t->partPages.empty()) t->partPages.push_back(0);  // index 0: no part
  // The candidate index is the list size before insertion: the first page gets 1, the next 2, and
  // a repeated page gets its old index back.
  const auto [at, added] = t->partIndexOf.try_emplace(partPage, static_cast<int32_t>(t->partPages.size()));
  if (added) t->partPages.push_back(partPage);
  return at->second;
}

uint32_t DrcShapes_PartPage(const DrcShapeTables* t, int32_t part) {
  if (part <= 0 || static_cast<size_t>(part) >= t->partPages.size()) return 0;
  return t->partPages[static_cast<size_t>(part)];
}

int DrcFlash_CopperAndHole(DrcFlashRec* r, int isPin, int32_t outerX, int32_t outerY, int holeYOverY,
                           int drillCheck) {
  const uint32_t noShape = isPin ? kDrcFlashNotShape : kDrcFlashBareHole;
  if (r->aperture <= 0) {
    if (r->holeX <= 0) {
      r->flags = noShape;
      return 0;
    }
    // Added, not OR-ed, so once per record: 0x203 becomes 0x233, but a second pass would give
    // 0x263, which the class mask no longer reads as a hole.
    r->kindWord = static_cast<uint16_t>(r->kindWord + kDrcFlashHoleRec);
    if (!drillCheck) r->flags = noShape;
    return 1;
  }
  if (r->holeX <= 0) return 0;
  // Copper 70 x 60 with drill 80 x 50 is larger in the second form only, as 50 < 60 fails the
  // first.
  const bool larger = holeYOverY ? (r->holeX > outerX && r->holeY >= outerY)
                                 : (r->holeX > outerX && r->holeX > outerY);
  if (!larger) return 0;
  r->aperture = 0;
  r->kindWord = static_cast<uint16_t>(r->kindWord + kDrcFlashHoleRec);
  if (!drillCheck) r->flags = kDrcFlashBareHole;
  return 1;
}

void DrcFlash_AddClass(DrcFlashRec* r, int apertureClass) {
  if (apertureClass == 2) r->kindWord = static_cast<uint16_t>(r->kindWord + kDrcFlashClass2);
  if (apertureClass == 3) r->kindWord = static_cast<uint16_t>(r->kindWord + kDrcFlashClass3);
}

void DrcShapes_PutLineInOrder(DRCLA* line) {
  if (line->kind == kDrclaArc || line->aperture > kDrcMaxApertureShape) return;
  // Ends (5,2) and (1,9) become (1,9) and (5,2), giving dx 4, dy -7.
  if (line->x2 < line->x1 || (line->x1 == line->x2 && line->y2 < line->y1)) {
    std::swap(line->x1, line->x2);
    std::swap(line->y1, line->y2);
  }
  // Subtracted in 64 bits because far-apart ends could overflow a signed 32-bit difference.
  line->dx = static_cast<int32_t>(int64_t{line->x2} - line->x1);
  line->dy = static_cast<int32_t>(int64_t{line->y2} - line->y1);
}
