// The via table editor's and via row editor's models.
#include "dialogs/tables/via_table_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "dialogs/tables/level_env_model.h"
#include "dialogs/tables/level_table_model.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {
namespace {

std::string Str(int id) { return ZevLoadString(id); }
std::string Num(int32_t v) { return std::to_string(v); }
// The length is bounded by the field size because a name that fills its field has no ending null.
std::string Sjis(const char* text, size_t max) { return plat::FromSjis(std::string_view(text, strnlen(text, max))); }
// The low four bits of a level code are its usage: 0x123 gives 3. Levels and via layers are
// matched by this value together with the layer number.
uint32_t DataType(uint32_t levelCode) { return levelCode & 0xFu; }

// The level copy's rows (row i holds level i + 1 on a dense table).
struct LevelRows {
  LevelCopyHead* head = nullptr;
  LevelRec* rows = nullptr;
  // A missing table or a negative count reads as empty, so the loops over the rows simply don't
  // run.
  int Count() const { return head && head->levelUseNum > 0 ? head->levelUseNum : 0; }
  // Level number n (1..count), by number; null for anything else.
  const LevelRec* Of(int n) const {
    if (n < 1 || n > Count()) return nullptr;
    // On a dense table level 7 is found at once in row 6; the scan below is for tables whose rows
    // are out of step with their numbers.
    if (rows[n - 1].number == n) return rows + (n - 1);
    for (int i = 0; i < Count(); ++i)
      if (rows[i].number == n) return rows + i;
    return nullptr;
  }
};
LevelRows LevelRowsOf(void* copy) {
  if (!copy) return {};
  auto* head = static_cast<LevelCopyHead*>(copy);
  // The level records start directly behind the head.
  return {head, reinterpret_cast<LevelRec*>(head + 1)};
}

// A level number that isn't in the table gives default facts, so callers must test found before
// using the rest. Polarity is the low two bits of the flags.
LevelFacts FactsOf(DDMContext* ctx, int16_t level) {
  const LevelRec* r = LevelRowsOf(DDM_OpenLevelTable(ctx)).Of(level);
  if (!r) return {};
  return {true, r->layer, DataType(r->levelCode), r->flags & 3u};
}

// Values 1 and 3 both read as negative; 2 falls to the "none" text.
std::string PolarityText(uint32_t polarity) {
  switch (polarity) {
    case 0: return Str(kStrLinKindPositive);
    case 1:
    case 3: return Str(kStrLinKindNegative);
    default: return Str(kStrLinNone);
  }
}

std::string OnText(int32_t flag) { return Str(flag ? kStrLinOn : kStrLinNone); }

// The pad cells of a base-size row: outer X and Y, inner X and Y, shape, class.
std::string PadPart(const TszTblRec& s, int part) {
  switch (part) {
    case 0: return SizeMm(s.outX);
    case 1: return SizeMm(s.outY);
    case 2: return SizeMm(s.inX);
    case 3: return SizeMm(s.inY);
    case 4: return SizeShapeName(s.shape);
    case 5: return SizeCell(s, kSizeColClass, "");
    default: return {};
  }
}

// A missing table gives an empty vector, which the Restore methods then refuse by its size.
std::vector<char> Bytes(const void* head, size_t bytes) {
  const char* p = static_cast<const char*>(head);
  return head ? std::vector<char>(p, p + bytes) : std::vector<char>{};
}

}  // namespace

// Looks a via up by number, trying row n - 1 first. Unlike the level lookup it doesn't refuse
// numbers above the count: in a table of 120 rows whose last row holds via 200, the scan still
// finds it. Null means that no row has the number.
QNViaTblRec* ViaRows::Of(int32_t n) const {
  const int count = Count();
  if (n < 1) return nullptr;
  if (n <= count && rows[n - 1].viaNo == n) return rows + (n - 1);
  for (int i = 0; i < count; ++i)
    if (rows[i].viaNo == n) return rows + i;
  return nullptr;
}

// Three 32-bit words stand before the rows; SetShown writes the second and SetActive the third.
ViaRows ViaRowsOf(void* copy) {
  if (!copy) return {};
  auto* head = static_cast<int32_t*>(copy);
  return {head, reinterpret_cast<QNViaTblRec*>(head + 3)};
}

// This copy has two words before its rows, one fewer than the via table, and only the row pointer
// is kept.
ViaLayerRows ViaLayerRowsOf(void* copy) {
  if (!copy) return {};
  return {reinterpret_cast<ViaLayerRec*>(static_cast<int32_t*>(copy) + 2)};
}

