// The line-family table editors' models.
#include "dialogs/tables/line_table_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/nets/sig_net_display.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Column n shows string n of Cells(), so this order, the order of HeadersOf() and the pushes in
// Cells() change together. The all-zero entry ends the table, as only the array itself, without a
// count, goes into LineKindInfo.
constexpr LBColumn kLineColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},  {6, 'R', 1142, kLbCellNormal, 0},  {10, 'R', 1144, kLbCellNormal, 0},
    {11, 'C', 1145, kLbCellNormal, 0}, {6, 'R', 1146, kLbCellColour, 0}, {8, 'L', 1147, kLbCellNormal, 0},
    {6, 'L', 1148, kLbCellNormal, 0},  {6, 'L', 1149, kLbCellNormal, 0}, {5, 'L', 1150, kLbCellNormal, 0},
    {20, 'L', 1151, kLbCellNormal, 0}, {0, 0, 0, 0, 0},
};
constexpr LBColumn kPlaneColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},  {6, 'R', 1142, kLbCellNormal, 0},  {10, 'R', 1144, kLbCellNormal, 0},
    {11, 'C', 1145, kLbCellNormal, 0}, {6, 'R', 1146, kLbCellColour, 0}, {8, 'L', 1147, kLbCellNormal, 0},
    {6, 'L', 1148, kLbCellNormal, 0},  {6, 'L', 1149, kLbCellNormal, 0}, {5, 'L', 1150, kLbCellNormal, 0},
    {19, 'L', 1151, kLbCellNormal, 0}, {0, 0, 0, 0, 0},
};
constexpr LBColumn kTextColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},     {6, 'R', 1142, kLbCellNormal, 0},  {10, 'R', 1144, kLbCellNormal, 0},
    {11, 'C', 1145, kLbCellNormal, 0}, {6, 'R', 1146, kLbCellColour, 0},  {11, 'R', 1152, kLbCellNormal, 0},
    {6, 'R', 1153, kLbCellNormal, 0},  {8, 'L', 1148, kLbCellNormal, 0},  {6, 'L', 1149, kLbCellNormal, 0},
    {6, 'L', 1150, kLbCellNormal, 0},  {5, 'L', 1151, kLbCellNormal, 0},  {17, 'L', 1143, kLbCellNormal, 0},
    {0, 0, 0, 0, 0},
};

const LineKindInfo kKinds[] = {
    {139, 138, kStrLinCaptionFirst, kStrLinCaptionFirst + 1, 550, 700, 550, 3, true, false, kLineColumns,
     "DDM_UpdateLineLineTable"},
    {143, 144, kStrLinCaptionFirst + 2, kStrLinCaptionFirst + 3, 540, 431, 550, 4, false, false, kPlaneColumns,
     "DDM_UpdatePlaneLineTable"},
    {145, 146, kStrLinCaptionFirst + 4, kStrLinCaptionFirst + 5, 632, 600, 640, 3, true, true, kTextColumns,
     "DDM_UpdateTextLineTable"},
};

// Plane rows are stepped by the size of ZLinTbl, which holds only while PlnLinTbl has the same
// size.
size_t RowBytes(LineKind kind) { return kind == LineKind::Text ? sizeof(TLtblRec) : sizeof(ZLinTbl); }

void* OpenCopy(DDMContext* ctx, LineKind kind) {
  switch (kind) {
    case LineKind::Line: return DDM_OpenLineLineTable(ctx);
    case LineKind::Plane: return DDM_OpenPlaneLineTable(ctx);
    case LineKind::Text: return DDM_OpenTextLineTable(ctx);
  }
  return nullptr;
}

int UpdateCopy(DDMContext* ctx, LineKind kind, void* copy) {
  switch (kind) {
    case LineKind::Line: return DDM_UpdateLineLineTable(ctx, copy);
    case LineKind::Plane: return DDM_UpdatePlaneLineTable(ctx, copy);
    case LineKind::Text: return DDM_UpdateTextLineTable(ctx, copy);
  }
  return 0;
}

std::string Str(int id) { return ZevLoadString(id); }

// Relies on the names of modes 1 to 3 having consecutive string ids from kStrLinModeFill: mode 3
// loads kStrLinModeFill + 2. Higher modes give an empty text.
std::string ModeName(uint16_t mode) {
  return mode == 0 ? Str(kStrLinNone) : mode <= 3 ? Str(kStrLinModeFill + mode - 1) : "";
}

}  // namespace

