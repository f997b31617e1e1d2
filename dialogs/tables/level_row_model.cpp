// The level row editor's row and its changes.
#include "dialogs/tables/level_row_model.h"

#include <algorithm>
#include <cstring>

#include "core/tables/defvia_table.h"
#include "core/tables/via_layer_table.h"
#include "dialogs/tables/level_table_model.h"
#include "platform/sjis.h"

namespace zev {

// Edits one row of the shared level table copy in place. Setters fetch the record through
// Mutable(), write it and call Changed(), which tells the opener with flag 0; MoveTo() reports
// with flag 1. With no copy, or a row outside it, Mutable() gives null, so texts come back empty
// and setters do nothing. The starting row is clamped to the rows in use, while MoveTo() accepts
// shown rows only.
LevelRowModel::LevelRowModel(DDMContext* ctx, int row, int limitLevel, Notice notice)
    : ctx_(ctx),
      limitLevel_(limitLevel),
      levels_(static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx))),
      viaLayers_(DDM_OpenViaLayerTable(ctx)),
      defViaNames_(DDM_OpenDefViaLevelTable(ctx)),
      row_(std::clamp(row, 1, std::max(1, levels_ ? levels_->levelUseNum : 1))),
      notice_(std::move(notice)) {}

int LevelRowModel::ShownCount() const {
  return levels_ ? std::clamp(levels_->levelDispNum, 0, std::max(0, levels_->levelUseNum)) : 0;
}

const LevelRec* LevelRowModel::Current() const { return const_cast<LevelRowModel*>(this)->Mutable(); }

LevelRec* LevelRowModel::Mutable() {
  if (!levels_ || row_ < 1 || row_ > levels_->levelUseNum) return nullptr;
  return reinterpret_cast<LevelRec*>(levels_ + 1) + (row_ - 1);
}

std::string LevelRowModel::PolarityText() const {
  const LevelRec* r = Current();
  return r ? LevelPolarityName(r->flags) : "";
}

std::string LevelRowModel::DefViaLevelName() const {
  const LevelRec* r = Current();
  return r ? DefViaLevelNameOf(*r, viaLayers_, defViaNames_) : "";
}

bool LevelRowModel::CheckSwitchAllowed() const {
  const LevelRec* r = Current();
  if (!r || Limited()) return false;
  switch (r->levelCode & 0xF) {
    case 2: case 3: case 5: case 8: case 10: case 15: return true;
    default: return false;
  }
}

bool LevelRowModel::MoveTo(int n) {
  // Step() clamps before it calls here, so an arrow pressed at either end asks for the present row
  // and ends without a notice.
  if (n < 1 || n > ShownCount() || n == row_) return false;
  row_ = n;
  if (notice_) notice_(row_, 1);
  return true;
}

void LevelRowModel::SetDbConv(int32_t v) {
  if (LevelRec* r = Mutable()) r->dbConvNo = v, Changed();
}

void LevelRowModel::SetName(const std::string& utf8) {
  LevelRec* r = Mutable();
  if (!r) return;
  const std::string sjis = plat::ToSjis(utf8);
  std::memset(r->name, 0, sizeof r->name);
  // One byte less than the field is copied over the zeroed name, so a terminating zero remains
  // however long the text is.
  std::memcpy(r->name, sjis.data(), std::min(sjis.size(), sizeof r->name - 1));
  Changed();
}

bool LevelRowModel::SetColour(int colour) {
  LevelRec* r = Mutable();
  if (!r || colour < 4 || colour > 99 || r->colour == colour) return false;
  r->colour = int16_t(colour);
  colourChanged_ = true;
  Changed();
  return true;
}

void LevelRowModel::SetRule(int32_t v) {
  if (LevelRec* r = Mutable()) r->rule = v, Changed();
}

void LevelRowModel::SetCheck(bool on) {
  LevelRec* r = Mutable();
  if (!r) return;
  r->flags = on ? (r->flags | kLevFlagDrc) : (r->flags & ~kLevFlagDrc);
  Changed();
}

bool LevelRowModel::ToggleLock() {
  LevelRec* r = Mutable();
  if (!r) return false;
  bool ok = true;
  if (r->status & kLevStatusLock) {
    r->status &= ~kLevStatusLock;
  } else {
    const uint32_t usage = r->levelCode & 0xF;
    // A row with one of these three usages keeps its status as it was, and false lets the window
    // put its lock box back.
    ok = usage != 2 && usage != kLevDataTypeRats && usage != 15;
    if (ok) r->status |= kLevStatusLock;
  }
  Changed();
  return ok;
}

}  // namespace zev