// A via's pad words are indexed by the layer's number, not by its row in the list. Number 0 and
// numbers past the array give 0, meaning no pad. The result is the whole word, so callers mask out
// the size number.
uint32_t ViaLayerWord(const QNViaTblRec& v, const ViaLayerRec& vl) {
  return vl.number >= 1 && vl.number < kViaLayerRows ? v.apt[vl.number] : 0;
}

// Entry c describes the text LayerCell gives for column c, and a click is mapped back through the
// same table, so the order must stay in step with the kVlCol values. The zero entry ends the
// table.
const LBColumn kViaLayerColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},    {40, 'L', 1142, kLbCellNormal, 0}, {12, 'L', 1148, kLbCellNormal, 0},
    {6, 'C', 1144, kLbCellNormal, 0}, {6, 'R', 1145, kLbCellColour, 0},  {6, 'C', 1146, kLbCellNormal, 0},
    {6, 'C', 1147, kLbCellNormal, 0}, {0, 0, 0, 0, 0}};

// Column 0 is the via, 1 to 4 its hole, 5 to 16 three groups of four pad columns, 17 the colour
// and 18 the priority. ViaCell computes group and part from these positions, so a column can't be
// inserted without changing its arithmetic.
const LBColumn kViaColumns[] = {
    {6, 'C', 1307, kLbCellKey, 3},    {8, 'R', 1308, kLbCellNormal, 0},  {8, 'R', 1309, kLbCellNormal, 0},
    {6, 'C', 1310, kLbCellNormal, 0}, {7, 'L', 1311, kLbCellNormal, 3},  {8, 'R', 1312, kLbCellNormal, 0},
    {8, 'R', 1313, kLbCellNormal, 0}, {10, 'C', 1314, kLbCellNormal, 0}, {7, 'L', 1315, kLbCellNormal, 3},
    {8, 'R', 1316, kLbCellNormal, 0}, {8, 'R', 1317, kLbCellNormal, 0},  {10, 'C', 1318, kLbCellNormal, 0},
    {7, 'L', 1319, kLbCellNormal, 3}, {8, 'R', 1320, kLbCellNormal, 0},  {8, 'R', 1321, kLbCellNormal, 0},
    {10, 'C', 1322, kLbCellNormal, 0}, {7, 'L', 1323, kLbCellNormal, 3}, {6, 'R', 1324, kLbCellColour, 0},
    {6, 'R', 1326, kLbCellNormal, 0}, {0, 0, 0, 0, 0}};

const LBColumn kViaPadColumns[] = {
    {6, 'C', 1365, kLbCellKey, 0},    {18, 'L', 1366, kLbCellKey, 0},    {6, 'C', 1367, kLbCellKey, 0},
    {6, 'R', 1368, kLbCellNormal, 0}, {8, 'R', 1369, kLbCellNormal, 0},  {8, 'R', 1370, kLbCellNormal, 0},
    {8, 'R', 1371, kLbCellNormal, 0}, {8, 'R', 1156, kLbCellNormal, 0},  {10, 'C', 1157, kLbCellNormal, 0},
    {7, 'C', 1158, kLbCellNormal, 0}, {0, 0, 0, 0, 0}};

// The extra one is the closing zero entry.
static_assert(sizeof(kViaColumns) / sizeof(kViaColumns[0]) == kViaColumnCount + 1);
static_assert(sizeof(kViaPadColumns) / sizeof(kViaPadColumns[0]) == kViaPadColumnCount + 1);

// ---- list dialog ---------------------------------------------------------------

ViaTableModel::ViaTableModel(DDMContext* ctx, int limitLevel)
    : state_(ctx, limitLevel),
      vias_(ViaRowsOf(DDM_OpenViaTable(ctx))),
      layers_(ViaLayerRowsOf(DDM_OpenViaLayerTable(ctx))),
      holes_(HoleRowsOf(DDM_OpenHoleTable(ctx))),
      sizes_(SizeRowsOf(DDM_OpenAPSizeTable(ctx))) {
  // Collects the usable layer rows in ascending order. Combo item i + 1 stands for
  // displayRows_[i]. This must be done before ReadSlots, which looks for its layers among them.
  for (int k = 0; k < layers_.Count(); ++k)
    if (layers_.rows[k].number != 0 && layers_.rows[k].layer != 0) displayRows_.push_back(k);
  ReadSlots();
}

LevelFacts ViaTableModel::LevelOf(int16_t level) const { return FactsOf(state_.Context(), level); }

