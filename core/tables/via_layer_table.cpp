// The via-layer table and the via display slots (see the header): building
// the via layers from the levels, rebuilding them after a level edit with the
// via rows' words moved along, their edit copies and lookups.
//
// NOTES ON THE DESIGN
//
// (1) A via layer stands for one (physical layer, data type) pair and records
//     the lowest level with that pair; later levels with the same pair share it.
// (2) The rebuild maps each new via layer to the old one its levels had, so a
//     level moved to another layer takes its via layer's settings and the via
//     rows' apertures with it.
// (3) The old level rows come with their count, so a level table that grew in
//     the edit is never read past the rows the caller saved.
#include "core/tables/via_layer_table.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/pages/text_checks.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/table_pattern.h"
#include "core/tables/via_table_internal.h"

namespace {

// Keeps the low four bits, so codes that differ only above them count as one type: 0x23 and 0x13
// both give 3.
uint32_t DataType(uint32_t levelCode) { return levelCode & 0xF; }

// The row of level k (zeroed when no row holds it, or without a table).
LevelRec LevelOf(void* levels, int32_t k) {
  // The row starts zeroed and the lookup's answer is not passed on; callers that must tell a
  // missing level from an empty one use HasLevel.
  LevelRec r{};
  if (levels) TLV_Get_LevTblRec(static_cast<DataPH*>(levels), static_cast<int16_t>(k), &r);
  return r;
}

// False when no row of the level table holds level k.
bool HasLevel(void* levels, int32_t k, LevelRec* out) {
  *out = LevelRec{};
  return levels && TLV_Get_LevTblRec(static_cast<DataPH*>(levels), static_cast<int16_t>(k), out) != 0;
}

bool SamePair(const LevelRec& a, const LevelRec& b) {
  return a.layer == b.layer && DataType(a.levelCode) == DataType(b.levelCode);
}

// What rows 1..128 get from the levels: the level of each row, 0 when exhausted.
void AssignLevels(void* levels, int32_t assigned[kViaLayerRows]) {
  // The cursor carries on from row to row, so the levels are walked once. If levels 1 and 2 share
  // a pair and level 3 has another, row 1 gets level 1, row 2 gets level 3 and the rest get 0.
  // Once the walk ends the cursor stays negative, and the remaining rows skip the search.
  int32_t cursor = 0;
  for (int32_t k = 1; k < kViaLayerRows; ++k) {
    assigned[k] = 0;
    while (levels && cursor >= 0) {
      cursor = TLV_NextFlashLevel(levels, cursor);
      if (cursor < 0) break;
      bool taken = false;
      LevelRec candidate = LevelOf(levels, cursor);
      for (int32_t r = 1; r < k && !taken; ++r) taken = SamePair(LevelOf(levels, assigned[r]), candidate);
      if (!taken) {
        assigned[k] = cursor;
        break;
      }
    }
  }
}

// Rebuilds a row from nothing, so settings a caller wants to keep must be saved first. With level
// 0 the row keeps its number and is otherwise zero; dispFlag is then not stored either.
void FillFromLevel(ViaLayerRec& row, int32_t k, void* levels, int32_t level, int32_t dispFlag) {
  std::memset(&row, 0, sizeof row);
  row.number = k;
  if (level <= 0) return;
  LevelRec from = LevelOf(levels, level);
  row.levelCode = from.levelCode;
  row.level = static_cast<int16_t>(level);
  row.layer = from.layer;
  static_assert(sizeof row.name == sizeof from.name);
  std::memcpy(row.name, from.name, sizeof row.name);
  // The last byte is forced to 0, so a name that fills the field loses its final character but
  // always ends.
  row.name[sizeof row.name - 1] = 0;
  row.colour = static_cast<uint16_t>(from.colour);
  row.dispFlag = dispFlag;
}

// 1 when defined-via level g (1..16) has a name other than blanks; the
// stored name is read no further than its 16 bytes.
int DefViaLevelNamed(DDMContext* ctx, int32_t g) {
  const void* table = DDM_Open_DefViaTable(ctx);
  if (!table || g < 0 || g >= kDefViaLevels) return 0;
  // One byte longer than the stored name and zeroed, so a name without a terminator still ends
  // inside the buffer.
  char name[sizeof(DefViaLevelEntry::name) + 1] = {};
  std::memcpy(name, TDV_Get_DefViaLevName(table, g), sizeof name - 1);
  return Moji_DispStrCheck(name);
}

// The row of defined via n, or null when no row holds it.
const DefViaTblRec* DefViaRow(DDMContext* ctx, int32_t n) {
  void* table = DDM_Open_DefViaTable(ctx);
  const DefViaTblRec* row = table && n >= 1 ? TDV_Get_DefViaTblRec(table, n) : nullptr;
  // The row's own number is compared, so a row standing for another defined via is not taken for
  // n.
  return row && TDV_GetDefViaNo(row) == n ? row : nullptr;
}

// The pad kind a generated row takes on via layer s of its defined via.
uint32_t KindForPolarity(DDMContext* ctx, const ViaLayerRec& layer, int32_t g, uint32_t kind) {
  // Clearance needs both a nonzero polarity on the layer and a named defined-via level. It turns
  // kinds 1 and 2 into 3 and 4; otherwise 3 and 4 go back to 1 and 2. Other kinds pass unchanged.
  bool clearance = TVT_GetPosiNega(ctx, &layer) != 0 && DefViaLevelNamed(ctx, g);
  if (clearance) return kind == 1 ? 3 : kind == 2 ? 4 : kind;
  return kind == 3 ? 1 : kind == 4 ? 2 : kind;
}

// Carries each via row's aperture words to the new via layers, where map[s] is the old index for
// new layer s. The page's layers must already be rebuilt with their defViaLevel restored; old
// supplies the earlier data types.
void MoveWords(DDMContext* ctx, void* t, const ViaLayerRec old[kViaLayerRows], const int32_t map[kViaLayerRows]) {
  ViaLayerRec* layers = VT_Head(t)->layers;
  QNViaTblRec* rows = VT_Rows(t);
  int defViaUse = DDM_GetDefViaUse(ctx);
  for (int32_t d = 1; d <= VT_Last(t); ++d) {
    QNViaTblRec& row = rows[d];
    const DefViaTblRec* defVia = row.defViaNo != 0 ? DefViaRow(ctx, row.defViaNo) : nullptr;
    // A row whose defined via cannot be found keeps its words where they were.
    if (row.defViaNo != 0 && !defVia) continue;
    uint32_t before[kViaLayerRows];
    // The words are read from a copy because the map may cross: with map[1] = 2 and map[2] = 1,
    // moving in place would overwrite a word still needed.
    std::memcpy(before, row.apt, sizeof before);
    std::memset(row.apt, 0, sizeof row.apt);
    for (int32_t s = 1; s < kViaLayerRows; ++s) {
      // A new layer without an old one keeps the 0 set above.
      if (map[s] <= 0) continue;
      uint32_t word = before[map[s]];
      row.apt[s] = word;
      int32_t g = layers[s].defViaLevel;
      // Other rows are done once the word has moved; only generated rows made from a defined via,
      // on a layer tied to one of its levels, get their aperture looked up again.
      if (d < kViaFirstGenerated || row.defViaNo <= 0 || !defViaUse || g <= 0) continue;
      uint32_t fixed = word & kViaAptFixed;
      // The fixed bit holds only while the layer keeps its data type; a change of type drops it.
      if (DataType(old[map[s]].levelCode) != DataType(layers[s].levelCode)) fixed = 0;
      uint32_t kind = ViaAptKind(word);
      if (kind == 0) continue;
      kind = KindForPolarity(ctx, layers[s], g, kind);
      // TDV_GetAptNo is given the kind counted from 0, so kind 3 asks for entry 2. The new word
      // joins the masked number, the kind from bit 28 up (3 gives 0x30000000) and the fixed bit.
      uint32_t apt = uint32_t(TDV_GetAptNo(defVia, g, int32_t(kind) - 1));
      row.apt[s] = (apt & kViaAptNumberMask) | (kind << 28) | fixed;
    }
  }
}

// The block is entered in the context's slot, which is how a second open finds it. When the
// allocation fails the slot is left alone.
void* CopyBlock(DDMContext* ctx, DdmCopySlot slot, size_t bytes) {
  void* copy = MemAlloc(nullptr, bytes, nullptr);
  if (copy) ctx->copies[slot] = copy;
  return copy;
}

int CloseCopy(DDMContext* ctx, DdmCopySlot slot, void* copy) {
  // The slot is emptied before the block is freed, or the next open would hand out freed memory. A
  // slot holding some other copy is not touched.
  if (ctx && ctx->copies[slot] == copy) ctx->copies[slot] = nullptr;
  return MemFree(nullptr, copy, nullptr);
}

// The via page's data through the list (the edit copies' way to it), or null.
ViaTableHead* PageOfList(DDMContext* ctx) {
  return ctx ? static_cast<ViaTableHead*>(TBL_FindTablePage(ctx, kPageCodeViaTable)) : nullptr;
}

}  // namespace