const LineKindInfo& LineKindOf(LineKind kind) { return kKinds[static_cast<int>(kind)]; }

// ---- rows -------------------------------------------------------------------

LineRows::LineRows(LineKind kind, void* copy) : kind_(kind) {
  if (!copy) return;
  head_ = static_cast<int32_t*>(copy);
  rows_ = static_cast<char*>(copy) + 3 * sizeof(int32_t);
}

// Rows count from 1, so row 3 starts two row sizes after rows_. An invalid row gives null, and
// LINE_FIELD would go on to compute a field address from it; that is why the accessors test
// Valid() first.
char* LineRows::Row(int k) const { return Valid(k) ? rows_ + (k - 1) * RowBytes(kind_) : nullptr; }

// The rows are packed, so fields are reached through their struct's offsets.
#define LINE_FIELD(k, line_field, plane_field, text_field)                                         \
  (kind_ == LineKind::Line    ? &reinterpret_cast<ZLinTbl*>(Row(k))->line_field                    \
   : kind_ == LineKind::Plane ? &reinterpret_cast<PlnLinTbl*>(Row(k))->plane_field                 \
                              : &reinterpret_cast<TLtblRec*>(Row(k))->text_field)

// Copies bytes instead of reading through the pointer, since a field of a packed row may lie at an
// address unaligned for T.
template <typename T>
static T Get(const T* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
static void Put(T* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

int32_t LineRows::Number(int k) const { return Valid(k) ? Get(LINE_FIELD(k, number, number, number)) : 0; }
int32_t LineRows::Base(int k) const { return Valid(k) ? Get(LINE_FIELD(k, aptNo, aptNo, aptNo)) : 0; }
void LineRows::SetBase(int k, int32_t n) {
  if (Valid(k)) Put(LINE_FIELD(k, aptNo, aptNo, aptNo), n);
}
uint16_t LineRows::Colour(int k) const { return Valid(k) ? Get(LINE_FIELD(k, colour, colour, colour)) : 0; }
void LineRows::SetColour(int k, uint16_t c) {
  if (Valid(k)) Put(LINE_FIELD(k, colour, colour, colour), c);
}
uint32_t LineRows::Type(int k) const { return Valid(k) ? Get(LINE_FIELD(k, lineType, planeType, textType)) : 0; }
void LineRows::SetType(int k, uint32_t t) {
  if (Valid(k)) Put(LINE_FIELD(k, lineType, planeType, textType), t);
}
uint32_t LineRows::Switches(int k) const { return Valid(k) ? Get(LINE_FIELD(k, lineSw, planeSw, textSw)) : 0; }
void LineRows::SetSwitches(int k, uint32_t s) {
  if (Valid(k)) Put(LINE_FIELD(k, lineSw, planeSw, textSw), s);
}
uint16_t LineRows::Mode(int k) const { return Valid(k) ? Get(LINE_FIELD(k, dispMode, dispMode, dispMode)) : 0; }
void LineRows::SetMode(int k, uint16_t m) {
  if (Valid(k)) Put(LINE_FIELD(k, dispMode, dispMode, dispMode), m);
}

// Returns the field and its length together, because the structs differ by kind. The row must be
// valid: the result of Row(k) is used without a test.
char* LineRows::NameField(int k, size_t* size) const {
  switch (kind_) {
    case LineKind::Line: *size = sizeof(ZLinTbl::name); return reinterpret_cast<ZLinTbl*>(Row(k))->name;
    case LineKind::Plane: *size = sizeof(PlnLinTbl::name); return reinterpret_cast<PlnLinTbl*>(Row(k))->name;
    case LineKind::Text: break;
  }
  *size = sizeof(TLtblRec::name);
  return reinterpret_cast<TLtblRec*>(Row(k))->name;
}

std::string LineRows::Name(int k) const {
  if (!Valid(k)) return {};
  size_t size = 0;
  const char* name = NameField(k, &size);
  return std::string(name, strnlen(name, size));
}

void LineRows::SetName(int k, const std::string& name) {
  if (!Valid(k)) return;
  size_t size = 0;
  char* dst = NameField(k, &size);
  // Zeroing the whole field first removes the rest of a longer old name and leaves the new one
  // terminated.
  std::memset(dst, 0, size);
  // At most 15 bytes, never half of a double-byte character.
  size_t n = 0;
  while (n < name.size()) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(name[n])) ? 2 : 1;
    // With 14 bytes taken, a double-byte character would make 16 and is dropped whole. The second
    // test drops a lead byte that ends the string without its second half.
    if (n + step > 15 || n + step > name.size()) break;
    n += step;
  }
  std::memcpy(dst, name.data(), n);
}