// Rebuilds the display flags and the list choices from the stored slots. The flags are zeroed
// first, so without a slot table no layer is shown.
void ViaTableModel::ReadSlots() {
  for (int k = 0; k < layers_.Count(); ++k) layers_.rows[k].dispFlag = 0;
  const void* copy = DDM_OpenDispViaLevelTable(state_.Context());
  if (!copy) return;
  // One 32-bit word stands before the slots.
  const auto* slots = reinterpret_cast<const ViaDispSlot*>(static_cast<const int32_t*>(copy) + 1);
  for (int s = 0; s < kViaDisplayLists; ++s) {
    // A slot naming no level of the table names no via layer.
    const LevelFacts f = LevelOf(slots[s].level);
    if (!f.found || f.layer == 0) continue;
    for (size_t i = 0; i < displayRows_.size(); ++i) {
      ViaLayerRec& vl = layers_.rows[displayRows_[i]];
      // A slot stores a level, so the via layer is found by the level's layer number and usage
      // together. Either alone could fit several rows; the first match wins.
      if (vl.layer == f.layer && DataType(vl.levelCode) == f.usage) {
        vl.dispFlag = 1;
        // Choices are combo items: the first display row is 1, because 0 means "not set".
        choice_[s] = int(i) + 1;
        break;
      }
    }
  }
}

// Layer 3 named GND gives "3 GND"; an item out of range gives an empty text.
std::string ViaTableModel::DisplayItem(int item) const {
  if (item == 0) return Str(kStrViaNotSet);
  if (item < 1 || size_t(item) > displayRows_.size()) return {};
  const ViaLayerRec& vl = layers_.rows[displayRows_[size_t(item) - 1]];
  return Num(vl.layer) + " " + Sjis(vl.name, sizeof vl.name);
}

// Gives -1 for a list that is not set; ViaCell passes that on and shows blank pad cells for it.
int ViaTableModel::DisplayRow(int list) const {
  const int item = DisplayChoice(list);
  return item >= 1 && size_t(item) <= displayRows_.size() ? displayRows_[size_t(item) - 1] : -1;
}

// The flags are worked out afresh from all the choices, because two lists may show the same layer:
// with lists 0 and 2 both on row 4, moving list 2 to row 5 must leave row 4 flagged. Only a
// changed flag marks the table modified, since Write stores the flags and not the choices.
bool ViaTableModel::ChooseDisplay(int list, int item) {
  if (list < 0 || list >= kViaDisplayLists || item < 0 || size_t(item) > displayRows_.size()) return false;
  choice_[list] = item;
  bool changed = false;
  for (int k = 0; k < layers_.Count(); ++k) {
    ViaLayerRec& vl = layers_.rows[k];
    const int32_t flag = std::any_of(std::begin(choice_), std::end(choice_), [&](int c) {
      return c >= 1 && displayRows_[size_t(c) - 1] == k;
    });
    if (vl.dispFlag != flag) vl.dispFlag = flag, changed = true;
  }
  if (changed) state_.MarkModified();
  return changed;
}

std::string ViaTableModel::LayerCell(int row, int column) const {
  const ViaLayerRec* vl = layers_.At(row);
  if (!vl || vl->number == 0 || vl->layer == 0) return {};
  // The usage and polarity belong to the level the layer names. Without that level the usage is
  // blank and the polarity reads "none".
  const LevelFacts f = LevelOf(vl->level);
  switch (column) {
    case kVlColLayer: return Num(vl->layer);
    case kVlColName: return Sjis(vl->name, sizeof vl->name);
    case kVlColUsage: return f.found ? LevelUsageName(f.usage) : "";
    case kVlColPolarity: return f.found ? PolarityText(f.polarity) : Str(kStrLinNone);
    case kVlColColour: return vl->colour ? Num(vl->colour) : Str(kStrLinNone);
    case kVlColVia: return OnText(vl->dispFlag);
    case kVlColHole: return OnText(vl->holeDispFlag);
    default: return {};
  }
}

int32_t ViaTableModel::LayerColour(int row) const {
  const ViaLayerRec* vl = layers_.At(row);
  return vl ? vl->colour : 0;
}

