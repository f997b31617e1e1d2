// The hole table editor's and row editor's models.
#include "dialogs/tables/hole_table_model.h"

#include <cstdio>
#include <cstring>

#include "core/tables/via_table.h"
#include "dialogs/tables/size_table_model.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {

// Holds the editing rules for holes, working directly on one in-memory copy whose records are
// looked up by hole number, with the slot number - 1 tried first. HoleTableModel repairs the copy
// when it opens, changes several rows at once and, on Write, updates the table and then the drill
// sizes of the vias. HoleRowModel edits one hole in place and calls its notify function with 0 for
// a change and 1 for a move. Setters compare before storing, so entering the same value again does
// not count as a change.
HoleTblRec* HoleRows::Of(int n) const {
  const int count = Count();
  if (n < 1) return nullptr;
  if (n <= count && rows[n - 1].number == n) return rows + (n - 1);
  for (int i = 0; i < count; ++i)
    if (rows[i].number == n) return rows + i;
  return nullptr;
}

// The copy is a head followed by the records at kHoleCopyHeadBytes. The result only points into it
// and is invalid once the copy is closed; null gives an empty set.
HoleRows HoleRowsOf(void* copy) {
  if (!copy) return {};
  auto* head = static_cast<HoleCopyHead*>(copy);
  return {head, reinterpret_cast<HoleTblRec*>(static_cast<char*>(copy) + kHoleCopyHeadBytes)};
}

// Brings stored values into the range the editors can show. It does not mark the table modified,
// as the user changed nothing. Colour 3 or 100 becomes 0, while 4 and 99 stay.
void RepairHoleRows(const HoleRows& rows) {
  if (!rows.head) return;
  if (rows.head->dispNum > rows.Count()) rows.head->dispNum = rows.Count();
  for (int i = 0; i < rows.Count(); ++i) {
    HoleTblRec& r = rows.rows[i];
    if (HoleShape(r) > kHoleShapeIrregular) SetHoleShape(r, kHoleShapeRound);
    if (HoleKind(r) > kHoleTypeOther) SetHoleKind(r, kHoleTypeNone);
    if (r.colour < 4 || r.colour > 99) r.colour = 0;
  }
}

std::string HoleShapeName(uint32_t shape) {
  return shape <= kHoleShapeIrregular ? ZevLoadString(kStrHolShapeFirst + static_cast<int>(shape)) : "";
}

std::string HoleKindName(uint32_t kind) {
  // Kind 0 has no name, so the strings start at kind 1: kind 3 is kStrHolKindFirst + 2.
  return kind >= 1 && kind <= kHoleTypeOther ? ZevLoadString(kStrHolKindFirst + static_cast<int>(kind) - 1) : "";
}

// The order must match the kHoleCol constants, because the same index selects the column here and
// the text in HoleCell. The extra all-zero entry ends the table, as the list widget is given no
// count.
const LBColumn kHoleColumns[kHoleColumnCount + 1] = {
    {6, 'C', 1243, kLbCellKey, 0},    {10, 'R', 1142, kLbCellNormal, 0}, {10, 'R', 1144, kLbCellNormal, 0},
    {6, 'C', 1145, kLbCellNormal, 0}, {8, 'L', 1146, kLbCellNormal, 0},  {7, 'R', 1147, kLbCellNormal, 0},
    {7, 'R', 1148, kLbCellNormal, 0}, {6, 'R', 1149, kLbCellNormal, 0},  {6, 'R', 1150, kLbCellNormal, 0},
    {6, 'R', 1151, kLbCellColour, 0}, {24, 'L', 1143, kLbCellNormal, 0}, {0, 0, 0, 0, 0},
};

namespace {

// "%d " of a number, only the blank for 0.
std::string NumberBlank(int32_t v) { return v ? std::to_string(v) + " " : " "; }

std::string NameOf(const HoleTblRec& r) { return plat::FromSjis(std::string_view(r.name, strnlen(r.name, sizeof r.name))); }

}  // namespace

