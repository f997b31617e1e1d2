// The grid dialogs' logic on the working copy.
#include "editor/shell/grid_dialog_model.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

#include "core/base/geometry/geometry_types.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// A slot holds a zero-based input grid index, and anything outside the table counts as empty, not
// just -1. A false result therefore also means that slots[k] can index inp.
bool SlotEmpty(const GrdGroup& g, int k) { return g.slots[k] < 0 || g.slots[k] >= kGrdInpGrids; }

// "%.6lf" without its last character.
std::string Cut6(int32_t v) {
  // The text is rounded to six decimals before the last one is dropped, so the fifth is cut, not
  // rounded: 1.2345678 becomes "1.234568", then "1.23456".
  char text[48];
  std::snprintf(text, sizeof text, "%.6lf", v / kUnitsPerMm);
  std::string s = text;
  s.pop_back();
  return s;
}

// strnlen stops at the given byte count, so a name that fills those bytes needs no terminator
// there. An index outside the display grids gives an empty name.
std::string DspName(const GrdObject& g, int dsp, size_t bytes) {
  if (dsp < 0 || dsp >= kGrdDspGrids) return "";
  const char* name = g.dsp[dsp].name;
  return plat::FromSjis(std::string(name, strnlen(name, bytes)));
}

// The point box on (x, y) with its range: the point entered, if any.
std::optional<std::pair<int32_t, int32_t>> AskPoint(const GridBoxes& boxes, int32_t x, int32_t y, int32_t lo,
                                                     int32_t hi) {
  // The box works on this function's own x and y, so a cancelled entry leaves the caller's fields
  // as they were.
  if (!boxes.point || boxes.point(&x, &y, lo, hi) != 1) return std::nullopt;
  return std::make_pair(x, y);
}

}  // namespace

void GRIDDLG_Init(GridSettings* s, const GrdObject& grid, double main_limit, double sub_limit, bool limited) {
  s->work = grid;
  s->pendingMain = main_limit;
  s->pendingSub = sub_limit;
  s->limited = limited;
}

void GRIDDLG_Ok(const GridSettings& s, GrdObject* grid, double* main_limit, double* sub_limit) {
  *main_limit = s.pendingMain;
  *sub_limit = s.pendingSub;
  // The parts are copied one by one instead of assigning the whole object, so anything else in
  // grid keeps its present value.
  grid->currentGroup = s.work.currentGroup;
  std::memcpy(grid->groups, s.work.groups, sizeof grid->groups);
  std::memcpy(grid->inp, s.work.inp, sizeof grid->inp);
  std::memcpy(grid->dsp, s.work.dsp, sizeof grid->dsp);
}

void GROUPEDIT_Init(GroupEdit* e, GrdObject* work, int group) {
  e->work = work;
  e->group = group;
  e->copy = work->groups[group];
  e->changed = false;
}

int GROUPEDIT_ChooseSlot(GroupEdit* e, int k, int s) {
  // Together with the refusal in GROUPEDIT_ChooseActive, this keeps a filled active slot from
  // becoming empty. It returns before the copy is touched.
  if (s == 0 && k == e->copy.activeSlot) return EDS_GRID_NO_EMPTY_ACTIVE;
  // Row 3 stores index 2; row 0 stores -1, which SlotEmpty reads as empty.
  e->copy.slots[k] = static_cast<int16_t>(s - 1);
  e->changed = true;
  return 0;
}

int GROUPEDIT_ChooseActive(GroupEdit* e, int k) {
  if (SlotEmpty(e->copy, k)) return EDS_GRID_EMPTY_SLOT;
  e->copy.activeSlot = static_cast<int16_t>(k);
  e->changed = true;
  return 0;
}

void GROUPEDIT_EditOrigin(GroupEdit* e, const GridBoxes& boxes) {
  if (const auto p = AskPoint(boxes, e->copy.originX, e->copy.originY, -kGridOriginLimit, kGridOriginLimit)) {
    std::tie(e->copy.originX, e->copy.originY) = *p;
    e->changed = true;
  }
}

void GROUPEDIT_ChooseAbsGroup(GroupEdit* e, int g) {
  e->copy.absGroup = static_cast<int16_t>(g);
  e->changed = true;
}

int GROUPEDIT_Ok(GroupEdit* e) {
  if (e->changed) e->work->groups[e->group] = e->copy;
  return e->changed ? 1 : 0;
}

void INPEDIT_Init(InpGridEdit* e, GrdObject* work, int index) {
  e->work = work;
  e->index = index;
  e->copy = work->inp[index];
  e->changed = false;
  const int d = e->copy.dspGrid;
  // The tens digit of style is the automatic sub-grid switch: 11 gives 1 (on), 1 gives 0 (off).
  // The range test must come first because d indexes dsp.
  e->autoSub = d >= 0 && d < kGrdDspGrids && (work->dsp[d].style / 10) % 10 != 0;
}

