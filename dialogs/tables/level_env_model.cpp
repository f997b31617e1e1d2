// The level environment editor's copies, texts and changes.
#include "dialogs/tables/level_env_model.h"

#include <algorithm>
#include <cstring>

#include "core/tables/defvia_table.h"
#include "core/tables/via_layer_table.h"
#include "dialogs/tables/level_table_model.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Reads and changes level rows directly in the edit copies held by the design context, and turns
// them into list texts and item numbers. The list model repairs bad values on opening, learns of
// edits through the row editor's notices, and on OK writes the levels, links them to via layers
// and writes again. The row model checks a choice and asks its question before touching the copy,
// so a refused choice changes nothing. Levels refer to partners and via layers by number, not by
// row. Only the list model closes copies, so it must outlive the row model.
std::string Utf8Name(const char* sjis, size_t max) { return plat::FromSjis(std::string_view(sjis, strnlen(sjis, max))); }

// 12 becomes "12 " and 0 becomes a lone space; the trailing space keeps right-aligned digits off
// the column edge.
std::string NumberOrBlank(int32_t v) { return (v ? std::to_string(v) : std::string()) + " "; }

// The first int32 of the copy is its row count. A null copy counts as 0 rows, which keeps loops
// over ViaLayerRows from reading through null.
int32_t ViaLayerRowCount(const void* copy) { return copy ? std::clamp(static_cast<const int32_t*>(copy)[0], 0, 128) : 0; }
// The rows start after two int32 values, 8 bytes into the copy.
const ViaLayerRec* ViaLayerRows(const void* copy) {
  return reinterpret_cast<const ViaLayerRec*>(static_cast<const int32_t*>(copy) + 2);
}

}  // namespace

// The order must match the texts CellTexts returns and the header ids in the dialog's template.
// The widths add up to 136 characters, or 816 pixels at 6 each, which fits the list's 838.
const LBColumn kLevelEnvColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},     {6, 'R', 1142, kLbCellNormal, 0},  {40, 'L', 1144, kLbCellNormal, 0},
    {14, 'L', 1145, kLbCellNormal, 0}, {18, 'L', 1146, kLbCellNormal, 0}, {6, 'R', 1147, kLbCellColour, 0},
    {6, 'C', 1148, kLbCellNormal, 0},  {6, 'C', 1149, kLbCellNormal, 0},  {16, 'L', 1150, kLbCellNormal, 0},
    {6, 'R', 1151, kLbCellNormal, 0},  {6, 'R', 1143, kLbCellNormal, 0},  {6, 'R', 1152, kLbCellNormal, 0},
    {0, 0, 0, 0, 0},
};

bool LevelUsageCarriesPads(uint32_t usage) { return TVT_IsFlushDataLevelCode(usage & 0xF) != 0; }

// A level changed to a usage outside this set loses its check flag in ChooseUsage.
bool LevelUsageKeepsCheck(uint32_t usage) {
  switch (usage & 0xF) {
    case 2: case 3: case 5: case 8: case 10: case 15: return true;
    default: return false;
  }
}

// Without a via-layer copy the row count is 0, so every level ends up unlinked and the result is
// false.
bool LinkLevelsToViaLayers(void* levelCopy, const void* viaLayerCopy) {
  if (!levelCopy) return false;
  auto* head = static_cast<LevelCopyHead*>(levelCopy);
  auto* rows = reinterpret_cast<LevelRec*>(head + 1);
  const int32_t viaRows = ViaLayerRowCount(viaLayerCopy);
  bool linked = false;
  for (int32_t i = 0; i < std::max(0, head->levelUseNum); ++i) {
    LevelRec& r = rows[i];
    // Cleared before the search, so a level whose usage or layer no longer matches loses its old
    // link.
    r.viaLayerIdx = 0;
    if (r.layer == 0) continue;
    for (int32_t v = 0; v < viaRows; ++v) {
      const ViaLayerRec& vl = ViaLayerRows(viaLayerCopy)[v];
      // Only the low four bits, the usage, are compared: level code 0x23 on layer 5 matches a via
      // row with code 0x03 on layer 5. Rows numbered 0 are skipped because index 0 means no link.
      if (vl.number != 0 && (vl.levelCode & 0xF) == (r.levelCode & 0xF) && vl.layer == r.layer) {
        r.viaLayerIdx = vl.number;
        linked = true;
        break;
      }
    }
  }
  return linked;
}

// ---------------------------------------------------------------- copies

LevelEnvCopies::LevelEnvCopies(DDMContext* ctx)
    : ctx_(ctx),
      levels_(static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx))),
      viaLayers_(DDM_OpenViaLayerTable(ctx)),
      defViaNames_(DDM_OpenDefViaLevelTable(ctx)) {}