std::string HoleCell(const HoleTblRec& r, int column) {
  switch (column) {
    case kHoleColNumber: return std::to_string(r.number);
    case kHoleColSizeX: return SizeMm(r.sizeX) + " ";
    case kHoleColSizeY: return SizeMm(r.sizeY) + " ";
    case kHoleColShape: return HoleShapeName(HoleShape(r));
    case kHoleColKind: return " " + HoleKindName(HoleKind(r));
    case kHoleColFrom: return NumberBlank(r.fromLayer);
    case kHoleColTo: return NumberBlank(r.toLayer);
    case kHoleColTool: return NumberBlank(r.toolNo);
    case kHoleColDb: return NumberBlank(r.dbConvNo);
    case kHoleColColour: return r.colour ? std::to_string(r.colour) + " " : ZevLoadString(kStrHolNoColour);
    case kHoleColName: return " " + NameOf(r);
    default: return {};
  }
}

// Copies the X size of each named hole into the vias drilled with it; the Y size plays no part. A
// via with drill number 0 has no hole and is skipped.
void RefreshViaDrillSizes(DDMContext* ctx, const HoleRows& holes) {
  void* copy = DDM_OpenViaTable(ctx);
  if (!copy) return;
  const int32_t count = *static_cast<const int32_t*>(copy);
  // The via copy starts with its row count, and the records begin at byte 12.
  auto* vias = reinterpret_cast<QNViaTblRec*>(static_cast<char*>(copy) + 12);
  for (int32_t i = 0; i < count; ++i) {
    if (vias[i].drlNo == 0) continue;
    // A drill naming no hole keeps its size: there is nothing to take it from.
    if (const HoleTblRec* h = holes.Of(vias[i].drlNo)) vias[i].drlSize = h->sizeX;
  }
  DDM_UpdateViaTable(ctx, copy);
}

// ---- table editor --------------------------------------------------------------

HoleTableModel::HoleTableModel(DDMContext* ctx, int limitLevel)
    : state_(ctx, limitLevel), copy_(DDM_OpenHoleTable(ctx)), rows_(HoleRowsOf(copy_)) {
  RepairHoleRows(rows_);
}

bool HoleTableModel::SetShown(int n) {
  // The present count is refused too, so the caller redraws and marks a change only when something
  // differs.
  if (!rows_.head || n < 1 || n > rows_.Count() || n == rows_.head->dispNum) return false;
  rows_.head->dispNum = n;
  state_.MarkModified();
  return true;
}

std::string HoleTableModel::Cell(int number, int column) const {
  const HoleTblRec* r = rows_.Of(number);
  return r ? HoleCell(*r, column) : std::string();
}

int32_t HoleTableModel::Colour(int number) const {
  const HoleTblRec* r = rows_.Of(number);
  return r ? r->colour : 0;
}

bool HoleTableModel::Clear(const std::vector<int>& numbers) {
  bool changed = false;
  for (int n : numbers) {
    HoleTblRec* r = rows_.Of(n);
    if (!r) continue;
    // The blank row is built aside and compared, so clearing an already empty hole does not mark
    // the table. The colour is kept here, whereas HoleRowModel::Clear resets it.
    HoleTblRec cleared = *r;
    cleared.sizeX = cleared.sizeY = 0;
    SetHoleShape(cleared, kHoleShapeRound);
    cleared.shapeCode = 0;
    SetHoleKind(cleared, kHoleTypeNone);
    cleared.fromLayer = cleared.toLayer = 0;
    cleared.toolNo = 0;
    cleared.dbConvNo = 0;
    std::memset(cleared.name, 0, sizeof cleared.name);
    if (std::memcmp(&cleared, r, sizeof cleared) != 0) *r = cleared, changed = true;
  }
  if (changed) state_.MarkModified();
  return changed;
}

bool HoleTableModel::SetKind(const std::vector<int>& numbers, uint32_t kind) {
  bool changed = false;
  for (int n : numbers) {
    HoleTblRec* r = rows_.Of(n);
    if (!r || HoleKind(*r) == kind) continue;
    SetHoleKind(*r, kind);
    changed = true;
  }
  if (changed) state_.MarkModified();
  return changed;
}

void HoleTableModel::RowChanged(int flag) {
  // Flag 1 reports only that the row editor moved to another hole, which changes no data.
  if (flag != 1) state_.MarkModified();
}

