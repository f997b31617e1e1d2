// The base-size row editor's model.
#include "dialogs/tables/size_row_model.h"

#include <cstdlib>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/tables/display_mode.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/msgbox.h"

namespace zev {
namespace {

bool IsThermalShape(unsigned shape) { return shape >= kTszShapeThermalFirst && shape <= kTszShapeThermalLast; }
// A thermal shape's plain form: 4 and 6 round, 5 and 7 square.
uint16_t PlainShape(uint16_t shape) { return IsThermalShape(shape) ? (shape % 2 == 0 ? 0 : 1) : shape; }
// One of the letters is enough: "DV" asks for a D or a V, not for the two in sequence.
bool HasAny(const std::string& marks, const char* letters) { return marks.find_first_of(letters) != std::string::npos; }

}  // namespace

int SizeNotice(const std::string& text) {
  return plat::MessageBox(nullptr, text, kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// rows_ gives access to the context's own table, so edits land there directly. ShowRow must run
// before SetEnables, which reads the marks and the mode it sets. Neither sets the modified flag or
// calls notify.
SizeRowModel::SizeRowModel(DDMContext* ctx, int row, Notify notify)
    : ctx_(ctx), rows_(SizeRowsOf(DDM_OpenAPSizeTable(ctx))), row_(row), notify_(std::move(notify)) {
  if (!HasRow()) return;
  ShowRow();
  SetEnables();
}

// In mode fixed this is the box's own number, otherwise the stored code without its sign: -25
// gives 25 and a blank row 0.
int SizeRowModel::ShownDCode() const {
  const TszTblRec* r = Rec();
  if (!r) return 0;
  return mode_ == DCodeMode::Fixed ? fixedShown_ : std::abs(static_cast<int>(r->dCode));
}

// For changes made by the user. The flag is not reset on a move, so it covers every row edited in
// this window. An empty notify is allowed and skipped.
void SizeRowModel::Changed() {
  modified_ = true;
  if (notify_) notify_(row_, 0);
}

void SizeRowModel::ShowRow() {
  TszTblRec* r = Rec();
  if (!r) return;
  // A record whose own number is 0 is looked up under its row index.
  marks_ = SizeUsageMarks(ctx_, r->number ? r->number : row_);
  // A mark rules out one single use, so the row is raised to both. With marks from both sets, a
  // line use is raised here and a flash use on the next line.
  if (HasAny(marks_, "DV") && SizeUse(*r) == kTszUseLine) SetSizeUse(*r, kTszUseBoth);
  if (HasAny(marks_, "LPT") && SizeUse(*r) == kTszUseFlash) SetSizeUse(*r, kTszUseBoth);
  // The sign of the code holds the mode: 12 is fixed, -12 automatic, 0 blank.
  mode_ = r->dCode > 0 ? DCodeMode::Fixed : r->dCode < 0 ? DCodeMode::Automatic : DCodeMode::Blank;
  fixedShown_ = r->dCode > 0 ? r->dCode : 0;
  enables_.dCode = mode_ == DCodeMode::Fixed;
}

// Keeps the rule that a class goes with flash use: a flash row has a class other than none, and
// any other row has none. It may rewrite the record, so it has to run after each change of the use
// or the row.
void SizeRowModel::SetEnables() {
  TszTblRec* r = Rec();
  if (!r) return;
  SizeRowEnables& e = enables_;
  e.useLine = !HasAny(marks_, "DV");
  e.useFlash = !HasAny(marks_, "LPT");
  const bool flash = SizeUse(*r) == kTszUseFlash;
  if (!flash) {
    // Shapes 2 to 7 belong to flash use and fall back to 0; 0, 1 and 8 are kept.
    if (r->shape >= 2 && r->shape <= 7) r->shape = 0;
    if (SizeClass(*r) != kTszClassNone) SetSizeClass(*r, kTszClassNone);
  } else if (SizeClass(*r) == kTszClassNone) {
    SetSizeClass(*r, kTszClassLand);
  }
  e.outerY = e.innerX = e.innerY = flash;
  // Flags 0, 1 and 8 are not touched and keep their defaults from the struct.
  for (int s = 2; s <= 7; ++s) e.shape[s] = flash;
  e.cls[0] = !flash;
  for (int c = 1; c <= 3; ++c) e.cls[c] = flash;
  // Must follow both the class repair and the loop over 2 to 7, which has just switched the
  // thermal shapes on for every flash row. A flash row of class land ends with 2 and 3 on and 4 to
  // 7 off.
  if (SizeClass(*r) != kTszClassThermal)
    for (int s = kTszShapeThermalFirst; s <= kTszShapeThermalLast; ++s) e.shape[s] = false;
  e.dCode = mode_ == DCodeMode::Fixed;
}

void SizeRowModel::SetUse(uint32_t use) {
  TszTblRec* r = Rec();
  if (!r) return;
  if (SizeUse(*r) != use) {
    SetSizeUse(*r, use);
    Changed();
  }
  // Runs even when the use is unchanged, so that shape, class and flags fit it in any case.
  SetEnables();
}

void SizeRowModel::SetShape(uint16_t shape) {
  TszTblRec* r = Rec();
  if (!r || r->shape == shape) return;
  r->shape = shape;
  Changed();
}

void SizeRowModel::SetClass(uint32_t cls) {
  TszTblRec* r = Rec();
  if (!r) return;
  if (SizeClass(*r) != cls) {
    SetSizeClass(*r, cls);
    Changed();
  }
  const bool thermal = cls == kTszClassThermal;
  // Shape 6 becomes 0, 5 becomes 1, and 3 stays. Going through SetShape reports the change of
  // shape on its own, after that of the class.
  if (!thermal) SetShape(PlainShape(r->shape));
  for (int s = kTszShapeThermalFirst; s <= kTszShapeThermalLast; ++s) enables_.shape[s] = thermal;
}

// Switching between fixed and automatic keeps the number and turns its sign: 15 becomes -15 and
// back. Blank drops it, so the next mode starts from a free code: with 12 free, fixed stores 12
// and automatic -12.
void SizeRowModel::SetDCodeMode(DCodeMode mode) {
  TszTblRec* r = Rec();
  if (!r) return;
  const int free = FreeDCode(rows_, row_);
  int code = r->dCode;
  switch (mode) {
    case DCodeMode::Fixed: code = code == 0 ? free : std::abs(code); break;
    case DCodeMode::Automatic: code = code == 0 ? -free : -std::abs(code); break;
    case DCodeMode::Blank: code = 0; break;
  }
  mode_ = mode;
  enables_.dCode = mode == DCodeMode::Fixed;
  fixedShown_ = mode == DCodeMode::Fixed ? code : 0;
  if (code != r->dCode) {
    r->dCode = static_cast<int16_t>(code);
    Changed();
  }
}

void SizeRowModel::SetDCode(int code) {
  TszTblRec* r = Rec();
  // Both bounds fit the 16-bit field, so the cast below loses nothing.
  if (!r || code < 10 || code > 9999) return;
  fixedShown_ = code;
  if (r->dCode == code) return;
  r->dCode = static_cast<int16_t>(code);
  Changed();
}

void SizeRowModel::SetDbNumber(int number) {
  TszTblRec* r = Rec();
  if (!r || number < 0 || number > 9999 || r->dbConvNo == number) return;
  r->dbConvNo = number;
  Changed();
}

void SizeRowModel::SetName(const std::string& name) {
  TszTblRec* r = Rec();
  if (!r) return;
  // The value box gives at most 15 bytes of CP932.
  char stored[sizeof r->name] = {};
  // The last byte of the zeroed copy is left alone, so the stored name ends in a zero. Comparing
  // and copying the whole array also clears remains of a longer old name.
  std::memcpy(stored, name.data(), std::min(name.size(), sizeof stored - 1));
  if (std::memcmp(stored, r->name, sizeof stored) == 0) return;
  std::memcpy(r->name, stored, sizeof stored);
  Changed();
}

int32_t SizeRowModel::Size(SizeField field) const {
  const TszTblRec* r = Rec();
  if (!r) return 0;
  switch (field) {
    case SizeField::OuterX: return r->outX;
    case SizeField::OuterY: return r->outY;
    case SizeField::InnerX: return r->inX;
    case SizeField::InnerY: return r->inY;
    case SizeField::Slit: return r->slit;
  }
  return 0;
}

// The limits keep each inner size within its outer one. An outer size starts at the inner size, or
// at 0.001 when there is none; inner X runs from the slit to outer X. With slit 0.2 and outer X
// 1.5 it may be 0.2 to 1.5.
std::optional<MmRange> SizeRowModel::AskRange(SizeField field) {
  const TszTblRec* r = Rec();
  if (!r) return std::nullopt;
  auto mm = [](int32_t v) { return v / kUnitsPerMm; };
  switch (field) {
    case SizeField::OuterX: return MmRange{r->inX > 0 ? mm(r->inX) : 0.001, 9999};
    case SizeField::OuterY: return MmRange{r->inY > 0 ? mm(r->inY) : 0.001, 9999};
    case SizeField::InnerX:
      if (r->outX == 0) {
        SizeNotice(ZevLoadString(kStrSizOuterXFirst));
        return std::nullopt;
      }
      return MmRange{mm(r->slit), mm(r->outX)};
    case SizeField::InnerY:
      if (r->outY == 0) {
        SizeNotice(ZevLoadString(kStrSizOuterYFirst));
        return std::nullopt;
      }
      return MmRange{0, mm(r->outY)};
    case SizeField::Slit:
      // A slit is asked for shapes 4 and 6 alone, and once there is an X size. Otherwise the
      // answer is silent, without a notice.
      if ((r->shape != 4 && r->shape != 6) || (r->outX == 0 && r->inX == 0)) return std::nullopt;
      return MmRange{0, mm(r->inX) + 0.001};
  }
  return std::nullopt;
}

// Does not check limits; the caller asks with those from AskRange.
void SizeRowModel::SetSize(SizeField field, double mm) {
  TszTblRec* r = Rec();
  if (!r) return;
  int32_t* slot = nullptr;
  switch (field) {
    case SizeField::OuterX: slot = &r->outX; break;
    case SizeField::OuterY: slot = &r->outY; break;
    case SizeField::InnerX: slot = &r->inX; break;
    case SizeField::InnerY: slot = &r->inY; break;
    case SizeField::Slit: slot = &r->slit; break;
  }
  // Compared after conversion, so an input that gives the same stored value does not count as a
  // change.
  const int32_t v = MmToSize(mm);
  if (*slot == v) return;
  *slot = v;
  Changed();
}

void SizeRowModel::Clear() {
  TszTblRec* r = Rec();
  if (!r) return;
  // Built as a copy so that a row which is already clear can be recognised and left without a
  // report.
  TszTblRec cleared = *r;
  cleared.outX = cleared.outY = cleared.inX = cleared.inY = cleared.slit = 0;
  cleared.shape = 0;
  SetSizeUse(cleared, 0);
  SetSizeClass(cleared, 0);
  cleared.dCode = 0;
  cleared.dbConvNo = 0;
  std::memset(cleared.name, 0, sizeof cleared.name);
  if (std::memcmp(&cleared, r, sizeof cleared) == 0) return;
  *r = cleared;
  // The marks still hold after clearing, so ShowRow may raise the use again. Changed comes last
  // and the owner hears of the finished row.
  ShowRow();
  SetEnables();
  Changed();
}

bool SizeRowModel::Validate(bool given, bool shared) {
  const TszTblRec* r = Rec();
  // Automatic and blank rows pass without a check.
  if (!r || mode_ != DCodeMode::Fixed) return true;
  const int c = fixedShown_;
  if (given && c <= 0) {
    ZevMessage(kMsgNotGiven, ZevLoadString(kStrSizDCodeGroup));
    return false;
  }
  if (!shared) return true;
  for (int k = 1; k <= rows_.Count(); ++k) {
    const TszTblRec* o = rows_.At(k);
    // Automatic codes are stored negative and so do not match a positive fixed one.
    if (k == row_ || o->dCode != c) continue;
    int text = 0;
    // Rows may share a code when outer sizes and shape agree and neither is thermal. Two round 1.0
    // x 1.0 rows may both have 20; if one is of class thermal, they may not.
    if (o->outX != r->outX || o->outY != r->outY) text = kStrSizSameCodeSize;
    else if (o->shape != r->shape) text = kStrSizSameCodeShape;
    else if (SizeClass(*o) == kTszClassThermal || SizeClass(*r) == kTszClassThermal) text = kStrSizSameCodeThermal;
    if (text) {
      SizeNotice(ZevLoadString(text));
      return false;
    }
  }
  return true;
}

// The row is validated even if the target is the same. A target out of range is clamped: 0 goes to
// 1, a number past the end to the last row. Moving does not set the modified flag.
bool SizeRowModel::MoveTo(int row) {
  if (!Validate(true, true)) return false;
  if (row < 1) row = 1;
  if (row > Count()) row = Count();
  if (row == row_) return false;
  row_ = row;
  ShowRow();
  SetEnables();
  if (notify_) notify_(row_, 1);
  return true;
}

// Validation is split around the thermal display check: first the empty code, then the display,
// then agreement with other rows. The display check does not hold the window open; it shows a
// notice, sets the mode to 0 and goes on.
bool SizeRowModel::Close() {
  if (!Validate(true, false)) return false;
  const TszTblRec* r = Rec();
  if (r && WIN_GetThermalDispMode1(ctx_) == 1 && !IsThermalShapableTSZrec(r)) {
    SizeNotice(ZevLoadString(kStrSizThermalUndrawable));
    WIN_SetThermalDispMode1(ctx_, 0);
  }
  return Validate(false, true);
}

}  // namespace zev