// Fills rows first..last from the levels, then lets the display slots override flag and colour.
// The rows pointer must be the start of a full array even for a partial range, since the slot step
// searches all of it.
int TVT_ViaLayerInit_idx(DDMContext* ctx, void* levelTable, int32_t first, int32_t last, ViaLayerRec* rows) {
  if (last < first || first < 0 || last > 128 || !rows) return 0;
  int32_t assigned[kViaLayerRows];
  // The levels are assigned for the whole table whatever the range, because row k's level depends
  // on the pairs taken by the rows before it.
  AssignLevels(levelTable, assigned);
  for (int32_t k = std::max(first, 1); k <= last; ++k) FillFromLevel(rows[k], k, levelTable, assigned[k], 0);
  if (first == 0) {
    // FillFromLevel zeroes the row, so the hole flag is carried across it. The display flag is set
    // afterwards because a fill with level 0 returns before storing one.
    int32_t hole = rows[0].holeDispFlag;
    FillFromLevel(rows[0], 0, levelTable, 0, 0);
    rows[0].dispFlag = 1;
    rows[0].holeDispFlag = hole;
  }
  void* t = DDM_Open_ViaTable(ctx);
  if (!t || !levelTable) return 1;
  // A slot acts on the via layer with its level's pair, even when that layer was built from a
  // lower level with the same pair.
  for (const ViaDispSlot& slot : VT_Head(t)->slots) {
    LevelRec level;
    if (slot.level <= 0 || !HasLevel(levelTable, slot.level, &level)) continue;
    int32_t i = TVT_GetViaLayerIdx_LayerLevCode(rows, level.layer, DataType(level.levelCode));
    if (i < first || i > last) continue;
    rows[i].dispFlag = 1;
    rows[i].colour = slot.colour;
  }
  return 1;
}