void HoleTableModel::Write() {
  if (!copy_) return;
  // Both calls read the copy, so this must run before the copy is closed.
  DDM_UpdateHoleTable(state_.Context(), copy_);
  RefreshViaDrillSizes(state_.Context(), rows_);
}

// ---- row editor -----------------------------------------------------------------

HoleRowModel::HoleRowModel(DDMContext* ctx, int number, Notify notify)
    : ctx_(ctx), rows_(HoleRowsOf(DDM_OpenHoleTable(ctx))), number_(number), notify_(std::move(notify)) {
  // ShowRow must come first: it derives the through tick and the tool choice from the record, and
  // SetEnables reads both.
  ShowRow();
  SetEnables();
}

void HoleRowModel::ShowRow() {
  const HoleTblRec* r = Rec();
  if (!r) return;
  // Through is not stored on its own but means that both layers are 0. Layers 0 and 4 count as an
  // unfinished span, not as through.
  throughTicked_ = r->fromLayer == 0 && r->toLayer == 0;
  toolGiven_ = r->toolNo != 0;
}

void HoleRowModel::SetEnables() {
  HoleTblRec* r = Rec();
  if (!r) return;
  // Provisional for a through kind only; for other kinds the code below switches the span off
  // again.
  enables_.span = !throughTicked_;
  enables_.tool = toolGiven_;
  if (HoleKind(*r) == kHoleTypeThrough) {
    enables_.through = true;
    return;
  }
  // Only a through hole carries a span; this repair is not the user's change.
  r->fromLayer = r->toLayer = 0;
  throughTicked_ = true;
  enables_.through = enables_.span = false;
}

// Run before leaving a hole. A ticked through box needs no layers and passes. Otherwise both must
// be given and from must be below to, so 2 to 2 is refused and 1 to 4 goes on to
// DDM_TVT_NewFTCheck.
bool HoleRowModel::SpanCheck() {
  const HoleTblRec* r = Rec();
  if (!r || throughTicked_) return true;
  if (r->fromLayer == 0) {
    ZevMessage(kMsgNotGiven, ZevLoadString(kStrHolFromLayer));
    return false;
  }
  if (r->toLayer == 0) {
    ZevMessage(kMsgNotGiven, ZevLoadString(kStrHolToLayer));
    return false;
  }
  if (r->fromLayer >= r->toLayer) {
    ZevMessage(kMsgBadData, ZevLoadString(kStrHolFromBelowTo));
    return false;
  }
  if (!DDM_TVT_NewFTCheck(ctx_, number_, r->fromLayer, r->toLayer)) {
    ZevMessage(kMsgBadData, ZevLoadString(kStrHolSpanRefused));
    return false;
  }
  return true;
}

bool HoleRowModel::MoveTo(int number) {
  // Limited to the displayed holes, even if the copy holds more rows.
  if (number < 1 || number > Shown() || !rows_.Of(number)) return false;
  if (!SpanCheck()) return false;
  // Staying on the same hole succeeds without a notification, but only after the span check.
  if (number == number_) return true;
  number_ = number;
  ShowRow();
  SetEnables();
  // Sent after number_ has changed, so the receiver gets the new hole.
  if (notify_) notify_(number_, 1);
  return true;
}

void HoleRowModel::Changed() {
  modified_ = true;
  if (notify_) notify_(number_, 0);
}

// Field and value must have exactly the same type for T to be deduced, which is why callers cast
// to uint16_t for the colour and layer fields.
template <typename T>
void HoleRowModel::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

void HoleRowModel::SetName(const std::string& name) {
  HoleTblRec* r = Rec();
  if (!r) return;
  // Zero-filled and cut one byte short, so the stored name has a terminator and no remains of a
  // longer old name. The comparison covers the whole field.
  char buf[sizeof r->name] = {};
  std::strncpy(buf, name.c_str(), sizeof buf - 1);
  if (std::memcmp(buf, r->name, sizeof buf) == 0) return;
  std::memcpy(r->name, buf, sizeof buf);
  Changed();
}

void HoleRowModel::SetDbNumber(int32_t v) {
  if (HoleTblRec* r = Rec()) Store(r->dbConvNo, v);
}

void HoleRowModel::SetColourItem(int item) {
  if (HoleTblRec* r = Rec()) Store(r->colour, static_cast<uint16_t>(LBItemToColor(item, 0)));
}