std::string ViaTableModel::ViaCell(int row, int column) const {
  QNViaTblRec* v = vias_.Of(row + 1);
  // A number with no record still gets its row, showing just the number.
  if (!v) return column == 0 ? Num(row + 1) : "";
  if (column == 0) return Num(v->viaNo);
  if (column <= 4) {
    const HoleTblRec* h = v->drlNo ? holes_.Of(v->drlNo) : nullptr;
    if (!h) return {};
    switch (column) {
      case 1: return SizeMm(h->sizeX);
      case 2: return SizeMm(h->sizeY);
      case 3: return HoleShapeName(HoleShape(*h));
      default: return HoleKindName(HoleKind(*h));
    }
  }
  if (column <= 16) {
    // Column 10 gives list 1 and part 1, the outer Y size of the pad on the second display layer.
    const int list = (column - 5) / 4;
    const ViaLayerRec* vl = layers_.At(DisplayRow(list));
    const uint32_t word = vl ? ViaLayerWord(*v, *vl) & kViaAptNumberMask : 0;
    const TszTblRec* s = SizeOfNumber(sizes_, int32_t(word));
    // A line size is no pad.
    if (!s || SizeUse(*s) == 0) return {};
    const int part = (column - 5) % 4;
    // The via list leaves out the inner sizes, PadPart's parts 2 and 3, so its third and fourth
    // pad columns jump to shape (4) and class (5).
    return PadPart(*s, part == 3 ? 5 : part == 2 ? 4 : part);
  }
  if (column == 17) return ViaColour(*v) ? Num(ViaColour(*v)) : "   ";
  if (column == 18) return OnText(ViaPriority(*v));
  return {};
}

int32_t ViaTableModel::ViaRowColour(int row) const {
  QNViaTblRec* v = vias_.Of(row + 1);
  return v ? ViaColour(*v) : 0;
}

bool ViaTableModel::NameAccepted(const std::string& name) {
  return name.find('[') == std::string::npos && name.find(']') == std::string::npos;
}

bool ViaTableModel::SetLayerName(int row, const std::string& sjisName) {
  ViaLayerRec* vl = layers_.At(row);
  if (!vl || state_.Limited() || !NameAccepted(sjisName)) return false;
  // The whole field is written from a zeroed buffer, so no tail of a longer old name remains, and
  // the last byte stays zero.
  char buf[sizeof vl->name] = {};
  std::strncpy(buf, sjisName.c_str(), sizeof buf - 1);
  std::memcpy(vl->name, buf, sizeof buf);
  state_.MarkModified();
  return true;
}

bool ViaTableModel::SetLayerColour(int row, int32_t colour) {
  ViaLayerRec* vl = layers_.At(row);
  // An unchanged colour counts as no change, which keeps the table unmodified and spares the
  // redraw.
  if (!vl || state_.Limited() || vl->colour == colour) return false;
  vl->colour = colour;
  state_.MarkModified();
  return true;
}

// Unlike the name and the colour, this flag can be switched in a limited session.
bool ViaTableModel::ToggleLayerHole(int row) {
  ViaLayerRec* vl = layers_.At(row);
  if (!vl || vl->number == 0 || vl->layer == 0) return false;
  vl->holeDispFlag = vl->holeDispFlag ? 0 : 1;
  state_.MarkModified();
  return true;
}

// The highest user via number, not a count: vias 1, 2 and 40 give 40. It is 0 when there are none,
// and SetShown then accepts nothing.
int ViaTableModel::MaxUserVia() const {
  int highest = 0;
  for (int i = 0; i < vias_.Count(); ++i)
    if (vias_.rows[i].viaNo <= kViaLastUser) highest = std::max(highest, vias_.rows[i].viaNo);
  return highest;
}

bool ViaTableModel::SetShown(int n) {
  if (!vias_.head || n < 1 || n > MaxUserVia() || n == vias_.head[1]) return false;
  vias_.head[1] = n;
  state_.MarkModified();
  return true;
}

// The number isn't held against the shown count, because a via beyond it can be active too; the
// window takes it from ActiveList or from a list row.
bool ViaTableModel::SetActive(int n) {
  if (!vias_.head || n < 1 || n == vias_.head[2]) return false;
  vias_.head[2] = n;
  state_.MarkModified();
  return true;
}

// Vias 1 to the shown count come first, then those beyond it that have the priority flag, in table
// order. With 3 shown and via 7 flagged the list is 1, 2, 3, 7.
std::vector<int> ViaTableModel::ActiveList() const {
  std::vector<int> items;
  for (int n = 1; n <= Shown(); ++n) items.push_back(n);
  for (int i = 0; i < vias_.Count(); ++i)
    if (vias_.rows[i].viaNo > Shown() && ViaPriority(vias_.rows[i])) items.push_back(vias_.rows[i].viaNo);
  return items;
}

