// The Gerber input's D-code mapping (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Level, via-layer and aperture numbers read from the tables are
//     bounds-checked before they index a row.
#include "editor/plot/gb_in_dcodes.h"

#include <algorithm>

#include "core/tables/line_table.h"
#include "editor/plot/out_run_state.h"

namespace {

constexpr int kKindLine = 1, kKindVia = 2;

// The via layer of the level, or 0.
int32_t ViaLayer(const GbInParam* p) {
  const GbLevelTbl* t = p->levelTbl;
  const int level = p->cur.level;
  if (!t || level < 0 || level > t->count) return 0;
  const int32_t layer = t->rows[level].viaLayerIdx;
  // Layers 1 to 128 are usable; layer 0 comes out the same as no layer, so callers test for 0
  // alone.
  return layer > 0 && layer < 129 ? layer : 0;
}

// The D-code of the first aperture row (1..count) of the size number; 0.
int16_t DcodeOfSize(const GbInParam* p, int32_t size, bool* found) {
  *found = false;
  const GbApertureTbl* a = p->apertureTbl;
  if (!a) return 0;
  for (int32_t i = 1; i <= a->count; ++i)
    if (a->rows[i].number == size) {
      *found = true;
      return a->rows[i].dcode;
    }
  return 0;
}

bool DcodeIs(const GbInParam* p, int32_t size, int16_t d) {
  bool found = false;
  // Without found, D-code 0 would match a size that no aperture row has.
  return DcodeOfSize(p, size, &found) == d && found;
}

// The line number and the table index j are different numberings: the number is searched for, the
// aperture is read by index.
int32_t LineAperture(int32_t lineNumber) {
  void* t = TLL_Get_TllClass();
  if (!t) return -1;
  const int32_t n = TLL_Get_ZLinTbl_UseNum(t);
  for (int32_t j = 1; j <= n; ++j)
    if (TLL_Get_ZLinTbl_LineTblNo(t, j) == lineNumber) return TLL_Get_AptNo(t, j);
  return -1;
}

int32_t ViaAperture(const GbInParam* p, int32_t viaNumber) {
  const int32_t layer = ViaLayer(p);
  const GbViaTbl* v = p->viaTbl;
  if (!v || layer == 0) return 0;
  for (int32_t j = 1; j <= v->count; ++j)
    if (v->rows[j].viaNo == viaNumber) return v->rows[j].aptNo[layer];
  return 0;
}

// With last at -1 the loop does not run. The pointer returned is good only until the next Append,
// whose push_back may move the entries.
GbInDcodeEntry* Find(GbInDcodeUse* use, int kind, int32_t number) {
  for (int32_t i = 0; i <= use->last; ++i)
    if (use->entries[i].kind == kind && use->entries[i].number == number) return &use->entries[i];
  return nullptr;
}

void Append(GbInDcodeUse* use, int32_t number, int16_t dcode, int kind) {
  if (Find(use, kind, number)) return;
  use->entries.push_back({number, dcode, 0, static_cast<int16_t>(kind)});
  ++use->last;
}

void Flush(GbInParam* p, GbInDcodeUse* use, int kind, int32_t number, int32_t* count) {
  if (use->last < 0 || *count <= 0) return;
  if (GbInDcodeEntry* e = Find(use, kind, number)) {
    e->count += *count;
    *count = 0;
    return;
  }
  GbInDcodeEntry* e = Find(use, kind, 0);
  if (!e) return;
  e->count += *count;
  e->number = number;
  bool found = false;
  const int16_t d = DcodeOfSize(p, kind == kKindLine ? LineAperture(number) : ViaAperture(p, number), &found);
  if (found) e->dcode = d;
  *count = 0;
}

int32_t LineOf(const GbInParam* p, int16_t d) {
  void* t = TLL_Get_TllClass();
  const GbApertureTbl* a = p->apertureTbl;
  if (!t || !a) return 0;
  const int32_t n = TLL_Get_ZLinTbl_UseNum(t);
  for (int32_t i = 1; i <= a->count; ++i) {
    // If no line uses this aperture row, the search goes on to the next row with the same D-code.
    if (a->rows[i].dcode != d) continue;
    for (int32_t j = 1; j <= n; ++j)
      if (TLL_Get_AptNo(t, j) == a->rows[i].number) return TLL_Get_ZLinTbl_LineTblNo(t, j);
  }
  return 0;
}

int32_t ViaOf(const GbInParam* p, int16_t d) {
  const int32_t layer = ViaLayer(p);
  const GbViaTbl* v = p->viaTbl;
  if (!v || layer == 0) return 0;
  for (int32_t j = 1; j <= v->count; ++j)
    if (DcodeIs(p, v->rows[j].aptNo[layer], d)) return v->rows[j].viaNo;
  return 0;
}

}  // namespace

int GbInSelectDcode(GbInRun& run, GbInParam* p, GbInDcodeUse* use, int16_t d) {
  GbInState& s = run.file;
  const int16_t oldDcode = run.out.gbCurDcode;
  // Kept before the clamping below, so that at the first selection -1 differs from 0 and an
  // unknown D-code still gets its entry.
  const int32_t oldLine = s.curLine, oldVia = s.curVia;
  s.curLine = std::max(s.curLine, 0);
  s.curVia = std::max(s.curVia, 0);
  run.out.gbCurDcode = d;
  // Selecting the same D-code again keeps a default number already in use.
  if (d == oldDcode) return 2;
  s.curLine = LineOf(p, d);
  if (s.curLine != oldLine) {
    // Flush must precede Append. When one unknown D-code follows another, Flush first turns entry
    // 0 into the default number; only then can Append add a new entry 0. The other way round,
    // Append would find the old one and add nothing.
    Flush(p, use, kKindLine, oldLine, &s.lineCount);
    Append(use, s.curLine, d, kKindLine);
  }
  if (p->cur.viaOmit) return 2;
  s.curVia = ViaOf(p, d);
  if (s.curVia != oldVia) {
    Flush(p, use, kKindVia, oldVia, &s.viaCount);
    Append(use, s.curVia, d, kKindVia);
  }
  return 2;
}

void GbInNoSelection(GbInRun& run, GbInParam* p, GbInDcodeUse* use, int kind) {
  (void)p;
  GbInState& s = run.file;
  int32_t& number = kind == kKindLine ? s.curLine : s.curVia;
  // Acts only before the first selection; the negative starting D-code becomes 0 as well.
  if (number != -1) return;
  number = 0;
  if (run.out.gbCurDcode < 0) run.out.gbCurDcode = 0;
  Append(use, 0, run.out.gbCurDcode, kind);
}

// Leaves both current numbers as they are, so elements made later count towards the same entries.
void GbInFlushCounts(GbInRun& run, GbInParam* p, GbInDcodeUse* use) {
  GbInState& s = run.file;
  Flush(p, use, kKindLine, s.curLine, &s.lineCount);
  Flush(p, use, kKindVia, s.curVia, &s.viaCount);
}

int32_t GbInDefaultLine() {
  void* t = TLL_Get_TllClass();
  if (!t) return 0;
  const int32_t n = TLL_Get_ZLinTbl_UseNum(t);
  return n > 0 ? TLL_Get_ZLinTbl_LineTblNo(t, n) : 0;
}

int32_t GbInDefaultVia(const GbInParam* p) {
  const GbViaTbl* v = p->viaTbl;
  if (!v || v->count < 0) return 0;
  // A count of 0 still reads row 0, so only a negative count means no rows.
  return std::min(v->rows[v->count].viaNo, 1023);
}