int LevelEnvCopies::LevelCount() const { return levels_ ? std::max(0, levels_->levelUseNum) : 0; }
// LevelCount is never negative, so the clamp bounds are always in order.
int LevelEnvCopies::ShownCount() const { return levels_ ? std::clamp(levels_->levelDispNum, 0, LevelCount()) : 0; }

// The rows follow the head directly in memory. Without a level copy LevelCount is 0, so any row
// gives null.
LevelRec* LevelEnvCopies::Row(int row) {
  return row >= 0 && row < LevelCount() ? reinterpret_cast<LevelRec*>(levels_ + 1) + row : nullptr;
}
const LevelRec* LevelEnvCopies::Row(int row) const { return const_cast<LevelEnvCopies*>(this)->Row(row); }

// Tries row k - 1 first, where level k sits when the numbers have no holes, and searches all rows
// otherwise. Level 0, the "no pair" value, finds no row.
int LevelEnvCopies::RowOfLevel(int k) const {
  if (k < 1) return -1;
  if (const LevelRec* r = Row(k - 1); r && r->number == k) return k - 1;
  for (int i = 0; i < LevelCount(); ++i)
    if (Row(i)->number == k) return i;
  return -1;
}

ViaLayerRec* LevelEnvCopies::ViaLayerOf(const LevelRec& r) { return ViaLayerRowOf(viaLayers_, r.viaLayerIdx); }

// Entry k lands at index k - 1, the offset DefViaItem and ChooseDefVia rely on. The stored count
// is limited to the size of the entry array.
std::vector<std::string> LevelEnvCopies::DefViaNames() const {
  std::vector<std::string> names;
  if (!defViaNames_) return names;
  const auto* n = static_cast<const DefViaLevelNames*>(defViaNames_);
  const int count = std::clamp(n->count, 0, int(std::size(n->entries)));
  for (int k = 1; k <= count; ++k) names.push_back(DefViaName(k));
  return names;
}

std::string LevelEnvCopies::DefViaName(int k) const {
  if (!defViaNames_) return "";
  const auto* n = static_cast<const DefViaLevelNames*>(defViaNames_);
  if (k < 1 || k > int(std::size(n->entries))) return "";
  return Utf8Name(n->entries[k - 1].name, sizeof n->entries[0].name);
}

// Asks DDM_Open_LevelTable, not the edit copy from DDM_OpenLevelTable that the rows come from.
int LevelEnvCopies::LayerCount() const {
  return std::clamp(TLV_Get_Layer_UseNum(DDM_Open_LevelTable(ctx_)), 0, 128);
}

// ---------------------------------------------------------------- list (165)

LevelEnvModel::LevelEnvModel(DDMContext* ctx, int limitLevel) : LevelEnvCopies(ctx), state_(ctx, limitLevel) {
  levelWriter = DDM_UpdateLevelTable;
  if (!levels_) return;
  // Repairs: not changes the user made (Cancel asks nothing for them).
  if (levels_->levelDispNum > LevelCount()) levels_->levelDispNum = LevelCount();
  // A colour outside 4 to 99 has no item in the colour lists and becomes 4. The two low flag bits
  // hold the polarity, 1 being negative; a value of 2 or 3 becomes 0, which is what CellTexts
  // already shows for it.
  for (int i = 0; i < LevelCount(); ++i) {
    LevelRec* r = Row(i);
    if (r->colour < 4 || r->colour > 99) r->colour = 4;
    if (r->flags & 2) r->flags &= ~3u;
  }
}

// After a completed OK levels_ is null, so the level copy is not closed twice; the via-layer copy
// is still closed here.
LevelEnvModel::~LevelEnvModel() {
  if (levels_) DDM_CloseLevelTable(ctx_, levels_);
  if (viaLayers_) DDM_CloseViaLayerTable(ctx_, viaLayers_);
}

// A missing row still yields 12 empty texts, one for each column.
std::vector<std::string> LevelEnvModel::CellTexts(int row) {
  const LevelRec* r = Row(row);
  if (!r) return std::vector<std::string>(kLevelEnvColumnCount);
  // The name is two steps away: the level's via-layer number finds the via row, whose defViaLevel
  // is the 1-based name entry. A gap at either step leaves the cell blank.
  std::string defVia;
  if (r->viaLayerIdx > 0)
    if (const ViaLayerRec* vl = ViaLayerOf(*r); vl && vl->defViaLevel > 0) defVia = DefViaName(vl->defViaLevel);
  return {
      std::to_string(r->number),
      NumberOrBlank(r->layer),
      " " + Utf8Name(r->name, sizeof r->name),
      " " + LevelUsageName(r->levelCode),
      " " + LevelTypeName(r->levelCode),
      std::to_string(r->colour) + " ",
      ZevLoadString((r->flags & 3) == 1 ? kStrLvrNega : kStrLvrPosi),
      ZevLoadString((r->flags & kLevFlagDrc) ? kStrLvrOn : kStrLvrOff),
      " " + defVia,
      NumberOrBlank(r->rule),
      NumberOrBlank(r->dbConvNo),
      std::to_string(r->pairLevel) + " ",
  };
}