// Finds the active via's place in ActiveList. With the list 1, 2, 3, 7, active via 2 gives item 1
// and via 7 gives item 3. An active via that isn't listed falls to the first extra, again item 3,
// or to -1 when there are no extras.
int ViaTableModel::ActiveItem() const {
  if (Active() >= 1 && Active() <= Shown()) return Active() - 1;
  const std::vector<int> items = ActiveList();
  const auto extras = items.begin() + std::min<ptrdiff_t>(Shown(), ptrdiff_t(items.size()));
  const auto it = std::find(extras, items.end(), Active());
  if (it != items.end()) return int(it - items.begin());
  return size_t(Shown()) < items.size() ? Shown() : -1;
}

// Zeroes the hole number, pads, colour and priority but keeps the record, its via number and its
// kind. Rows without a record are skipped, and the table is marked modified once, only if some
// field was not already zero.
bool ViaTableModel::ClearVias(const std::vector<int>& rows) {
  bool changed = false;
  auto clear = [&changed](auto& field) {
    if (field != 0) field = 0, changed = true;
  };
  for (int row : rows) {
    QNViaTblRec* v = vias_.Of(row + 1);
    if (!v) continue;
    clear(v->drlNo);
    for (int k = 1; k < kViaLayerRows; ++k) clear(v->apt[k]);
    clear(ViaColour(*v));
    clear(ViaPriority(*v));
  }
  if (changed) state_.MarkModified();
  return changed;
}

// Stores the copies after OK. The display slots are rebuilt from the layers' flags and the levels
// are linked to the via layers again, so both have to come after the last edit of the layer copy.
void ViaTableModel::Write() {
  DDMContext* ctx = state_.Context();
  void* layerCopy = DDM_OpenViaLayerTable(ctx);
  TableEditorState::ReportWrite(DDM_UpdateViaLayerTable(ctx, layerCopy), "DDM_UpdateViaLayerTable");
  TableEditorState::ReportWrite(DDM_UpdateViaTable(ctx, vias_.head), "DDM_UpdateViaTable");

  void* levelCopy = DDM_OpenLevelTable(ctx);
  const LevelRows levels = LevelRowsOf(levelCopy);
  if (void* slotCopy = DDM_OpenDispViaLevelTable(ctx)) {
    auto* slots = reinterpret_cast<ViaDispSlot*>(static_cast<int32_t*>(slotCopy) + 1);
    // Slots left at zero name no level, and ReadSlots takes them as "not set". With four layers
    // flagged the last two stay that way.
    for (int s = 0; s < kViaDisplayLists; ++s) slots[s] = {0, 0};
    int next = 0;
    for (int k = 0; k < layers_.Count() && next < kViaDisplayLists; ++k) {
      const ViaLayerRec& vl = layers_.rows[k];
      if (vl.number == 0 || !vl.dispFlag) continue;
      for (int i = 0; i < levels.Count(); ++i) {
        const LevelRec& lv = levels.rows[i];
        // The reverse of the search in ReadSlots: the first level with the layer's usage and layer
        // number stands for it. A layer without such a level uses up no slot.
        if (DataType(lv.levelCode) == DataType(vl.levelCode) && lv.layer == vl.layer) {
          // Slots are packed in layer-row order, whichever list chose the layer: lists 0 and 1 on
          // rows 5 and 2 come back as rows 2 and 5.
          slots[next++] = {lv.number, static_cast<int16_t>(vl.colour)};
          break;
        }
      }
    }
    DDM_UpdateDispViaLevelTable(ctx, slotCopy);
    DDM_CloseDispViaLevelTable(ctx, slotCopy);
  }
  if (levelCopy) {
    // The links are made in the copy before it is written, otherwise the stored levels would lack
    // them.
    LinkLevelsToViaLayers(levelCopy, layerCopy);
    TableEditorState::ReportWrite(DDM_UpdateLevelTable(ctx, levelCopy), "DDM_UpdateLevelTable");
    DDM_CloseLevelTable(ctx, levelCopy);
  }
}

// ---- row editor ------------------------------------------------------------------

ViaRowModel::ViaRowModel(DDMContext* ctx, int viaNumber, int limitLevel, Notify notify)
    : ctx_(ctx),
      limitLevel_(limitLevel),
      notify_(std::move(notify)),
      vias_(ViaRowsOf(DDM_OpenViaTable(ctx))),
      layers_(ViaLayerRowsOf(DDM_OpenViaLayerTable(ctx))),
      holes_(HoleRowsOf(DDM_OpenHoleTable(ctx))),
      sizes_(SizeRowsOf(DDM_OpenAPSizeTable(ctx))) {
  // position_ is a row index, not a via number; -1 means the via isn't in the table.
  const QNViaTblRec* v = vias_.Of(viaNumber);
  position_ = v ? int(v - vias_.rows) : -1;
  RefillSizes();
}