// Pairs old and new level rows by row index: each row's old via layer index and its new one make
// an entry of the map. Settings move first, then the via rows' words.
int DDM_ViaLayerTblReCreate(DDMContext* ctx, const void* oldLevels, int32_t oldCount) {
  void* t = DDM_Open_ViaTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  if (!t || !levels) return 0;
  ViaLayerRec* layers = VT_Head(t)->layers;
  ViaLayerRec old[kViaLayerRows];
  // The rebuild writes over the same rows, so the old ones must be saved before it.
  std::memcpy(old, layers, sizeof old);
  TVT_ViaLayerInit_idx(ctx, levels, 0, 128, layers);
  // Must run before the loop below, which reads the levels' new viaLayerIdx.
  TLV_ViaLayerNoInit(ctx);

  int32_t map[kViaLayerRows] = {};
  int32_t levelRows = 0;
  const LevelRec* now = TLV_LevelRows(levels, &levelRows);
  // Without old rows the map stays empty, and MoveWords then leaves the words it handles at 0.
  int32_t last = std::min(levelRows, oldLevels ? oldCount : 0);
  for (int32_t i = 1; i <= last; ++i) {
    LevelRec was;
    std::memcpy(&was, static_cast<const char*>(oldLevels) + size_t(i) * kLevelRowBytes, sizeof was);
    int16_t oldLayer = was.layer, newLayer = now[i].layer;
    int32_t e = was.viaLayerIdx, f = now[i].viaLayerIdx;
    // Both indexes are used on fixed arrays, so values outside 1..128 are dropped along with
    // levels on no layer.
    if (oldLayer <= 0 || newLayer <= 0 || e <= 0 || f <= 0 || e >= kViaLayerRows || f >= kViaLayerRows) continue;
    uint32_t oldCode = was.levelCode, newCode = now[i].levelCode;
    if (TVT_IsFlushDataLevelCode(oldCode) && TVT_IsFlushDataLevelCode(newCode)) {
      bool changed = oldLayer != newLayer || DataType(oldCode) != DataType(newCode);
      // A level that stayed put wins over one that moved in. If one level moves from via layer 5
      // to 2 while another stays on 2, map[2] ends as 2 in either order: the moved one does not
      // replace an entry, and the unchanged one does.
      if (changed && map[f] != 0) continue;
      map[f] = e;
    }
    // The old name, colour and flags replace what the rebuild took from the level and the slots;
    // level, layer and level code stay as rebuilt.
    if (map[f] > 0) {
      const ViaLayerRec& from = old[map[f]];
      layers[f].defViaLevel = from.defViaLevel;
      std::memcpy(layers[f].name, from.name, sizeof from.name);
      layers[f].colour = from.colour;
      layers[f].dispFlag = from.dispFlag;
      layers[f].holeDispFlag = from.holeDispFlag;
    }
  }
  // Comes last because it needs the finished map and the defViaLevel values, which the rebuild had
  // zeroed.
  MoveWords(ctx, t, old, map);
  return 1;
}