void HoleRowModel::SetSize(bool x, double mm) {
  if (HoleTblRec* r = Rec()) Store(x ? r->sizeX : r->sizeY, MmToSize(mm));
}

void HoleRowModel::SetShape(uint32_t shape) {
  HoleTblRec* r = Rec();
  if (!r) return;
  // Shape and kind share the type field. Changing a copy and storing its whole type keeps the kind
  // and lets Store detect whether anything changed.
  HoleTblRec t = *r;
  SetHoleShape(t, shape);
  Store(r->type, t.type);
}

void HoleRowModel::SetKind(uint32_t kind) {
  HoleTblRec* r = Rec();
  if (!r) return;
  HoleTblRec t = *r;
  SetHoleKind(t, kind);
  Store(r->type, t.type);
  // Leaving the through kind zeroes the layers here, after Store has already notified. Changing to
  // it leaves the box ticked until the user unticks it.
  SetEnables();
}

void HoleRowModel::SetThrough(bool ticked) {
  HoleTblRec* r = Rec();
  if (!r) return;
  throughTicked_ = ticked;
  // Unticking stores nothing; it only opens the layer fields, and SpanCheck then holds the user
  // until both are filled. Ticking drops the span, and counts as a change only if there was one.
  if (ticked && (r->fromLayer != 0 || r->toLayer != 0)) {
    r->fromLayer = r->toLayer = 0;
    Changed();
  }
  SetEnables();
}

bool HoleRowModel::SetSpan(int32_t from, int32_t to) {
  HoleTblRec* r = Rec();
  if (!r) return false;
  // The candidate pair is tested before anything is stored, so a refusal leaves the old span
  // whole. The order of the two layers is left to SpanCheck.
  if (!DDM_TVT_NewFTCheck(ctx_, number_, from, to)) {
    ZevMessage(kMsgBadData, ZevLoadString(kStrHolSpanRefused));
    return false;
  }
  if (r->fromLayer != from || r->toLayer != to) {
    r->fromLayer = static_cast<uint16_t>(from);
    r->toLayer = static_cast<uint16_t>(to);
    Changed();
  }
  return true;
}

bool HoleRowModel::SetTo(int32_t to) {
  HoleTblRec* r = Rec();
  if (!r) return false;
  // Tested against the from layer already stored, as only the to layer is being replaced.
  if (!DDM_TVT_NewFTCheck(ctx_, number_, r->fromLayer, to)) {
    ZevMessage(kMsgBadData, ZevLoadString(kStrHolSpanRefused));
    return false;
  }
  Store(r->toLayer, static_cast<uint16_t>(to));
  return true;
}

void HoleRowModel::SetToolGiven(bool given, int32_t boxValue) {
  HoleTblRec* r = Rec();
  if (!r) return;
  // Kept apart from toolNo, so "given" survives with number 0 until ShowRow derives it again, for
  // instance after moving to another hole.
  toolGiven_ = given;
  SetEnables();
  Store(r->toolNo, given ? boxValue : 0);
}

void HoleRowModel::SetTool(int32_t v) {
  if (HoleTblRec* r = Rec()) Store(r->toolNo, v);
}

void HoleRowModel::Clear() {
  HoleTblRec* r = Rec();
  if (!r) return;
  HoleTblRec cleared = *r;
  std::memset(cleared.name, 0, sizeof cleared.name);
  cleared.dbConvNo = 0;
  cleared.colour = 0;
  cleared.sizeX = cleared.sizeY = 0;
  SetHoleKind(cleared, kHoleTypeNone);
  SetHoleShape(cleared, kHoleShapeRound);
  cleared.shapeCode = 0;
  cleared.fromLayer = cleared.toLayer = 0;
  cleared.toolNo = 0;
  // Compared before the record is overwritten; afterwards the two would be equal and the change
  // would go unreported.
  const bool changed = std::memcmp(&cleared, r, sizeof cleared) != 0;
  *r = cleared;
  // Derives the ticks again from the emptied record: through ticked and no tool. SetEnables then
  // turns the span fields off, as the kind is none.
  ShowRow();
  SetEnables();
  if (changed) Changed();
}

}  // namespace zev
