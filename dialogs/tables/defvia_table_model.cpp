// The defined-via table editor's model.
#include "dialogs/tables/defvia_table_model.h"

#include <cstring>

#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {

// Finds the record with number n, counted from 1. When the table is in sequence the record sits at
// index n - 1 and is returned at once, for example n = 3 at rows[2]; otherwise the rows are
// scanned and the first match wins. Null means no such number, and the n < 1 test keeps the direct
// index from going negative.
DefViaTblRec* DefViaRows::Of(int n) const {
  const int count = Count();
  if (n < 1) return nullptr;
  if (n <= count && rows[n - 1].number == n) return rows + (n - 1);
  for (int i = 0; i < count; ++i)
    if (rows[i].number == n) return rows + i;
  return nullptr;
}

// The records follow the head in the same block, kDefViaCopyHeadBytes from its start. The result
// only points into that block and owns nothing; a null block gives a null head, which the model's
// methods test for.
DefViaRows DefViaRowsOf(void* copy) {
  if (!copy) return {};
  auto* head = static_cast<DefViaCopyHead*>(copy);
  return {head, reinterpret_cast<DefViaTblRec*>(static_cast<char*>(copy) + kDefViaCopyHeadBytes)};
}

// The grid's column order differs from the storage order of the pad kinds: columns 1, 2, 3, 4 hold
// kinds 1, 0, 3, 2. Any other column, heading column 0 included, gives -1, which PadCell() and
// StorePad() treat as no cell.
int DefViaPadKindOfColumn(int col) {
  static constexpr int kKinds[] = {-1, 1, 0, 3, 2};
  return col >= 1 && col <= 4 ? kKinds[col] : -1;
}

// The third value of each column is the id of its header static in the dialog template, and an
// all-zero entry ends the table.
const LBColumn kDefViaSettingColumns[] = {
    {6, 'C', 1327, kLbCellKey, 0}, {12, 'R', 1328, kLbCellNormal, 0}, {0, 0, 0, 0, 0}};
// The order here is the column number that HoleCell() switches on, so a column moved in one must
// move in the other.
const LBColumn kDefViaHoleColumns[] = {
    {6, 'C', 1335, kLbCellKey, 0},    {8, 'R', 1336, kLbCellNormal, 0}, {8, 'R', 1337, kLbCellNormal, 0},
    {6, 'C', 1338, kLbCellNormal, 0}, {8, 'C', 1339, kLbCellNormal, 0}, {6, 'R', 1340, kLbCellNormal, 0},
    {6, 'R', 1341, kLbCellNormal, 0}, {0, 0, 0, 0, 0}};
// SizeCell() depends on this order in the same way.
const LBColumn kDefViaSizeColumns[] = {
    {6, 'C', 1349, kLbCellKey, 0},     {8, 'R', 1350, kLbCellNormal, 0}, {8, 'R', 1351, kLbCellNormal, 0},
    {8, 'R', 1352, kLbCellNormal, 0},  {8, 'R', 1353, kLbCellNormal, 0}, {10, 'C', 1354, kLbCellNormal, 0},
    {7, 'C', 1355, kLbCellNormal, 0},  {0, 0, 0, 0, 0}};

namespace {

std::string Sjis(const char* text, size_t max) { return plat::FromSjis(std::string_view(text, strnlen(text, max))); }

// Returns 0 when no size has this number, which AssignPad() then treats like any class other than
// 2 or 3.
int SizeClassOf(const SizeRows& sizes, int number) {
  for (int k = 1; k <= sizes.Count(); ++k)
    if (sizes.At(k)->number == number) return static_cast<int>(SizeClass(*sizes.At(k)));
  return 0;
}

}  // namespace