// True only for an existing user via in an unlimited session. The setters test this before they
// touch the record, so it also serves as their null check.
bool ViaRowModel::Editable() const {
  const QNViaTblRec* v = Rec();
  return v && !Limited() && IsUserVia(*v);
}

bool ViaRowModel::MoveTo(int p) {
  if (vias_.Count() == 0) return false;
  // Steps past either end stop there: with 10 vias, 12 becomes 9, and if 9 is already shown
  // nothing is sent and false comes back.
  p = std::clamp(p, 0, vias_.Count() - 1);
  if (p == position_) return false;
  position_ = p;
  // Flag 1 says that only the via shown has moved; edits send 0. It goes out after position_ is
  // set, so the number is that of the new via.
  if (notify_) notify_(Rec()->viaNo, 1);
  return true;
}

void ViaRowModel::TellShown() const {
  if (notify_ && Rec()) notify_(Rec()->viaNo, 0);
}

// For edits that the via list shows: it records the change and has the list redrawn. Setters for
// fields without a column there set modified_ alone.
void ViaRowModel::Changed() {
  modified_ = true;
  if (notify_ && Rec()) notify_(Rec()->viaNo, 0);
}

// Only vias above the user range show this: a defViaNo of 5 gives "A5".
std::string ViaRowModel::DefViaText() const {
  const QNViaTblRec* v = Rec();
  return v && v->viaNo > kViaLastUser && v->defViaNo != 0 ? "A" + Num(v->defViaNo) : "";
}

// The mode holds the kind in bits 8 to 11 and its number in the low four bits: 0x0302 is kind 3,
// number 2.
uint32_t ViaRowModel::Kind() const { return Rec() ? (Rec()->setMode >> 8) & 0xFu : 0; }

int ViaRowModel::KindNumber() const { return Rec() ? Rec()->setMode & 0xF : 0; }

// A switch to kind 3 or 4 starts at that kind's base plus 1. Asking for the kind already set
// leaves the mode alone, so its number survives. Kinds other than 0, 3 and 4 change nothing.
bool ViaRowModel::SetKind(uint32_t kind) {
  QNViaTblRec* v = Rec();
  if (!Editable()) return false;
  uint16_t mode = v->setMode;
  if (kind == 0 && mode != kViaSetUser) mode = kViaSetUser;
  else if (kind == 3 && Kind() != 3) mode = kViaSetTestBase + 1;
  else if (kind == 4 && Kind() != 4) mode = kViaSetDummyBase + 1;
  if (mode == v->setMode) return false;
  v->setMode = mode;
  modified_ = true;  // the list shows no kind: nothing to tell
  return true;
}

bool ViaRowModel::SetKindNumber(int n) {
  QNViaTblRec* v = Rec();
  if (!Editable() || (Kind() != 3 && Kind() != 4) || n < 1 || n > 15 || KindNumber() == n) return false;
  // Only the low four bits are replaced, so the kind stays: 0x0301 with n = 5 becomes 0x0305. The
  // limit of 15 is what those bits can hold.
  v->setMode = static_cast<uint16_t>((v->setMode & ~0xFu) | uint32_t(n));
  modified_ = true;
  return true;
}

// Takes over the drill and the pads only; kind, colour, priority and conversion stay the via's
// own. Each field is compared first, so copying from an identical via reports no change.
bool ViaRowModel::CopyFrom(int viaNumber) {
  QNViaTblRec* v = Rec();
  const QNViaTblRec* src = vias_.Of(viaNumber);
  if (!Editable() || !src || src == v) return false;
  bool changed = false;
  auto take = [&changed](auto& field, auto value) {
    if (field != value) field = value, changed = true;
  };
  take(v->drlNo, src->drlNo);
  // The drill size is a copy of the hole's size X: it goes with the drill.
  take(v->drlSize, src->drlSize);
  for (int k = 1; k < kViaLayerRows; ++k) take(v->apt[k], src->apt[k]);
  if (changed) Changed();
  return changed;
}