void INPEDIT_EditPitch(InpGridEdit* e, const GridBoxes& boxes) {
  if (const auto p = AskPoint(boxes, e->copy.pitchX, e->copy.pitchY, kGridPitchMin, kGridPitchMax)) {
    std::tie(e->copy.pitchX, e->copy.pitchY) = *p;
    e->changed = true;
  }
}

// autoSub is not read again here, so INPEDIT_Ok applies the value it then holds to the newly
// chosen display grid.
void INPEDIT_ChooseDsp(InpGridEdit* e, int dsp) {
  e->copy.dspGrid = static_cast<int16_t>(dsp);
  e->changed = true;
}

int INPEDIT_Ok(InpGridEdit* e) {
  if (e->changed) e->work->inp[e->index] = e->copy;
  const int d = e->copy.dspGrid;
  // This goes straight into the working copy, outside the changed flag, so a result of 0 speaks
  // only for the input grid.
  if (d >= 0 && d < kGrdDspGrids) e->work->dsp[d].style = e->autoSub ? 11 : 1;
  return e->changed ? 1 : 0;
}

int DSPGRID_EditSubPoint(GrdObject* work, int d, int point, int32_t min, int32_t max, const GridBoxes& boxes) {
  if (!boxes.point) return 0;
  GrdSubPoint& p = work->dsp[d].sub[point];
  int32_t x = p.x, y = p.y;
  // Zero is allowed but values between 0 and min are not, which a single range cannot express, so
  // the box gets 0 to max and both coordinates are tested here. With min 100, (0, 50) opens the
  // box again, showing the rejected entry, and (0, 100) is stored. Cancelling at any round leaves
  // the point unchanged.
  for (;;) {
    if (boxes.point(&x, &y, 0, max) != 1) return 0;
    auto ok = [min](int32_t v) { return v == 0 || v >= min; };
    if (ok(x) && ok(y)) break;
  }
  p.x = x;
  p.y = y;
  return 1;
}

void GRIDEDIT_Init(GridEdit* e, GrdObject* work, int index) {
  e->work = work;
  e->index = index;
  e->copy = work->dsp[index];
  e->changed = false;
}

void GRIDEDIT_EditName(GridEdit* e, const GridBoxes& boxes) {
  // One byte longer than the field, so the text is terminated even if the stored name fills it.
  char text[sizeof e->copy.name + 1] = {};
  std::memcpy(text, e->copy.name, sizeof e->copy.name);
  text[kGridNameBytes] = 0;
  if (!boxes.text || boxes.text(text, kGridNameBytes) != 1) return;
  // Whatever the box gives, the field keeps its terminator.
  std::memset(e->copy.name, 0, sizeof e->copy.name);
  // At most 15 bytes are copied over the zeroed field, so its last byte stays zero.
  std::memcpy(e->copy.name, text, strnlen(text, kGridNameBytes));
  e->changed = true;
}

void GRIDEDIT_EditPitch(GridEdit* e, int32_t min, int32_t max, const GridBoxes& boxes) {
  if (const auto p = AskPoint(boxes, e->copy.pitchX, e->copy.pitchY, min, max)) {
    std::tie(e->copy.pitchX, e->copy.pitchY) = *p;
    e->changed = true;
  }
}

int GRIDEDIT_Ok(GridEdit* e) {
  // The whole entry is replaced, so changes made to it in the working copy since GRIDEDIT_Init are
  // overwritten.
  if (e->changed) e->work->dsp[e->index] = e->copy;
  return e->changed ? 1 : 0;
}

int GRIDHIDE_Edit(double* value, const GridBoxes& boxes) {
  double v = 0;
  if (!boxes.real || boxes.real(&v, 1.0, 7.0) != 1) return 0;
  *value = v;
  return 1;
}

std::string GRIDDLG_PitchText(int32_t x, int32_t y) { return Cut6(x) + "," + Cut6(y); }

std::string GRIDDLG_OriginText(int32_t x, int32_t y) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.3lf,%.3lf)", x / kUnitsPerMm, y / kUnitsPerMm);
  return text;
}

std::string GRIDDLG_SlotText(const GrdObject& g, int group, int slot) {
  const GrdGroup& gr = g.groups[group];
  if (SlotEmpty(gr, slot)) return EDT_LoadString(EDS_GRID_SLOT_NONE);
  const int n = gr.slots[slot];
  const std::string name = DspName(g, g.inp[n].dspGrid, 8);
  char text[64];
  // Both formats take the same arguments and put the name in the same column. Index 4 shows as " [
  // 5](name)" when active and "   5 (name)" otherwise.
  std::snprintf(text, sizeof text, slot == gr.activeSlot ? " [%2d](%s)" : "  %2d (%s)", n + 1, name.c_str());
  return text;
}

// The number shown is one-based and equals the row GROUPEDIT_ChooseSlot expects for this grid. n
// is not checked.
std::string GRIDDLG_InpGridChoice(const GrdObject& g, int n) {
  return std::to_string(n + 1) + "(" + GRIDDLG_PitchText(g.inp[n].pitchX, g.inp[n].pitchY) + ")";
}