DefViaTableModel::DefViaTableModel(DDMContext* ctx, int limitLevel)
    : state_(ctx, limitLevel),
      rows_(DefViaRowsOf(DDM_OpenDefViaTable(ctx))),
      holes_(HoleRowsOf(DDM_OpenHoleTable(ctx))),
      sizes_(SizeRowsOf(DDM_OpenAPSizeTable(ctx))),
      names_(static_cast<const DefViaLevelNames*>(DDM_OpenDefViaLevelTable(ctx))) {
  // Colours outside 4..99 become 0 in the opened table. The state is not marked modified, so this
  // repair alone does not count as an edit.
  for (int i = 0; i < rows_.Count(); ++i)
    if (rows_.rows[i].colour < 4 || rows_.rows[i].colour > 99) rows_.rows[i].colour = 0;
  RefillSizes();
}

// Only moves the current number; redrawing is up to the caller. On false the old number stays.
bool DefViaTableModel::Show(int n) {
  if (n < 1 || n > Shown()) return false;
  current_ = n;
  return true;
}

bool DefViaTableModel::SetShown(int n) {
  if (!rows_.head || n < 1 || n > rows_.Count() || n == rows_.head->dispNum) return false;
  rows_.head->dispNum = n;
  // The old current number may lie beyond the new count, such as 8 when only 5 are shown, so it
  // goes back to 1.
  current_ = 1;
  state_.MarkModified();
  return true;
}

bool DefViaTableModel::SetActive(int n) {
  if (!rows_.head || n == rows_.head->activeNo) return false;
  rows_.head->activeNo = n;
  state_.MarkModified();
  return true;
}

void DefViaTableModel::SetName(const std::string& name) {
  DefViaTblRec* r = Rec();
  if (!r) return;
  // The buffer is zero-filled and one byte shorter in use than the field, so the stored name keeps
  // a terminator and no bytes of a longer old name remain behind it. That also lets memcmp compare
  // the whole field.
  char buf[sizeof r->name] = {};
  std::strncpy(buf, name.c_str(), sizeof buf - 1);
  if (std::memcmp(buf, r->name, sizeof buf) == 0) return;
  std::memcpy(r->name, buf, sizeof buf);
  state_.MarkModified();
}

void DefViaTableModel::SetDbNumber(int32_t v) {
  DefViaTblRec* r = Rec();
  if (!r || r->dbCodeNo == v) return;
  r->dbCodeNo = v;
  state_.MarkModified();
}

void DefViaTableModel::SetColourItem(int item) {
  DefViaTblRec* r = Rec();
  const auto colour = static_cast<uint16_t>(LBItemToColor(item, 0));
  if (!r || r->colour == colour) return;
  r->colour = colour;
  state_.MarkModified();
}

std::string DefViaTableModel::LevelName(int r) const {
  if (!names_ || r < 1 || r > kDefViaLevels - 1) return " ";
  // Row 1 uses names entry 0, whereas the pads in PadCell() are indexed by the row itself.
  return " " + Sjis(names_->entries[r - 1].name, sizeof names_->entries[r - 1].name);
}

std::string DefViaTableModel::PadCell(int r, int col) const {
  const DefViaTblRec* rec = Rec();
  const int kind = DefViaPadKindOfColumn(col);
  if (!rec || r < 1 || r >= kDefViaLevels || kind < 0) return {};
  const int32_t v = rec->apertures[r][kind];
  // 0 means no pad and leaves the cell empty; size 12 gives "12 " with a trailing blank.
  return v ? std::to_string(v) + " " : "";
}

std::string DefViaTableModel::SettingCell(int setting, int column) const {
  const DefViaTblRec* rec = Rec();
  if (!rec || setting < 1 || setting > kDefViaDrills) return {};
  if (column == 0) return std::to_string(setting);
  // Setting 1 is stored in drills[0], and a stored 0 means no hole, shown by its own text.
  const int32_t hole = rec->drills[setting - 1];
  return hole ? std::to_string(hole) : ZevLoadString(kStrDfvNoHole);
}

