/*
 * Holds the state of a selection panel and turns clicks and entered values into changes of its
 * record and controls. A layout chosen by template id says where each value sits in the record;
 * position -1 reads as 0 and ignores writes, so the same methods serve panels with different
 * fields. Create runs first and sets the defaults. The click methods refuse what the panel does
 * not permit, then go through SetKind and SetMode, which keep kind flags, chain switch and mode
 * consistent. SetMode writes the record before it sends the notice.
 */
#include "editor/edit/sel_panel_model.h"

#include <cstdio>

#include "editor/edit/edit_panels.h"

namespace {

// Fan by kind (248, 390), copy, move and delete by kind (254, 257, 258), fan
// ALL (249), copy ALL (253), delete and move ALL (259, 281).
constexpr SelPanelLayout kFanKind{0, 5, 6, -1, 7, 8, 9};
constexpr SelPanelLayout kCopyKind{0, -1, 5, 6, 7, 8, 9};
constexpr SelPanelLayout kMoveKind{0, -1, -1, 5, 6, 7, 8};
constexpr SelPanelLayout kDeleteKind{0, -1, -1, -1, 5, 6, 7};
constexpr SelPanelLayout kFanAll{-1, 0, 1, -1, 2, 3, -1};
constexpr SelPanelLayout kCopyAll{-1, -1, 0, -1, 1, 2, -1};
constexpr SelPanelLayout kArea{-1, -1, -1, -1, 0, 1, -1};

// The same upper limit stands here in degrees and below in thousandths, and SelPanelCountValid
// writes the lower one as 100; change them together.
constexpr double kSweepMin = 0.1, kSweepMax = 359.9;
constexpr int32_t kSweepMaxThousandths = 359900;

std::string Format(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

}  // namespace

const SelPanelLayout* SelPanelLayoutOf(int templateId) {
  switch (templateId) {
    case 248: case 390: return &kFanKind;
    case 254: return &kCopyKind;
    case 257: return &kMoveKind;
    case 258: return &kDeleteKind;
    case 249: return &kFanAll;
    case 253: return &kCopyAll;
    case 259: case 281: return &kArea;
    default: return nullptr;
  }
}

bool SelPanelAngleValid(double angle, int32_t count) {
  // Literally: the value kept in thousandths must give the same value back.
  const double kept = static_cast<double>(static_cast<int64_t>(angle * 1000)) / 1000;
  // The cast drops what lies beyond thousandths: 0.1234 is kept as 123, comes back as 0.123 and is
  // refused.
  if (kept != angle) return false;
  const double sweep = angle * count;
  return sweep >= kSweepMin && sweep <= kSweepMax;
}

int32_t SelPanelCountMax(int32_t angle) {
  if (angle <= 0) return kSweepMaxThousandths;
  // Rounds down: 90000 (90 degrees) gives 3.99 and so 3 copies, a sweep of 270 degrees; a fourth
  // would reach 360.
  return static_cast<int32_t>(kSweepMax / angle * 1000);
}

bool SelPanelCountValid(int32_t count, int32_t angle) {
  // Widened first, because a large count times a large angle can exceed 32 bits.
  const int64_t sweep = int64_t{count} * angle;
  return sweep >= 100 && sweep <= kSweepMaxThousandths;
}

SelPanelModel::SelPanelModel(int templateId, PanelRecord* record, bool concurrent, std::function<void()> notice)
    : template_(templateId),
      layout_(SelPanelLayoutOf(templateId)),
      record_(record),
      concurrent_(concurrent),
      notice_(std::move(notice)) {}

int32_t SelPanelModel::Field(int word) const {
  return record_ && word >= 0 ? edit_panel::Get(record_, word) : 0;
}

void SelPanelModel::SetField(int word, int32_t value) {
  if (record_ && word >= 0) edit_panel::Set(record_, word, value);
}

void SelPanelModel::Create() {
  if (!layout_) return;
  const bool kinds = layout_->kinds >= 0;
  for (int k = 0; k < kSelKinds; ++k) {
    kindChecked_[k] = false;
    kindEnabled_[k] = kinds;
    // Without kinds the position must stay -1 for every k; -1 + k would reach word 0 and beyond,
    // where other fields live.
    SetField(kinds ? layout_->kinds + k : -1, 0);
  }
  chainEnabled_ = false;
  SetField(layout_->all, 0);
  allCaption_ = layout_->all >= 0 ? "ALL ON" : "";
  SetField(layout_->level, 0);
  SetField(layout_->add, 0);
  SetField(layout_->mode, kinds ? kSelSingle : kSelBox);
  SetField(layout_->angle, 0);
  SetField(layout_->count, 1);
  if (layout_->angle >= 0) angleText_ = template_ == 249 ? "0" : Format("%3.3lf", 0.0);
  if (layout_->count >= 0) countText_ = "1";
  PartRule();
}

// Runs again after each step that enables all kinds, since those steps enable the part box too. It
// cannot loop: SetKind returns early for parts and never gets to SetMode.
void SelPanelModel::PartRule() {
  if (template_ != 254 || !concurrent_) return;
  SetKind(kSelPart, false);
  kindEnabled_[kSelPart] = false;
}

// Needs a layout with kind flags, which the callers ensure; otherwise the flag would land in
// another field's word.
void SelPanelModel::SetKind(int kind, bool checked) {
  kindChecked_[kind] = checked;
  SetField(layout_->kinds + kind, checked ? 1 : 0);
  if (kind != kSelLine) return;
  chainEnabled_ = checked && template_ != 390;
  // Without figure lines there is no chain: back to single picks, silently.
  if (!checked && Field(layout_->mode) == kSelChain) SetMode(kSelSingle, false);
}

void SelPanelModel::SetMode(int mode, bool notify) {
  if (mode == kSelChain) {
    // Chain mode works on figure lines alone. The other kinds lose their checks here, and leaving
    // chain mode enables them again but does not restore the checks.
    for (int k = 0; k < kSelKinds; ++k)
      if (k != kSelLine) {
        kindChecked_[k] = false;
        kindEnabled_[k] = false;
        SetField(layout_->kinds + k, 0);
      }
  } else if (layout_->kinds >= 0) {
    for (bool& e : kindEnabled_) e = true;
    PartRule();
  }
  SetField(layout_->mode, mode);
  if (notify && notice_) notice_();
}

bool SelPanelModel::SwitchesToBox() const {
  if (template_ == 390 || Field(layout_->mode) != kSelSingle) return false;
  int on = 0;
  for (bool c : kindChecked_) on += c;
  // Exactly two, not two or more: a user who goes back to single with two kinds on can check a
  // third and stay in single mode.
  return on == 2;
}

void SelPanelModel::ClickKind(int kind, bool checked) {
  if (!layout_ || layout_->kinds < 0 || !kindEnabled_[kind]) return;
  SetKind(kind, checked);
  PartRule();
  if (checked && SwitchesToBox()) SetMode(kSelBox, true);
}

void SelPanelModel::ClickMode(int mode) {
  if (!layout_ || layout_->mode < 0) return;
  if (layout_->kinds < 0 && mode != kSelBox && mode != kSelPolygon) return;
  if (mode == kSelChain && !chainEnabled_) return;
  SetMode(mode, true);
}

void SelPanelModel::ClickAll() {
  if (!layout_ || layout_->all < 0) return;
  const int32_t all = Field(layout_->all) ? 0 : 1;
  SetField(layout_->all, all);
  allCaption_ = all ? "ALL OFF" : "ALL ON";
  // Enabling comes first because chain mode may have switched kinds off. Polygon mode survives the
  // click; any other mode becomes box, also when ALL goes off.
  for (int k = 0; k < kSelKinds; ++k) kindEnabled_[k] = true;
  for (int k = 0; k < kSelKinds; ++k) SetKind(k, all != 0);
  PartRule();
  if (Field(layout_->mode) != kSelPolygon) SetMode(kSelBox, true);
}

void SelPanelModel::ClickAdd(bool checked) { SetField(layout_ ? layout_->add : -1, checked ? 1 : 0); }

void SelPanelModel::ClickLevel(bool checked) { SetField(layout_ ? layout_->level : -1, checked ? 1 : 0); }

void SelPanelModel::EnterAngle(const std::function<std::pair<int, double>(double maximum)>& box) {
  if (!layout_ || layout_->angle < 0) return;
  // A count below 1 is taken as 1, so the division is defined; a count of 4 offers at most 89.975
  // degrees.
  const int32_t count = Field(layout_->count) > 0 ? Field(layout_->count) : 1;
  for (;;) {
    const auto [result, value] = box(kSweepMax / count);
    if (result == 2) return;
    if (result != 1 || !SelPanelAngleValid(value, count)) continue;
    SetField(layout_->angle, static_cast<int32_t>(value * 1000));
    angleText_ = Format("%5.3f", value);
    return;
  }
}

void SelPanelModel::EnterCount(const std::function<std::pair<int, int32_t>(int32_t maximum)>& box) {
  if (!layout_ || layout_->count < 0) return;
  const bool withAngle = layout_->angle >= 0;
  const int32_t angle = Field(layout_->angle);
  for (;;) {
    const auto [result, value] = box(withAngle ? SelPanelCountMax(angle) : 999);
    if (result == 2) return;
    if (result != 1) continue;
    // Panels with an angle limit the total sweep, the others just the count, 1 to 999.
    if (withAngle ? !SelPanelCountValid(value, angle) : (value < 1 || value > 999)) continue;
    SetField(layout_->count, value);
    countText_ = std::to_string(value);
    return;
  }
}