int32_t LineRows::Dash(int k, int i) const {
  return kind_ == LineKind::Line && Valid(k) && i >= 0 && i < 3
             ? Get(&reinterpret_cast<ZLinTbl*>(Row(k))->shapeDistance[i])
             : 0;
}
void LineRows::SetDash(int k, int i, int32_t v) {
  if (kind_ == LineKind::Line && Valid(k) && i >= 0 && i < 3) Put(&reinterpret_cast<ZLinTbl*>(Row(k))->shapeDistance[i], v);
}

#define TEXT_FIELD(k, f) (&reinterpret_cast<TLtblRec*>(Row(k))->f)
// The kind test matters as much as Valid(): in a line or plane row the offsets of TLtblRec would
// reach into unrelated data.
int32_t LineRows::TextHeight(int k) const { return kind_ == LineKind::Text && Valid(k) ? Get(TEXT_FIELD(k, charHeight)) : 0; }
void LineRows::SetTextHeight(int k, int32_t v) {
  if (kind_ == LineKind::Text && Valid(k)) Put(TEXT_FIELD(k, charHeight), v);
}
int32_t LineRows::WidthScale(int k) const { return kind_ == LineKind::Text && Valid(k) ? Get(TEXT_FIELD(k, widthScale)) : 0; }
void LineRows::SetWidthScale(int k, int32_t v) {
  if (kind_ == LineKind::Text && Valid(k)) Put(TEXT_FIELD(k, widthScale), v);
}
int32_t LineRows::Gap(int k) const { return kind_ == LineKind::Text && Valid(k) ? Get(TEXT_FIELD(k, fontGap)) : 0; }
void LineRows::SetGap(int k, int32_t v) {
  if (kind_ == LineKind::Text && Valid(k)) Put(TEXT_FIELD(k, fontGap), v);
}
#undef TEXT_FIELD
#undef LINE_FIELD

// Tries row n first, which saves the search when a size stands at its own number. If number 7
// stands in row 3, At(7) doesn't match and the loop finds it at k = 3. Null means no such size,
// which includes 0 and negative numbers.
const TszTblRec* SizeOfNumber(const SizeRows& sizes, int32_t n) {
  if (n <= 0) return nullptr;
  if (const TszTblRec* r = sizes.At(n); r && r->number == n) return r;
  for (int k = 1; k <= sizes.Count(); ++k)
    if (sizes.At(k)->number == n) return sizes.At(k);
  return nullptr;
}

std::string LineShapeName(unsigned shape) {
  if (shape == 0) return Str(kStrLinShapeRound);
  if (shape == 1) return Str(kStrLinShapeSquare);
  return SizeShapeName(shape);
}

// Brings stored rows into the ranges the rest of the code expects, silently and without marking
// the table as modified.
void RepairLineRows(LineRows& rows) {
  const LineKindInfo& info = LineKindOf(rows.Kind());
  for (int k = 1; k <= rows.Count(); ++k) {
    const uint16_t c = rows.Colour(k);
    // 0 means no colour, and 4 to 99 are accepted; 2 or 100 becomes 0.
    if (c < 4 || c > 99) rows.SetColour(k, 0);
    if (rows.Mode(k) > info.maxMode) rows.SetMode(k, 0);
    const uint32_t t = rows.Type(k);
    // For lines the kinds 0 to 2 are legal and 3 is not; for the other tables bit 1 must be clear,
    // so 0 and 1 pass. A bad value falls back to 0, with the bits above kept.
    const bool badKind = rows.Kind() == LineKind::Line ? LineKindBits(t) == 3 : (t & 2u) != 0;
    if (badKind) rows.SetType(k, t & ~3u);
  }
  // The order counts: with 50 rows, a display count of 60 and active number 55, Shown becomes 50
  // first and Active is then cut to 50.
  if (rows.Shown() > rows.Count()) rows.SetShown(rows.Count());
  if (rows.Active() > rows.Shown()) rows.SetActive(rows.Shown());
}

// ---- list dialog --------------------------------------------------------------

LineTableModel::LineTableModel(DDMContext* ctx, int limitLevel, LineKind kind)
    : state_(ctx, limitLevel), rows_(kind, OpenCopy(ctx, kind)), sizes_(SizeRowsOf(DDM_OpenAPSizeTable(ctx))) {
  RepairLineRows(rows_);
  RepairSizeRows(sizes_);
}