// Differs from the table editor's clearing: the defViaNo and conversion fields are zeroed as well,
// while the priority is kept.
bool ViaRowModel::ClearAll() {
  QNViaTblRec* v = Rec();
  if (!Editable()) return false;
  bool changed = false;
  auto clear = [&changed](auto& field) {
    if (field != 0) field = 0, changed = true;
  };
  clear(v->defViaNo);
  clear(v->drlNo);
  clear(ViaColour(*v));
  clear(ViaDbConv(*v));
  for (int k = 1; k < kViaLayerRows; ++k) clear(v->apt[k]);
  if (changed) Changed();
  return changed;
}

bool ViaRowModel::ClearLayers(const std::vector<int>& rows) {
  QNViaTblRec* v = Rec();
  if (!Editable()) return false;
  bool changed = false;
  for (int row : rows) {
    const ViaLayerRec* vl = layers_.At(row);
    // The list row leads to the layer, and the layer's number to the pad word: a layer in row 4
    // with number 9 clears apt[9].
    if (vl && vl->number >= 1 && vl->number < kViaLayerRows && v->apt[vl->number] != 0)
      v->apt[vl->number] = 0, changed = true;
  }
  if (changed) Changed();
  return changed;
}

bool ViaRowModel::AssignHole(int hole) {
  QNViaTblRec* v = Rec();
  if (!Editable()) return false;
  // Both 0, for no hole chosen, and a number missing from the table end in the message, so a via
  // is never given a hole that doesn't exist.
  const HoleTblRec* h = hole ? holes_.Of(hole) : nullptr;
  if (!h) {
    ZevMessage(kMsgNotSpecified, ZevLoadString(kStrDfvMissHole));
    return false;
  }
  if (v->drlNo == hole) return false;
  v->drlNo = hole;
  // The via keeps its own copy of the hole's X size, which has to change together with the hole
  // number.
  v->drlSize = h->sizeX;
  Changed();
  return true;
}

bool ViaRowModel::ClearHole() {
  QNViaTblRec* v = Rec();
  if (!Editable() || v->drlNo == 0) return false;
  v->drlNo = 0;
  Changed();
  return true;
}

bool ViaRowModel::AssignPad(int size, const std::vector<int>& rows) {
  QNViaTblRec* v = Rec();
  if (!Editable()) return false;
  if (size == 0 || rows.empty()) {
    // The message names just what is missing: the size, the layers or both.
    const int what = size == 0 && rows.empty() ? kStrViaMissSizeAndLayer
                     : size == 0               ? kStrDfvMissSize
                                               : kStrViaMissLayer;
    ZevMessage(kMsgNotSpecified, ZevLoadString(what));
    return false;
  }
  bool changed = false;
  for (int row : rows) {
    const ViaLayerRec* vl = layers_.At(row);
    // The whole pad word is replaced, not only the number bits, and the comparison above is
    // against the whole word too.
    if (vl && vl->number >= 1 && vl->number < kViaLayerRows && v->apt[vl->number] != uint32_t(size))
      v->apt[vl->number] = uint32_t(size), changed = true;
  }
  if (changed) Changed();
  return changed;
}

bool ViaRowModel::SetDbConv(int32_t value) {
  QNViaTblRec* v = Rec();
  if (!Editable() || ViaDbConv(*v) == value) return false;
  ViaDbConv(*v) = value;
  // The via list has no column for this value, so no notice is sent.
  modified_ = true;
  return true;
}

bool ViaRowModel::SetPriority(bool on) {
  QNViaTblRec* v = Rec();
  // Stored values are compared as on or off, so a nonzero value other than 1 counts as on already.
  if (!Editable() || (ViaPriority(*v) != 0) == on) return false;
  ViaPriority(*v) = on ? 1 : 0;
  Changed();
  return true;
}

std::string ViaRowModel::PadCell(int row, int column) const {
  const ViaLayerRec* vl = layers_.At(row);
  const QNViaTblRec* v = Rec();
  if (!vl || !v || vl->number == 0 || vl->layer == 0) return {};
  switch (column) {
    case 0: return Num(vl->layer);
    case 1: return Sjis(vl->name, sizeof vl->name);
    case 2: {
      const LevelFacts f = FactsOf(ctx_, vl->level);
      return f.found ? PolarityText(f.polarity) : Str(kStrLinNone);
    }
    default: break;
  }
  const uint32_t word = ViaLayerWord(*v, *vl) & kViaAptNumberMask;
  // The number is shown even if the size table has no such row; the size cells after it are then
  // blank.
  if (column == 3) return word ? Num(int32_t(word)) : "";
  const TszTblRec* s = SizeOfNumber(sizes_, int32_t(word));
  // Columns 4 to 9 map straight onto PadPart's parts 0 to 5, inner sizes included: column 6 is the
  // inner X size.
  return s && column <= 9 ? PadPart(*s, column - 4) : "";
}

