// The basic page of the Gerber output dialog.
#include "dialogs/options/gbout_basic.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/options/gbout_model.h"
#include "keyin/quillet.h"

namespace zev {
namespace {

// Radio groups that store their position straight into a field.
struct RadioGroup {
  // The ids of a group run on without a gap from first, and the stored value is id - first.
  // Clicking 1219 in the group that starts at kGbRot0 (1217) stores 2 in rotation.
  int first, count;
  // One of the two pointers is set in each row and the other is null. Value and Click test field16
  // and take field32 when it is null, so a row with neither would dereference a null member
  // pointer.
  int16_t GbOutSet::*field16;
  int32_t GbOutSet::*field32;
};
// The fill and automatic D-code radios are left out, because what they store also depends on an
// edit box; Click handles them by name. The rows for kGbMm and kGbAbsolute have side effects there
// as well.
const RadioGroup kGroups[] = {
    {kGbEbcdic, 2, &GbOutSet::charCode, nullptr},     {kGbAbsolute, 2, &GbOutSet::coordMode, nullptr},
    {kGbXyOff, 2, &GbOutSet::xyOmit, nullptr},        {kGbZeroOff, 4, &GbOutSet::zeroSuppress, nullptr},
    {kGbMirrorOff, 3, &GbOutSet::mirror, nullptr},    {kGbRot0, 4, nullptr, &GbOutSet::rotation},
    {kGbParityOff, 3, &GbOutSet::parity, nullptr},    {kGbSortX, 2, &GbOutSet::sortAxis, nullptr},
    {kGbViaCheckOff, 2, &GbOutSet::viaOverlapCheck, nullptr}, {kGbRs274d, 2, &GbOutSet::fileFormat, nullptr},
    {kGbMm, 2, &GbOutSet::unit, nullptr},
};

// The id ranges don't overlap, so the first hit is the only one. Null means the id is no plain
// radio, and the callers go on to their own switch.
const RadioGroup* GroupOf(int id) {
  for (const RadioGroup& g : kGroups)
    if (id >= g.first && id < g.first + g.count) return &g;
  return nullptr;
}

int32_t Value(const GbOutSet& s, const RadioGroup& g) { return g.field16 ? s.*g.field16 : s.*g.field32; }

// Text beyond 63 characters would be cut off; snprintf still ends it with a zero byte.
std::string Format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

std::string Int(int32_t v, bool emptyForZero) { return emptyForZero && v == 0 ? std::string() : std::to_string(v); }

// Millimetres typed for the inch unit: inches × 25.4, cut to four decimals.
double TypedMm(double typed, bool inch) { return inch ? std::trunc(typed * 25.4 * 10000) / 10000 : typed; }

}  // namespace

// Zero gives an empty text. In inches the value is cut, not rounded, to four decimals: 10 mm is
// 0.39370... inch and shows as 0.3937.
std::string GbBasicModel::Length(int32_t v) const {
  if (v == 0) return {};
  double mm = v / kUnitsPerMm;
  if (host_.Shown().unit == 1) mm = std::trunc(mm / 25.4 * 10000) / 10000;
  return Format("%.4f", mm);
}

// Reads back what the box shows, so only its four decimals survive. An empty box parses as 0.
int32_t GbBasicModel::FromBox(int id) const {
  const double typed = std::strtod(Text(id).c_str(), nullptr);
  return static_cast<int32_t>(std::trunc(TypedMm(typed, host_.Shown().unit == 1) * kUnitsPerMm));
}

// Both limits are the same length: 500 inches × 25.4 = 12700 mm.
double GbBasicModel::OffsetLimit() const { return host_.Shown().unit == 1 ? 500 : 12700; }

// Rewrites the texts from the stored lengths, which don't depend on the shown unit. That is why
// switching the unit changes the boxes but not the setting.
void GbBasicModel::ShowLengths() {
  const GbOutSet& s = host_.Shown();
  texts_[kGbOffsetX] = Length(s.offsetX);
  texts_[kGbOffsetY] = Length(s.offsetY);
  texts_[kGbPitchX] = Length(s.repeatPitchX);
  texts_[kGbPitchY] = Length(s.repeatPitchY);
  for (int i = 0; i < 4; ++i) texts_[kGbUnitLabelFirst + i] = s.unit == 1 ? "ｲﾝﾁ" : "ミリ";
}

void GbBasicModel::RepeatLabel() {
  const GbOutSet& s = host_.Shown();
  // The counts are the copies added to the first one, so 0 and 0 mean a single face. Counts of 1
  // and 2 give 2 × 3 = 6 and the label "6面付け".
  const int faces = (s.repeatCountX + 1) * (s.repeatCountY + 1);
  texts_[kGbRepeatLabel] = faces > 1 ? std::to_string(faces) + "面付け" : "面付けなし";
}

// Unlike the other values of this page, which go into the shown setting alone, the automatic
// D-code is written to all slots within both the block's capacity and kGbSetSlots.
void GbBasicModel::SetAllAuto(int16_t v) {
  GbOutParam* p = host_.Record();
  for (int i = 0; i < p->setCapacity && i < kGbSetSlots; ++i) p->sets->sets[i].autoDcode = v;
}

// Rebuilds the texts and mode flags from the shown setting, so it has to run again when another
// setting is shown. The flags are kept apart because a stored 0 can mean either "off" or "on with
// an empty box".
void GbBasicModel::Show() {
  const GbOutSet& s = host_.Shown();
  // A record length of 0 stands for variable length.
  varLen_ = s.recordLen == 0;
  texts_[kGbRecLen] = std::to_string(s.recordLen);
  // The scale is stored times 100000: 150000 shows as "1.500", and 100000 is scale one.
  scaleOne_ = s.scale == 100000;
  texts_[kGbScale] = Format("%.3f", s.scale / 100000.0);
  texts_[kGbSortWidth] = Format("%.3f", s.sortWidth / kUnitsPerMm);
  offsetOff_ = s.offsetX == 0 && s.offsetY == 0;
  fillOn_ = s.planeOutlineDcode != 0;
  texts_[kGbFillD] = Int(s.planeOutlineDcode, true);
  // 0 and 1 are modes, any other value counts as "from number". The number is shown only from 10
  // up, so a stored 5 gives mode 2 with an empty box, which AutoWithoutNumber reports.
  autoMode_ = s.autoDcode == 0 ? 0 : s.autoDcode == 1 ? 1 : 2;
  texts_[kGbAutoNumber] = s.autoDcode >= 10 ? std::to_string(s.autoDcode) : std::string();
  repeatOff_ = s.repeatCountX == 0 && s.repeatCountY == 0;
  texts_[kGbCountX] = Int(s.repeatCountX, true);
  texts_[kGbCountY] = Int(s.repeatCountY, true);
  ShowLengths();
  RepeatLabel();
}

bool GbBasicModel::Checked(int id) const {
  // Plain radios are compared with the setting itself, the remaining controls with the flags.
  if (const RadioGroup* g = GroupOf(id)) return Value(host_.Shown(), *g) == id - g->first;
  switch (id) {
    case kGbVarLen: return varLen_;
    case kGbScaleOne: return scaleOne_;
    case kGbOffsetOff: return offsetOff_;
    case kGbRepeatOff: return repeatOff_;
    case kGbFillOff: return !fillOn_;
    case kGbFillOn: return fillOn_;
    case kGbAutoOff: case kGbAutoFree: case kGbAutoFrom: return autoMode_ == id - kGbAutoOff;
    default: return false;
  }
}

// Stores the effect of a click at once. Switching a check box on writes the neutral value but
// leaves the box's text alone, so switching it off again can take the value back from that text.
void GbBasicModel::Click(int id, bool on) {
  GbOutSet& s = host_.Shown();
  if (const RadioGroup* g = GroupOf(id)) {
    const int v = id - g->first;
    if (g->first == kGbMm) {
      // A second click on the current unit must not rewrite the boxes.
      if (s.unit == v) return;
      // The unit has to be stored before ShowLengths, since Length reads it from the setting.
      s.unit = static_cast<int16_t>(v);
      ShowLengths();
      host_.Codes().SetUnit(v);
      return;
    }
    if (g->field16) s.*g->field16 = static_cast<int16_t>(v);
    else s.*g->field32 = v;
    // The code page's G90/G91 button follows this radio.
    if (g->first == kGbAbsolute) host_.Codes().SetCoordMode(v);
    return;
  }
  switch (id) {
    case kGbVarLen:
      varLen_ = on;
      // atoi gives 0 for an empty text, so the stored value can be 0 although varLen_ is false.
      s.recordLen = on ? 0 : static_cast<int16_t>(std::atoi(Text(kGbRecLen).c_str()));
      break;
    case kGbScaleOne:
      scaleOne_ = on;
      s.scale = on ? 100000 : static_cast<int32_t>(std::trunc(std::strtod(Text(kGbScale).c_str(), nullptr) * 100000));
      break;
    case kGbOffsetOff:
      offsetOff_ = on;
      s.offsetX = on ? 0 : FromBox(kGbOffsetX);
      s.offsetY = on ? 0 : FromBox(kGbOffsetY);
      break;
    case kGbFillOff:
    case kGbFillOn:
      fillOn_ = id == kGbFillOn;
      // With an empty D= box this stores 0, the same as "off". Only fillOn_ then tells the two
      // apart, which is what FillWithoutCode relies on.
      s.planeOutlineDcode = fillOn_ ? static_cast<int16_t>(std::atoi(Text(kGbFillD).c_str())) : 0;
      break;
    case kGbAutoOff:
    case kGbAutoFree:
    case kGbAutoFrom:
      autoMode_ = id - kGbAutoOff;
      // Modes 0 and 1 are stored as they are; mode 2 stores the number from the box.
      SetAllAuto(static_cast<int16_t>(autoMode_ < 2 ? autoMode_ : std::atoi(Text(kGbAutoNumber).c_str())));
      break;
    case kGbRepeatOff:
      repeatOff_ = on;
      s.repeatCountX = on ? 0 : static_cast<int16_t>(std::atoi(Text(kGbCountX).c_str()));
      s.repeatCountY = on ? 0 : static_cast<int16_t>(std::atoi(Text(kGbCountY).c_str()));
      RepeatLabel();
      break;
    default: break;
  }
}

int GbBasicModel::ComboIndex(int id) const {
  const GbOutSet& s = host_.Shown();
  // Index 0 stands for one digit. An id other than kGbIntDigits is taken as the decimal digits.
  return (id == kGbIntDigits ? s.intDigits : s.decDigits) - 1;
}

void GbBasicModel::SelectCombo(int id, int index) {
  GbOutSet& s = host_.Shown();
  (id == kGbIntDigits ? s.intDigits : s.decDigits) = static_cast<int16_t>(index + 1);
}

std::string GbBasicModel::Text(int id) const {
  // Uses find because operator[] would insert an entry and can't be called on a const map.
  auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second;
}

bool GbBasicModel::Enabled(int id) const {
  switch (id) {
    case kGbRecLen: return !varLen_;
    case kGbScale: return !scaleOne_;
    case kGbOffsetX: case kGbOffsetY: return !offsetOff_;
    case kGbFillD: return fillOn_;
    case kGbAutoNumber: return autoMode_ == 2;
    case kGbPitchX: case kGbPitchY: case kGbCountX: case kGbCountY: return !repeatOff_;
    case kGbZeroOff + 3: return false;  // "BOTH" is not offered
    default: return true;
  }
}

// Opens the keyboard box for one edit box and stores the result in both the setting and the text.
// If the keyboard box doesn't return 1, neither is changed.
bool GbBasicModel::Enter(int id, plat::Hwnd owner) {
  GbOutSet& s = host_.Shown();
  int32_t i = 0;
  double d = 0;
  switch (id) {
    case kGbRecLen:
      // The limits leave out 0, which would mean variable length, and stay within int16_t.
      if (QuilletInteger(owner, &i, 1, 32000, 1, 0) != 1) return false;
      s.recordLen = static_cast<int16_t>(i);
      texts_[id] = std::to_string(i);
      return true;
    case kGbScale:
      if (QuilletFloat(owner, &d, 0.1, 10000, 1, 0) != 1) return false;
      // The upper limit gives 10000 × 100000 = 1,000,000,000, which still fits int32_t.
      s.scale = static_cast<int32_t>(std::trunc(d * 100000));
      texts_[id] = Format("%.3f", d);
      return true;
    case kGbOffsetX:
    case kGbOffsetY:
    case kGbPitchX:
    case kGbPitchY: {
      // The limit is in the unit the user types in, so it must be taken before the value is turned
      // into millimetres.
      const double limit = OffsetLimit();
      if (QuilletFloat(owner, &d, -limit, limit, 1, 0) != 1) return false;
      const bool offset = id == kGbOffsetX || id == kGbOffsetY;
      const double shownAbove = id == kGbPitchX ? 0.00001 : 0.0001;
      // An offset of 0 empties its box, as Length does, while a negative offset is shown.
      texts_[id] = (offset ? d != 0 : d > shownAbove) ? Format("%.4f", d) : std::string();
      // For the inch unit the typed value is first turned into millimetres: 2 becomes 50.8, then
      // is multiplied by kUnitsPerMm.
      const int32_t v = static_cast<int32_t>(std::trunc(TypedMm(d, s.unit == 1) * kUnitsPerMm));
      (id == kGbOffsetX ? s.offsetX : id == kGbOffsetY ? s.offsetY : id == kGbPitchX ? s.repeatPitchX : s.repeatPitchY) = v;
      return true;
    }
    case kGbFillD:
      if (QuilletInteger(owner, &i, -1, 9999, 1, 0) != 1) return false;
      s.planeOutlineDcode = static_cast<int16_t>(i);
      texts_[id] = Int(i, true);
      return true;
    case kGbAutoNumber:
      // Numbers start at 10, so they can't be mistaken for the modes 0 and 1 held in the same
      // field.
      if (QuilletInteger(owner, &i, 10, 9999, 1, 0) != 1) return false;
      SetAllAuto(static_cast<int16_t>(i));
      texts_[id] = std::to_string(i);
      return true;
    case kGbCountX:
    case kGbCountY:
      if (QuilletInteger(owner, &i, 0, 99, 1, 0) != 1) return false;
      (id == kGbCountX ? s.repeatCountX : s.repeatCountY) = static_cast<int16_t>(i);
      texts_[id] = Int(i, true);
      RepeatLabel();
      return true;
    default: return false;
  }
}

}  // namespace zev