std::string DefViaTableModel::HoleCell(int index, int column) const {
  if (index < 0 || index >= holes_.Count()) return {};
  const HoleTblRec& h = holes_.rows[index];
  switch (column) {
    case 0: return std::to_string(index + 1);
    case 1: return SizeMm(h.sizeX);
    case 2: return SizeMm(h.sizeY);
    case 3: return HoleShapeName(HoleShape(h));
    case 4: return HoleKindName(HoleKind(h));
    case 5: return h.fromLayer ? std::to_string(h.fromLayer) : "";
    case 6: return h.toLayer ? std::to_string(h.toLayer) : "";
    default: return {};
  }
}

// Rebuilds the map from list index to size number, keeping only rows that pass IsFlashSizeRow. It
// has to run again after the size table changes, or the list shows stale numbers.
void DefViaTableModel::RefillSizes() {
  sizeNumbers_.clear();
  for (int k = 1; k <= sizes_.Count(); ++k)
    if (IsFlashSizeRow(*sizes_.At(k))) sizeNumbers_.push_back(sizes_.At(k)->number);
}

std::string DefViaTableModel::SizeCell(int index, int column) const {
  if (index < 0 || index >= static_cast<int>(sizeNumbers_.size())) return {};
  const TszTblRec* r = nullptr;
  // The map holds numbers and not positions, so the row is looked up again for each cell.
  for (int k = 1; k <= sizes_.Count() && !r; ++k)
    if (sizes_.At(k)->number == sizeNumbers_[size_t(index)]) r = sizes_.At(k);
  if (!r) return {};
  switch (column) {
    case 0: return std::to_string(r->number);
    case 1: return SizeMm(r->outX);
    case 2: return SizeMm(r->outY);
    case 3: return SizeMm(r->inX);
    case 4: return SizeMm(r->inY);
    case 5: return SizeShapeName(r->shape);
    // The qualifier is needed because this member hides the free function of the same name.
    case 6: return zev::SizeCell(*r, kSizeColClass, "");
    default: return {};
  }
}

// Stores one hole number in each given setting. False covers a missing choice, which is reported,
// as well as the case where every setting already held this hole, which is silent.
bool DefViaTableModel::AssignHole(int hole, const std::vector<int>& settings) {
  DefViaTblRec* r = Rec();
  if (!r) return false;
  if (hole == 0 || settings.empty()) {
    const int what = hole == 0 && settings.empty() ? kStrDfvMissHoleAndNumber
                     : hole == 0                   ? kStrDfvMissHole
                                                   : kStrDfvMissNumber;
    ZevMessage(kMsgNotSpecified, ZevLoadString(what));
    return false;
  }
  bool changed = false;
  // The comma joins the store and the flag under the one if, so changed is set only when a value
  // really differs.
  for (int s : settings)
    if (s >= 1 && s <= kDefViaDrills && r->drills[s - 1] != hole) r->drills[s - 1] = hole, changed = true;
  if (changed) state_.MarkModified();
  return changed;
}

bool DefViaTableModel::ClearHoles(const std::vector<int>& settings) {
  DefViaTblRec* r = Rec();
  if (!r) return false;
  bool changed = false;
  for (int s : settings)
    if (s >= 1 && s <= kDefViaDrills && r->drills[s - 1] != 0) r->drills[s - 1] = 0, changed = true;
  if (changed) state_.MarkModified();
  return changed;
}

// Reports a change but does not mark the state modified; callers do that once for a whole range.
// Heading cells and values already equal give false, so callers may pass ranges unchecked.
bool DefViaTableModel::StorePad(int r, int kind, int32_t value) {
  DefViaTblRec* rec = Rec();
  if (!rec || r < 1 || r >= kDefViaLevels || kind < 0 || rec->apertures[r][kind] == value) return false;
  rec->apertures[r][kind] = value;
  return true;
}