// Gives one text per column: five common ones, the kind's own, then priority and name. That makes
// 5 + 3 + 2 = 10 for lines and planes and 5 + 5 + 2 = 12 for text lines. An invalid row gives an
// empty vector.
std::vector<std::string> LineTableModel::Cells(int k) const {
  std::vector<std::string> cells;
  if (!rows_.Valid(k)) return cells;
  const TszTblRec* size = SizeOfNumber(sizes_, rows_.Base(k));
  const uint32_t type = rows_.Type(k);
  cells.push_back(std::to_string(rows_.Number(k)));
  cells.push_back(rows_.Base(k) ? std::to_string(rows_.Base(k)) : "");
  cells.push_back(size ? SizeMm(size->outX) : "");
  cells.push_back(size ? LineShapeName(size->shape) : "");
  cells.push_back(rows_.Colour(k) ? std::to_string(rows_.Colour(k)) : Str(kStrLinNone));
  const std::string priority = Str(type & kLineTypePriority ? kStrLinOn : kStrLinNone);
  switch (rows_.Kind()) {
    case LineKind::Line: {
      cells.push_back(ModeName(rows_.Mode(k)));
      cells.push_back(Str(type & kLineTypeDrc ? kStrLinOn : kStrLinOff));
      const uint32_t kind = LineKindBits(type);
      cells.push_back(kind <= 2 ? Str(kStrLinKindPositive + static_cast<int>(kind)) : "");
      break;
    }
    case LineKind::Plane: cells.insert(cells.end(), 3, ""); break;
    case LineKind::Text: {
      // The scale is stored in the same units as a length (see SetWidthScale()), so SizeMm()
      // formats it too.
      cells.push_back(SizeMm(rows_.WidthScale(k)));
      cells.push_back(rows_.Gap(k) ? std::to_string(rows_.Gap(k)) : "");
      cells.push_back(ModeName(rows_.Mode(k)));
      cells.insert(cells.end(), 2, "");
      break;
    }
  }
  cells.push_back(priority);
  cells.push_back(plat::FromSjis(rows_.Name(k)));
  return cells;
}

bool LineTableModel::SetShown(int n) {
  // An unchanged count returns false as well, which spares the dialog a rebuild and leaves the
  // table unmarked.
  if (n < 1 || n > rows_.Count() || n == rows_.Shown()) return false;
  rows_.SetShown(n);
  state_.MarkModified();
  return true;
}

bool LineTableModel::ChooseActive(int index) {
  const int n = index + 1;
  if (n < 1 || n > rows_.Shown() || n == rows_.Active()) return false;
  rows_.SetActive(n);
  state_.MarkModified();
  return true;
}

bool LineTableModel::SelectionChanged(const std::vector<int>& selected) {
  // Only a single selected row picks the active number; a selection of several, as used for
  // clearing and batch changes, leaves it alone.
  if (selected.size() != 1) return false;
  return ChooseActive(selected.front() - 1);
}

void LineTableModel::BatchMode(const std::vector<int>& selected, uint16_t mode) {
  for (int k : selected) rows_.SetMode(k, mode);
  RepairLineRows(rows_);
}

namespace {

// What the clearing buttons touch, to tell whether they changed a row.
struct ClearedFields {
  int32_t base, height, scale, gap;
  uint32_t type, sw;
  uint16_t colour;
  std::string name;
  bool operator==(const ClearedFields&) const = default;
};
// The values follow the member order of ClearedFields. For line and plane rows the text fields
// read as 0 both times, so they can't show up as a change.
ClearedFields FieldsOf(const LineRows& rows, int k) {
  return {rows.Base(k), rows.TextHeight(k), rows.WidthScale(k), rows.Gap(k),
          rows.Type(k), rows.Switches(k),  rows.Colour(k),     rows.Name(k)};
}

// Clears the base size, kind, colour, name, DRC bit and switches 0-2 (and,
// with textFields, a text line's height, width scale and gap); true when
// the row changed.
bool ClearLineRow(LineRows& rows, int k, bool textFields) {
  if (!rows.Valid(k)) return false;
  const ClearedFields before = FieldsOf(rows, k);
  rows.SetBase(k, 0);
  rows.SetType(k, rows.Type(k) & ~(3u | kLineTypeDrc));
  rows.SetColour(k, 0);
  rows.SetName(k, "");
  rows.SetSwitches(k, rows.Switches(k) & ~7u);
  if (textFields) {
    rows.SetTextHeight(k, 0);
    rows.SetWidthScale(k, 0);
    rows.SetGap(k, 0);
  }
  return !(FieldsOf(rows, k) == before);
}

}  // namespace