// Gives the new row's number, 0 when the pair is already there, and -1 when the level is unknown,
// a table is missing or no row is free.
int32_t DDM_AddViaLayerRec(DDMContext* ctx, int16_t level) {
  void* t = DDM_Open_ViaTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  LevelRec from;
  if (!t || !HasLevel(levels, level, &from)) return -1;
  ViaLayerRec* rows = VT_Head(t)->layers;
  int16_t layer = from.layer;
  uint32_t type = DataType(from.levelCode);
  for (int32_t i = 1; i < kViaLayerRows; ++i) {
    if (rows[i].layer == layer && DataType(rows[i].levelCode) == type) return 0;
    // The first free row ends the search, which relies on used rows being packed from row 1, as
    // AssignLevels leaves them.
    if (rows[i].layer > 0) continue;
    FillFromLevel(rows[i], i, levels, level, 1);
    return i;
  }
  return -1;
}

void* DDM_OpenViaLayerTable(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (ctx->copies[kDdmCopyViaLayer]) return ctx->copies[kDdmCopyViaLayer];
  ViaTableHead* page = PageOfList(ctx);
  if (!page) return nullptr;
  // The block is two 4-byte counts followed by the rows, hence the 8.
  auto* copy = static_cast<int32_t*>(CopyBlock(ctx, kDdmCopyViaLayer, 8 + sizeof(ViaLayerRec) * kViaLayerRows));
  if (!copy) return nullptr;
  copy[0] = copy[1] = 128;
  auto* rows = reinterpret_cast<ViaLayerRec*>(copy + 2);
  int32_t n = 0;
  for (const ViaLayerRec& r : page->layers)
    if (r.number != 0) rows[n++] = r;
  // Sorted by number because the update writes by position: copy row i goes to page row i + 1.
  for (int32_t i = 0; i + 1 < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (rows[j].number < rows[i].number) std::swap(rows[i], rows[j]);
  return copy;
}

int DDM_UpdateViaLayerTable(DDMContext* ctx, void* copy) {
  ViaTableHead* page = PageOfList(ctx);
  if (!page || !copy) return 1;
  auto* head = static_cast<const int32_t*>(copy);
  int64_t held = (int64_t(MemSize(copy)) - 8) / int64_t(sizeof(ViaLayerRec));
  // The count in the copy is bounded by the page's 128 rows and by the block's real size; a
  // negative one writes no rows.
  int64_t n = std::min<int64_t>({head[0], 128, held});
  const auto* rows = reinterpret_cast<const ViaLayerRec*>(head + 2);
  for (int64_t i = 0; i < n; ++i) page->layers[i + 1] = rows[i];
  // Number 0 keeps row 0 out of the next copy, which takes only numbered rows.
  page->layers[0].number = 0;
  return 1;
}

int DDM_CloseViaLayerTable(DDMContext* ctx, void* copy) { return CloseCopy(ctx, kDdmCopyViaLayer, copy); }

void* DDM_OpenDispViaLevelTable(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (ctx->copies[kDdmCopyDispViaLevel]) return ctx->copies[kDdmCopyDispViaLevel];
  ViaTableHead* page = PageOfList(ctx);
  if (!page) return nullptr;
  auto* copy = static_cast<int32_t*>(CopyBlock(ctx, kDdmCopyDispViaLevel, kDispViaLevelCopyBytes));
  if (!copy) return nullptr;
  // The slot count goes first and the slots follow directly after it.
  copy[0] = kViaDispSlots;
  std::memcpy(copy + 1, page->slots, sizeof page->slots);
  return copy;
}

int DDM_UpdateDispViaLevelTable(DDMContext* ctx, void* copy) {
  ViaTableHead* page = PageOfList(ctx);
  // Writes back the full set of slots; the count at the head of the copy is not consulted.
  if (page && copy) std::memcpy(page->slots, static_cast<const int32_t*>(copy) + 1, sizeof page->slots);
  return 1;
}

int DDM_CloseDispViaLevelTable(DDMContext* ctx, void* copy) { return CloseCopy(ctx, kDdmCopyDispViaLevel, copy); }

ViaLayerRec* TVT_GetViaLayerRec(ViaLayerRec* rows, int32_t i) {
  return rows && i >= 0 && i < kViaLayerRows ? rows + i : nullptr;
}
int32_t TVT_GetViaLayerTblNo(const ViaLayerRec* r) { return r->number; }
uint32_t TVT_GetViaLayerDatLevCode(const ViaLayerRec* r) { return DataType(r->levelCode); }
int16_t TVT_GetViaLayerLayerNo(const ViaLayerRec* r) { return r->layer; }
int32_t TVT_GetViaLayerDefViaLevNo(const ViaLayerRec* r) { return r->defViaLevel; }
char* TVT_GetViaLayerViaLevName(ViaLayerRec* r) { return r->name; }
int32_t TVT_GetViaLayerColor(const ViaLayerRec* r) { return r->colour; }

int TVT_IsFlushDataLevelCode(uint32_t levelCode) {
  switch (DataType(levelCode)) {
    case 1: case 2: case 3: case 4: case 10: case 14: case 15: return 1;
    default: return 0;
  }
}

// The search starts at row 1, so 0 can mean not found. Free rows have layer 0 and type 0, so
// asking for that pair would match one.
int32_t TVT_GetViaLayerIdx_LayerLevCode(const ViaLayerRec* rows, int16_t layer, uint32_t dataType) {
  for (int32_t i = 1; rows && i < kViaLayerRows; ++i)
    if (rows[i].layer == layer && DataType(rows[i].levelCode) == dataType) return i;
  return 0;
}

// There is no context here: the level comes from the table TLV_Get_TlvClass gives, so rows must
// belong to that same design.
int32_t TVT_ViaLayerTbl_LevelCheck(const ViaLayerRec* rows, int16_t level) {
  LevelRec from;
  if (!HasLevel(TLV_Get_TlvClass(), level, &from)) return -1;
  int32_t i = TVT_GetViaLayerIdx_LayerLevCode(rows, from.layer, DataType(from.levelCode));
  return i > 0 ? i : -1;
}

// The first level in row order with the layer's pair decides, and later ones are not looked at. A
// missing table, a free via layer or no match gives 0, which KindForPolarity takes as no
// clearance.
uint32_t TVT_GetPosiNega(DDMContext* ctx, const ViaLayerRec* r) {
  int32_t last = 0;
  const LevelRec* levels = TLV_LevelRows(DDM_Open_LevelTable(ctx), &last);
  if (!r || r->layer <= 0 || !levels) return 0;
  for (int32_t j = 1; j <= last; ++j)
    if (levels[j].number != 0 && levels[j].layer == r->layer &&
        DataType(levels[j].levelCode) == DataType(r->levelCode))
      return levels[j].flags & 3;
  return 0;
}

int TVT_ViaLevel_DspCheck(DDMContext* ctx, int16_t level) {
  void* t = TVT_Of(ctx);
  // Levels of 0 or less are refused, since an unused slot could otherwise match.
  for (int s = 0; t && level > 0 && s < kViaDispSlots; ++s)
    if (VT_Head(t)->slots[s].level == level) return s;
  return -1;
}

int TVT_ViaLayer_DspCheck(DDMContext* ctx, int16_t layer) {
  void* t = DDM_Open_ViaTable(ctx);
  int32_t last = 0;
  const LevelRec* levels = TLV_LevelRows(DDM_Open_LevelTable(ctx), &last);
  if (!t || !levels) return -1;
  // Level order decides, not slot order, and the data type plays no part. With levels 3 and 7 on
  // the layer in that row order, slot 0 showing 7 and slot 1 showing 3, the answer is 1.
  for (int32_t j = 1; j <= last; ++j) {
    if (levels[j].number == 0 || levels[j].layer != layer) continue;
    for (int s = 0; s < kViaDispSlots; ++s)
      if (VT_Head(t)->slots[s].level == levels[j].number) return s;
  }
  return -1;
}