void LevelEnvModel::RowEditorNotice(int, int flag) {
  if (flag == 0) state_.MarkModified();
}

// The name flag is only ever set, so a later row editor run that assigns no name does not cancel
// the question in Ok.
void LevelEnvModel::RowEditorEnded(int result, bool defViaNameSet) {
  if (result != 0) state_.MarkModified();
  if (defViaNameSet) defViaNameSet_ = true;
}

// A second call after success finds no level copy and returns true without writing.
bool LevelEnvModel::Ok(void* owner) {
  if (!levels_) return true;
  if (defViaNameSet_ &&
      plat::MessageBox(static_cast<plat::Hwnd>(owner), ZevLoadString(kStrLenDefViaConfirm), kZevCaption,
                       plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
    return false;
  // A failed write is reported but does not stop the steps below.
  TableEditorState::ReportWrite(levelWriter(ctx_, levels_), "DDM_UpdateLevelTable");
  // Has to follow the user's edits, since it matches on their usage and layer. It changes the
  // via-layer indexes in the level copy, which is why the levels are written once more below.
  LinkLevelsToViaLayers(levels_, viaLayers_);
  if (viaLayers_) DDM_UpdateViaLayerTable(ctx_, viaLayers_);
  levelWriter(ctx_, levels_);
  DDM_CloseLevelTable(ctx_, levels_);
  levels_ = nullptr;
  return true;
}

// ---------------------------------------------------------------- row editor (166)

LevelEnvRowModel::LevelEnvRowModel(DDMContext* ctx, int row, Notice notice)
    : LevelEnvCopies(ctx), row_(std::clamp(row, 0, std::max(0, LevelCount() - 1))), notice_(std::move(notice)) {}

// With 4 layers the items are 0 to 4 and then 128, so item 5 stands for layer 128. With 128 layers
// that number is already in the run.
std::vector<std::string> LevelEnvRowModel::LayerItems() const {
  std::vector<std::string> items;
  const int n = LayerCount();
  for (int i = 0; i <= n; ++i) items.push_back(std::to_string(i));
  if (n < 128) items.push_back("128");
  return items;
}

// With 4 layers, layer 3 selects item 3 and layer 128 selects item 5, the extra one.
int LevelEnvRowModel::LayerItem() const {
  const LevelRec* r = Current();
  const int n = LayerCount();
  if (!r || n == 0 || r->layer < 0) return -1;
  if (r->layer <= n) return r->layer;
  return n < 128 ? n + 1 : -1;
}

std::vector<std::string> LevelEnvRowModel::PairItems() const {
  std::vector<std::string> items;
  for (int i = 0; i <= LevelCount(); ++i) items.push_back(std::to_string(i));
  return items;
}

int LevelEnvRowModel::PairItem() const {
  const LevelRec* r = Current();
  return r && r->pairLevel >= 0 && r->pairLevel <= LevelCount() ? r->pairLevel : -1;
}

// defViaLevel counts from 1 and items from 0, so entry 3 selects item 2.
int LevelEnvRowModel::DefViaItem() const {
  const LevelRec* r = Current();
  if (!r || r->viaLayerIdx <= 0) return -1;
  const ViaLayerRec* vl = ViaLayerRowOf(viaLayers_, r->viaLayerIdx);
  return vl && vl->defViaLevel > 0 ? vl->defViaLevel - 1 : -1;
}

// Goes by the link stored in the level, which ChooseLayer and ChooseUsage leave as it is.
bool LevelEnvRowModel::DefViaEditable() {
  const LevelRec* r = Current();
  if (!r || r->viaLayerIdx <= 0) return false;
  const ViaLayerRec* vl = ViaLayerOf(*r);
  return vl && vl->defViaLevel == 0;
}

bool LevelEnvRowModel::Step(int delta) { return MoveTo(row_ + delta); }

// The clamp makes a step past either end land on the current row, which returns false and sends no
// notice. The row test covers an empty table.
bool LevelEnvRowModel::MoveTo(int row) {
  row = std::clamp(row, 0, std::max(0, LevelCount() - 1));
  if (row == row_ || !Row(row)) return false;
  row_ = row;
  Tell(Current()->number, 1);
  return true;
}

// Item numbers are those of LayerItems, so the extra item is accepted only below 128 layers.
bool LevelEnvRowModel::ChooseLayer(int item) {
  LevelRec* r = Mutable();
  const int n = LayerCount();
  if (!r || n == 0 || item < 0 || item > n + (n < 128 ? 1 : 0)) return false;
  const int16_t layer = int16_t(item > n ? 128 : item);
  if (layer == r->layer) return false;
  const int16_t old = r->layer;
  if (old != 0) {
    bool shared = false;
    // Layer 0 never asks, and neither does a layer that another level still uses; the question
    // comes only when the last level leaves its layer.
    for (int i = 0; i < LevelCount() && !shared; ++i) shared = i != row_ && Row(i)->layer == old;
    if (!shared && ZevMessage(kMsgLayerSettingLost, std::to_string(old)) != plat::IDYES) return false;
  }
  r->layer = layer;
  DataChanged();
  return true;
}

bool LevelEnvRowModel::ChooseUsage(uint32_t usage) {
  LevelRec* r = Mutable();
  if (!r || usage > 15) return false;
  const uint32_t old = r->levelCode & 0xF;
  if (usage == old) return false;
  // Asked only on the way from a usage that carries pads to one that does not.
  if (LevelUsageCarriesPads(old) && !LevelUsageCarriesPads(usage) && ZevMessage(kMsgNoFlashLayer) != plat::IDYES)
    return false;
  if (!LevelUsageKeepsCheck(usage)) r->flags &= ~kLevFlagDrc;
  r->levelCode = (r->levelCode & ~0xFu) | usage;
  DataChanged();
  return true;
}

// The type sits in bits 4 to 7: type 3 turns code 0x25 into 0x35 and keeps the usage.
bool LevelEnvRowModel::ChooseType(uint32_t type) {
  LevelRec* r = Mutable();
  if (!r || type > 15 || ((r->levelCode >> 4) & 0xF) == type) return false;
  r->levelCode = (r->levelCode & ~0xF0u) | (type << 4);
  DataChanged();
  return true;
}

// DefViaEditable is what guarantees that ViaLayerOf gives a row below. The name goes into the
// via-layer row, so all levels linked to that row show it.
bool LevelEnvRowModel::ChooseDefVia(int item) {
  LevelRec* r = Mutable();
  if (!r || item < 0 || item >= int(DefViaNames().size()) || !DefViaEditable()) return false;
  ViaLayerOf(*r)->defViaLevel = item + 1;
  defViaNameSet_ = true;
  DataChanged();
  return true;
}

bool LevelEnvRowModel::SetNegative(bool negative) {
  LevelRec* r = Mutable();
  const uint32_t want = negative ? 1u : 0u;
  if (!r || (r->flags & 3) == want) return false;
  r->flags = (r->flags & ~3u) | want;
  DataChanged();
  return true;
}

// With levels 3 and 7 both free, choosing 7 on level 3 stores 7 in row 3 and 3 in the row of level
// 7. Choosing 0 afterwards clears both. Every refusal comes before the first store.
bool LevelEnvRowModel::ChoosePair(int p) {
  LevelRec* r = Mutable();
  if (!r || p < 0 || p == r->pairLevel) return false;
  const int l = r->number;
  if (p != 0) {
    for (int i = 0; i < LevelCount(); ++i) {
      const LevelRec* o = Row(i);
      if (i != row_ && o->pairLevel == p) {
        ZevMessage(kMsgPairLayerTaken, std::to_string(o->number), std::to_string(p));
        return false;
      }
    }
  }
  if (p == 0) {
    const int former = r->pairLevel;
    r->pairLevel = 0;
    // A level may be paired with itself; its own row is then already cleared and needs no separate
    // notice.
    if (former != 0 && former != l)
      if (LevelRec* f = Row(RowOfLevel(former))) {
        f->pairLevel = 0;
        Tell(former, 0);
      }
  } else {
    LevelRec* partner = Row(RowOfLevel(p));
    if (!partner) return false;
    if (partner->pairLevel != 0 && partner != r) {
      // Paired with a third level: say so rather than ignore the choice.
      ZevMessage(kMsgPairTaken, std::to_string(p), std::to_string(partner->pairLevel));
      return false;
    }
    r->pairLevel = int16_t(p);
    partner->pairLevel = int16_t(l);
    if (partner != r) Tell(p, 0);
  }
  // The shown level is told last, so the opener's list, which selects the row of each notice, ends
  // on it and not on the partner.
  Tell(l, 0);
  return true;
}

}  // namespace zev