// index is a row of the hole table, not a hole number. A from or to layer of 0 shows as blank.
std::string ViaRowModel::HoleCell(int index, int column) const {
  if (index < 0 || index >= holes_.Count()) return {};
  const HoleTblRec& h = holes_.rows[index];
  switch (column) {
    case 0: return Num(h.number);
    case 1: return SizeMm(h.sizeX);
    case 2: return SizeMm(h.sizeY);
    case 3: return HoleShapeName(HoleShape(h));
    case 4: return HoleKindName(HoleKind(h));
    case 5: return h.fromLayer ? Num(h.fromLayer) : "";
    case 6: return h.toLayer ? Num(h.toLayer) : "";
    default: return {};
  }
}

// Keeps the numbers of the flash sizes, so a list index leads to a size number and SizeCell looks
// the record up from there. It must run again after each change of the size table, since an edit
// can make a row a flash size or stop it being one.
void ViaRowModel::RefillSizes() {
  sizeNumbers_.clear();
  for (int k = 1; k <= sizes_.Count(); ++k)
    if (IsFlashSizeRow(*sizes_.At(k))) sizeNumbers_.push_back(sizes_.At(k)->number);
}

std::string ViaRowModel::SizeCell(int index, int column) const {
  if (index < 0 || size_t(index) >= sizeNumbers_.size()) return {};
  const TszTblRec* s = SizeOfNumber(sizes_, sizeNumbers_[size_t(index)]);
  if (!s) return {};
  return column == 0 ? Num(s->number) : PadPart(*s, column - 1);
}

// A byte image of the head and all rows, taken so that RestoreHoles can undo an edit in place.
std::vector<char> ViaRowModel::KeepHoles() const {
  return Bytes(holes_.head, kHoleCopyHeadBytes + size_t(holes_.Count()) * sizeof(HoleTblRec));
}

void ViaRowModel::KeepHoleChange() {
  if (!holes_.head) return;
  DDM_UpdateHoleTable(ctx_, holes_.head);
  // The hole table is in the design now, whatever the via table's editor
  // ends with: the design's vias take the new sizes too, and so does the
  // copy. A drill naming no hole keeps its size: there is nothing to take it from.
  auto follow = [this](QNViaTblRec& v) {
    if (const HoleTblRec* h = v.drlNo ? holes_.Of(v.drlNo) : nullptr) v.drlSize = h->sizeX;
  };
  // The via copy is updated first, then the design's own via table, whose records are numbered
  // from 1; missing and free ones are passed over.
  for (int i = 0; i < vias_.Count(); ++i) follow(vias_.rows[i]);
  if (void* page = DDM_Open_ViaTable(ctx_))
    for (int32_t n = 1; n <= TVT_Get_ViaTbl_UseNum(page); ++n)
      if (QNViaTblRec* stored = TVT_Get_QNViaTblRec(page, n); stored && stored->setMode != kViaSetFree) follow(*stored);
}

void ViaRowModel::RestoreHoles(const std::vector<char>& kept) {
  // The kept image must have the size of the present table. If the row count has changed since,
  // copying it back would overrun or fill only part of the rows, so nothing is done.
  if (!holes_.head || kept.size() != KeepHoles().size()) return;
  std::memcpy(holes_.head, kept.data(), kept.size());
  DDM_UpdateHoleTable(ctx_, holes_.head);
}

std::vector<char> ViaRowModel::KeepSizes() const {
  return Bytes(sizes_.head, kTszCopyHeadBytes + size_t(sizes_.Count()) * sizeof(TszTblRec));
}

// Vias name a pad by its size number and hold no copy of its dimensions, so no via has to be
// updated here, unlike after a hole change.
void ViaRowModel::KeepSizeChange() {
  if (sizes_.head) DDM_UpdateAPSizeTable(ctx_, sizes_.head);
  RefillSizes();
}

void ViaRowModel::RestoreSizes(const std::vector<char>& kept) {
  if (!sizes_.head || kept.size() != KeepSizes().size()) return;
  std::memcpy(sizes_.head, kept.data(), kept.size());
  DDM_UpdateAPSizeTable(ctx_, sizes_.head);
  // The restored rows may differ in which are flash sizes, so the list of numbers is built again.
  RefillSizes();
}

}  // namespace zev