bool LineTableModel::Clear(const std::vector<int>& selected) {
  bool changed = false;
  // |= calls ClearLineRow for each row, where || would stop clearing after the first change.
  for (int k : selected) changed |= ClearLineRow(rows_, k, true);
  if (changed) state_.MarkModified();
  return changed;
}

bool LineTableModel::Initialise() {
  bool changed = false;
  for (int k = 1; k <= rows_.Count(); ++k) {
    // Compares across both steps instead of using ClearLineRow's result: a row that is blank but
    // for its proper base size is cleared and set back, and must not count as changed.
    const ClearedFields before = FieldsOf(rows_, k);
    ClearLineRow(rows_, k, true);
    // Row k gets size k, and rows beyond the size table get its row count: with 30 sizes row 12
    // takes 12 and row 45 takes 30.
    rows_.SetBase(k, std::min(k, sizes_.Count()));
    changed |= !(FieldsOf(rows_, k) == before);
  }
  if (changed) state_.MarkModified();
  return changed;
}

void LineTableModel::RowChanged(int flag) {
  if (flag != 1) state_.MarkModified();
}

void LineTableModel::RowEditorClosed(int result) {
  // Catches the edits of SetDash() and SetTextHeight(), which set modified_ but send no flag 0.
  if (result == 1) state_.MarkModified();
}

void LineTableModel::Write() {
  if (!rows_.HasCopy()) return;
  const auto& info = Info();
  TableEditorState::ReportWrite(UpdateCopy(state_.Context(), rows_.Kind(), rows_.Copy()), info.updateName);
}

// ---- row editor -----------------------------------------------------------------

LineRowModel::LineRowModel(DDMContext* ctx, LineKind kind, int row, Notify notify, Repaint repaint)
    : ctx_(ctx),
      rows_(kind, OpenCopy(ctx, kind)),
      sizes_(SizeRowsOf(DDM_OpenAPSizeTable(ctx))),
      row_(row),
      notify_(std::move(notify)),
      repaint_(std::move(repaint)) {
  // Use by a signal line is looked up by the row's number field, not its position, and only for
  // line rows; the && order keeps other kinds and invalid rows from asking.
  inUse_ = kind == LineKind::Line && rows_.Valid(row_) && DDM_IsUseSigLine_TableNo(ctx_, rows_.Number(row_)) != 0;
}

// Dash lengths can be changed only on a line row of kind 2, the dashed kind, and not while that
// row is in use.
bool LineRowModel::DashEditable() const {
  return Kind() == LineKind::Line && !inUse_ && LineKindBits(rows_.Type(row_)) == 2;
}

std::vector<int> LineRowModel::SizeList() const {
  std::vector<int> out;
  for (int k = 1; k <= sizes_.Count(); ++k)
    if (sizes_.At(k)->number != 0 && IsLineSizeRow(*sizes_.At(k))) out.push_back(sizes_.At(k)->number);
  return out;
}

// Common end of most setters: modified_ records the edit for the editor's result, and flag 0 lets
// the list dialog mark the table at once.
void LineRowModel::Store(bool notify) {
  modified_ = true;
  if (notify && notify_) notify_(row_, 0);
}

bool LineRowModel::MoveTo(int row) {
  // The inner max keeps the upper bound at 1 when no row is shown, since std::clamp is undefined
  // with bounds reversed. With 40 shown, 55 becomes 40 and 0 becomes 1.
  row = std::clamp(row, 1, std::max(1, rows_.Shown()));
  if (row == row_ || !rows_.Valid(row)) return false;
  row_ = row;
  inUse_ = Kind() == LineKind::Line && DDM_IsUseSigLine_TableNo(ctx_, rows_.Number(row_)) != 0;
  if (notify_) notify_(row_, 1);
  return true;
}

void LineRowModel::SetKindBits(uint32_t kind) {
  if (Kind() == LineKind::Text || !rows_.Valid(row_)) return;
  if (kind == 2 && !DashedAllowed()) return;
  const uint32_t t = rows_.Type(row_);
  if (LineKindBits(t) == kind) return;
  rows_.SetType(row_, (t & ~3u) | kind);
  Store();
}