// Checks all selected columns against the size's class before storing, so a range with one unfit
// column changes nothing at all.
bool DefViaTableModel::AssignPad(int size, const DefViaCells& cells) {
  if (size == 0) {
    ZevMessage(kMsgNotSpecified, ZevLoadString(kStrDfvMissSize));
    return false;
  }
  const int cls = SizeClassOf(sizes_, size);
  // Each kind of mismatch sets its own bit. A class 2 size over columns 1 to 4 sets 1 for columns
  // 1 and 2 and 4 for column 4; the sum 5 is no single bit, so the mixed message is chosen.
  int signs = 0;
  for (int col = cells.col1; col <= cells.col2; ++col) {
    switch (DefViaPadKindOfColumn(col)) {
      case 0:
      case 1:
        if (cls == 2 || cls == 3) signs |= 1;
        break;
      case 3:
        if (cls != 2) signs |= 2;
        break;
      case 2:
        if (cls == 2) signs |= 4;
        break;
      default: break;
    }
  }
  if (signs) {
    const int text = signs == 1 ? kStrDfvNoThermalOrClear
                     : signs == 2 ? kStrDfvOnlyThermal
                     : signs == 4 ? kStrDfvNoThermal
                                  : kStrDfvMixedKinds;
    ZevMessage(kMsgBadData, ZevLoadString(text));
    return false;
  }
  bool changed = false;
  // The |= calls StorePad() for each cell; a short-circuiting || would stop storing after the
  // first change.
  for (int row = cells.row1; row <= cells.row2; ++row)
    for (int col = cells.col1; col <= cells.col2; ++col) changed |= StorePad(row, DefViaPadKindOfColumn(col), size);
  if (changed) state_.MarkModified();
  return changed;
}

bool DefViaTableModel::ClearPads(const DefViaCells& cells) {
  bool changed = false;
  for (int row = cells.row1; row <= cells.row2; ++row)
    for (int col = cells.col1; col <= cells.col2; ++col) changed |= StorePad(row, DefViaPadKindOfColumn(col), 0);
  if (changed) state_.MarkModified();
  return changed;
}

// Copies pads only; name, colour, DB number and holes stay as they are. An unknown source number
// or the current record itself gives false.
bool DefViaTableModel::CopyPads(int from) {
  const DefViaTblRec* src = rows_.Of(from);
  if (!src || src == Rec()) return false;
  bool changed = false;
  for (int row = 1; row < kDefViaLevels; ++row)
    for (int kind = 0; kind < kDefViaPadKinds; ++kind) changed |= StorePad(row, kind, src->apertures[row][kind]);
  if (changed) state_.MarkModified();
  return changed;
}

bool DefViaTableModel::ClearAll(const std::vector<int>& settings) {
  // The range is first row, last row, first column, last column, so this takes in all pad cells
  // without the headings.
  bool changed = ClearPads({1, kDefViaLevels - 1, 1, 4});
  changed |= ClearHoles(settings);
  return changed;
}

std::vector<char> DefViaTableModel::KeepSizes() const {
  if (!sizes_.head) return {};
  const char* p = reinterpret_cast<const char*>(sizes_.head);
  // The snapshot is the head plus Count() records as raw bytes, the same layout RestoreSizes()
  // copies back.
  return std::vector<char>(p, p + kTszCopyHeadBytes + size_t(sizes_.Count()) * sizeof(TszTblRec));
}

void DefViaTableModel::RestoreSizes(const std::vector<char>& kept) {
  // A different length means the row count has changed since the snapshot, and copying would then
  // not fit the block, so nothing is restored.
  if (!sizes_.head || kept.size() != KeepSizes().size()) return;
  std::memcpy(sizes_.head, kept.data(), kept.size());
  // The restored rows are also written out, and the list map is rebuilt from them.
  WriteSizes();
  RefillSizes();
}

void DefViaTableModel::WriteSizes() {
  if (sizes_.head) DDM_UpdateAPSizeTable(state_.Context(), sizes_.head);
}

void DefViaTableModel::Write() {
  // Passes on the whole block, head included, so the display count and the active number go out
  // with the records.
  if (rows_.head) DDM_UpdateDefViaTable(state_.Context(), rows_.head);
}

}  // namespace zev