void LineRowModel::SetDash(int i, double mm) {
  if (!DashEditable()) return;
  const int32_t v = MmToSize(mm);
  if (rows_.Dash(row_, i) == v) return;
  rows_.SetDash(row_, i, v);
  modified_ = true;
  if (repaint_) repaint_();
}

void LineRowModel::SetColourItem(int item) {
  const auto c = static_cast<uint16_t>(LBItemToColor(item, 0));
  if (!rows_.Valid(row_) || rows_.Colour(row_) == c) return;
  rows_.SetColour(row_, c);
  Store();
}

void LineRowModel::SetName(const std::string& name) {
  if (!rows_.Valid(row_)) return;
  const std::string before = rows_.Name(row_);
  rows_.SetName(row_, name);
  // Compared after storing, as the row keeps at most 15 bytes: a text differing only beyond them
  // is no change.
  if (rows_.Name(row_) != before) Store();
}

void LineRowModel::SetMode(uint16_t mode) {
  if (!rows_.Valid(row_)) return;
  rows_.SetMode(row_, mode);
  // The list marks the table on the notification; the row editor's own
  // result stays as it was.
  if (notify_) notify_(row_, 0);
}

void LineRowModel::SetPriority(bool on) {
  const uint32_t t = rows_.Type(row_);
  const uint32_t n = on ? t | kLineTypePriority : t & ~kLineTypePriority;
  if (!rows_.Valid(row_) || n == t) return;
  rows_.SetType(row_, n);
  Store();
}

void LineRowModel::SetSwitches(bool drc, bool display, bool rewrite, bool search) {
  if (!rows_.Valid(row_)) return;
  const uint32_t t = rows_.Type(row_), s = rows_.Switches(row_);
  const uint32_t nt = drc ? t | kLineTypeDrc : t & ~kLineTypeDrc;
  // The DRC flag lives in the type word and the other three in switch bits 0 to 2: display and
  // search without rewrite give 1 + 4 = 5. Higher bits stay.
  const uint32_t ns = (s & ~7u) | (display ? 1u : 0u) | (rewrite ? 2u : 0u) | (search ? 4u : 0u);
  if (nt == t && ns == s) return;
  rows_.SetType(row_, nt);
  rows_.SetSwitches(row_, ns);
  Store();
}

bool LineRowModel::Take(int sizeNumber) {
  if (sizeNumber <= 0) {
    ZevMessage(kMsgNotSpecified, ZevLoadString(kStrLinSetBase));
    return false;
  }
  if (!rows_.Valid(row_) || rows_.Base(row_) == sizeNumber) return false;
  rows_.SetBase(row_, sizeNumber);
  Store();
  return true;
}

void LineRowModel::NestedSizeClosed(int result) {
  // The size table is written as soon as the nested editor is confirmed, independent of how the
  // row editor itself ends.
  if (result != 1 || !sizes_.head) return;
  TableEditorState::ReportWrite(DDM_UpdateAPSizeTable(ctx_, sizes_.head), "DDM_UpdateAPSizeTable");
}

void LineRowModel::SizeRowChanged(int flag) {
  if (flag == 0 && repaint_) repaint_();
}

void LineRowModel::SetWidthScale(double scale) {
  if (Kind() != LineKind::Text || scale < 0.1 || scale > 5) return;
  const int32_t v = MmToSize(scale);
  if (rows_.WidthScale(row_) == v) return;
  rows_.SetWidthScale(row_, v);
  Store();
}

void LineRowModel::SetGap(int gap) {
  // Cells() shows gap 0 as blank, but here only 1 to 32 are taken; outside values are ignored.
  if (Kind() != LineKind::Text || gap < 1 || gap > 32 || rows_.Gap(row_) == gap) return;
  rows_.SetGap(row_, gap);
  Store();
}

void LineRowModel::SetTextHeight(double mm) {
  if (Kind() != LineKind::Text) return;
  const int32_t v = MmToSize(mm);
  if (rows_.TextHeight(row_) == v) return;
  rows_.SetTextHeight(row_, v);
  modified_ = true;
  // The list has no column for the height, so flag 1 goes out and the table is marked through
  // modified_ when the editor closes.
  if (notify_) notify_(row_, 1);
}

bool LineRowModel::Clear() {
  // false keeps the height, width scale and gap of a text line, unlike the clearing buttons of the
  // list dialog.
  if (!ClearLineRow(rows_, row_, false)) return false;
  Store();
  return true;
}

}  // namespace zev
