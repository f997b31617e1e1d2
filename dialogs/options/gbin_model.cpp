// The Gerber input dialog without its window.
#include "dialogs/options/gbin_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/options/gb_code_words.h"
#include "dialogs/options/gbin_files.h"
#include "dialogs/options/option_files.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/tools/tools_dialogs.h"
#include "keyin/quillet.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Radio groups that store their position straight into a field.
struct RadioGroup {
  int first, count;
  // Each group sets exactly one of the two member pointers and leaves the other null; Checked and
  // Click choose the width by testing field16.
  int16_t GbInSet::*field16;
  int32_t GbInSet::*field32;
};
// A group's ids must be consecutive, because the stored value is the id minus the first one:
// control 1219 in the rotation group from 1217 stores 2.
const RadioGroup kGroups[] = {
    {kGbInEbcdic, 2, &GbInSet::charCode, nullptr},   {kGbInAbsolute, 2, &GbInSet::coordMode, nullptr},
    {kGbInMm, 2, &GbInSet::unit, nullptr},           {kGbInZeroOff, 3, &GbInSet::zeroSuppress, nullptr},
    {kGbInMirrorOff, 3, &GbInSet::mirror, nullptr},  {kGbInRot0, 4, nullptr, &GbInSet::rotation},
    {kGbInViaOff, 2, &GbInSet::viaOmit, nullptr},    {kGbInLineG01, 3, &GbInSet::lineCodeSel, nullptr},
};

const RadioGroup* GroupOf(int id) {
  for (const RadioGroup& g : kGroups)
    if (id >= g.first && id < g.first + g.count) return &g;
  return nullptr;
}

struct CheckBox {
  int id;
  int16_t GbInSet::*field;
};
const CheckBox kEobBoxes[] = {{kGbInEobStar, &GbInSet::eobStar},
                              {kGbInEobDollar, &GbInSet::eobDollar},
                              {kGbInEobCr, &GbInSet::eobCR},
                              {kGbInEobLf, &GbInSet::eobLF},
                              {kGbInEobOther, &GbInSet::eobOther}};

constexpr int kNameMax = 260;
constexpr int kShortTextMax = 3;
constexpr int32_t kUnitsPerMilliInch = 2540;  // 1/1000 inch in 1/100000 mm

std::string Format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

template <size_t N>
std::string Field(const char (&f)[N]) {
  return std::string(f, strnlen(f, N));
}

// Thousandths of the number a box shows ("%.3f").
long long Thousandths(const std::string& text) { return std::llround(std::strtod(text.c_str(), nullptr) * 1000); }

// Values outside the 32-bit range stop at its ends instead of wrapping round.
int32_t Clamp32(long long v) { return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

int GbInSelectFolder(char* folder, size_t size) { return DLG_SelFolder(folder, size); }

GbInModel::GbInModel(GbInParam* p) : p_(p) {}

// ---- Start, list and registration --------------------------------------------

void GbInModel::Start() {
  p_->sets->count = 0;
  p_->fileCount = 0;
  // The block's first entry supplies the values that remain when "gbin.gip" cannot be loaded, so
  // it is copied before the file is read.
  working_ = Entry(0);
  position_ = -1;
  FillList();
  levelIndex_ = 0;
  const std::string param = Name(kGbInParamFile);
  const size_t slash = param.find_last_of('\\');
  const std::string folder = slash == std::string::npos ? std::string() : param.substr(0, slash + 1);
  GbInLoadParamFile(&working_, folder + "gbin.gip", true);
  Show();
  status_.clear();
}

// The new items are all unregistered, but the record's counts are not touched. The two agree
// because Enabled offers the folder and filter controls only while the file count is 0.
void GbInModel::FillList() {
  items_.clear();
  selected_ = position_ = -1;
  std::string path = Name(kGbInFolder);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  path += Name(kGbInFilter);
  // The filter may name a folder of its own: the pattern is what follows the last backslash.
  const size_t slash = path.find_last_of('\\');
  // Folder "C:\jobs" with filter "sub\*.gbr" joins to "C:\jobs\sub\*.gbr", which lists
  // "C:\jobs\sub\" with the pattern "*.gbr".
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  for (std::string& name : GbInListFolder(folder, path.substr(slash == std::string::npos ? 0 : slash + 1)))
    items_.push_back({std::move(name), {}, false});
}

std::vector<std::string> GbInModel::LevelItems() const {
  std::vector<std::string> out;
  const GbLevelTbl* t = p_->levelTbl;
  // Rows are counted from 1 up to and including count, so combo index 0 is row 1. Without a level
  // table the list is empty.
  for (int k = 1; t && k <= t->count; ++k) {
    const GbLevelRow& r = t->rows[k];
    const std::string name = Field(r.name);
    // A name starting with two spaces counts as blank: number 3 then gives "3: ".
    out.push_back(std::to_string(r.number) + ": " + (name.rfind("  ", 0) == 0 ? std::string() : name));
  }
  return out;
}

void GbInModel::SetLevelIndex(int index) {
  if (index >= 0 && index < static_cast<int>(LevelItems().size())) levelIndex_ = index;
}

// Entries in the block follow list order, so the number of registered items before an item is its
// entry's position. With items 0 and 2 registered, item 2 has position 1. The index may equal the
// list size, which counts the whole list.
int GbInModel::RegisteredAbove(int index) const {
  return static_cast<int>(std::count_if(items_.begin(), items_.begin() + index, [](const GbInItem& i) { return i.registered; }));
}

int GbInModel::RegisteredCount() const { return RegisteredAbove(static_cast<int>(items_.size())); }

// Derives both counts in the record from the items' flags, so it has to run after a flag has
// changed.
void GbInModel::Recount() {
  const int n = RegisteredCount();
  p_->sets->count = static_cast<int16_t>(n);
  p_->fileCount = static_cast<int16_t>(n);
}

void GbInModel::UpdateStatus() {
  char buf[64];
  std::snprintf(buf, sizeof buf, "cur=%d max=%d sel=%d", position_, p_->fileCount, selected_);
  status_ = buf;
}

// An unregistered item leaves the working setting as it is, so the settings of the file shown
// before can be registered for the next one.
void GbInModel::Select(int index) {
  selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  if (selected_ >= 0 && items_[selected_].registered) {
    // The position is set before Show, whose closing write-back then goes to the entry just read
    // and not to the one selected earlier.
    position_ = RegisteredAbove(selected_);
    working_ = Entry(position_);
    Show();
  } else {
    position_ = -1;
  }
}

void GbInModel::Register() {
  position_ = -1;
  if (items_.empty() || selected_ < 0) return;
  // Position and count are taken before the flag changes. For an item already registered, k is its
  // own entry, which is overwritten without moving others.
  const int k = RegisteredAbove(selected_);
  const int n = RegisteredCount();
  GbInItem& item = items_[selected_];
  if (!item.registered) {
    if (n >= kGbInMaxFiles) {
      ZevMessage(kMsgNoMoreEntries);
      return;
    }
    // Opens a gap at k by moving the entries from k to n - 1 up by one: with n = 3 and k = 1,
    // entries 1 and 2 become 2 and 3. Raw moves like this need GbInSet to stay trivially copyable.
    std::memmove(&Entry(k + 1), &Entry(k), sizeof(GbInSet) * (n - k));
  }
  position_ = k;
  const std::vector<std::string> levels = LevelItems();
  const std::string levelText = levelIndex_ < static_cast<int>(levels.size()) ? levels[levelIndex_] : std::string();
  GbInSet& e = Entry(k);
  e = working_;
  // The level is read back from the combo text, which LevelItems begins with the row's number.
  e.level = OptionLow16(OptionNumber(levelText));
  OptionCopyText(e.fileName, sizeof e.fileName, item.name);
  item.registered = true;
  item.level = levelText;
  Recount();
  if (p_->fileCount >= kGbInMaxFiles) registerEnabled_ = false;
  UpdateStatus();
  // Takes over the entry's level and file name; otherwise the next Changed would write the old
  // ones back over them.
  working_ = e;
}

void GbInModel::Unregister() {
  if (selected_ < 0 || !items_[selected_].registered) return;
  const int k = RegisteredAbove(selected_);
  const int n = RegisteredCount();
  // Closes the gap: with n = 3 and k = 1, the single entry 2 moves down to 1. The count still
  // includes the item being removed, hence n - k - 1.
  std::memmove(&Entry(k), &Entry(k + 1), sizeof(GbInSet) * (n - k - 1));
  items_[selected_].registered = false;
  items_[selected_].level.clear();
  registerEnabled_ = true;
  Recount();
  UpdateStatus();
  // Cleared after the status text, which therefore still gives the removed position. From here on
  // edits stay in the working setting.
  position_ = -1;
}

// ---- The working setting ------------------------------------------------------

std::string GbInModel::Offset(int32_t v) const {
  // The integer division cuts towards zero to whole thousandths of an inch: 254000 / 2540 = 100,
  // shown as "0.100".
  if (working_.unit == 1) return Format("%.3f", (v / kUnitsPerMilliInch) / 1000.0);
  return Format("%.3f", v / kUnitsPerMm);
}

// Reads the text kept for the box, so that text has to be up to date before the call; a box
// without one counts as 0. In inches "0.003" gives t = 3, 3 * 254 / 10 = 76 and a stored 7600.
int32_t GbInModel::FromBox(int id) const {
  const auto it = texts_.find(id);
  const long long t = it == texts_.end() ? 0 : Thousandths(it->second);
  // Inches become millimetres cut to thousandths.
  const long long mm = working_.unit == 1 ? t * 254 / 10 : t;
  return Clamp32(mm * 100);
}

// Rebuilds the two tick states and the kept texts from the working setting, so it must follow any
// replacement of that setting as a whole. A scale of 100000 stands for 1.000.
void GbInModel::Show() {
  const GbInSet& s = working_;
  scaleOne_ = s.scale == 100000;
  texts_[kGbInScale] = Format("%.3f", s.scale / 100000.0);
  offsetOff_ = s.offsetX == 0 && s.offsetY == 0;
  texts_[kGbInOffsetX] = Offset(s.offsetX);
  texts_[kGbInOffsetY] = Offset(s.offsetY);
  texts_[kGbInEobOtherText] = plat::FromSjis(Field(s.eobOtherText));
  texts_[kGbInLineText] = plat::FromSjis(Field(s.lineCodeText));
  Changed();
}

void GbInModel::Changed() {
  // Without a selected registered file the edit stays in working_ until Register copies it.
  if (position_ >= 0) Entry(position_) = working_;
}

// A code group's "OFF" state is not stored: it is ticked exactly while the group's string is
// empty. Ids of no known kind give false.
bool GbInModel::Checked(int id) const {
  if (const RadioGroup* g = GroupOf(id))
    return (g->field16 ? working_.*(g->field16) : working_.*(g->field32)) == id - g->first;
  for (const CheckBox& b : kEobBoxes)
    if (b.id == id) return working_.*(b.field) != 0;
  for (const GbInCodeGroup& c : GbInCodeGroups())
    if (c.off == id) return (working_.*(c.field))[0] == '\0';
  if (id == kGbInScaleOne) return scaleOne_;
  if (id == kGbInOffsetOff) return offsetOff_;
  return false;
}

// For a radio button the id alone decides and 'checked' is ignored, so it should be called for the
// button being chosen, not for the one released.
void GbInModel::Click(int id, bool checked) {
  GbInSet& s = working_;
  if (const RadioGroup* g = GroupOf(id)) {
    const int v = id - g->first;
    if (g->field16) s.*(g->field16) = static_cast<int16_t>(v);
    else s.*(g->field32) = v;
    // A change of unit leaves the stored offsets alone and only rewrites their texts: 254000
    // changes from "2.540" mm to "0.100" inch.
    if (g->first == kGbInMm) {
      texts_[kGbInOffsetX] = Offset(s.offsetX);
      texts_[kGbInOffsetY] = Offset(s.offsetY);
    }
  }
  for (const CheckBox& b : kEobBoxes)
    if (b.id == id) s.*(b.field) = checked ? 1 : 0;
  // Ticking a code group's "OFF" box empties its string.
  for (const GbInCodeGroup& c : GbInCodeGroups())
    if (c.off == id && checked) std::memset(s.*(c.field), 0, sizeof(s.*(c.field)));
  if (id == kGbInScaleOne) {
    scaleOne_ = checked;
    // Ticking leaves the box's text alone, so unticking can take the scale from it again: "2.500"
    // gives 2500 * 100 = 250000.
    s.scale = checked ? 100000 : Clamp32(Thousandths(texts_[kGbInScale]) * 100);
  }
  if (id == kGbInOffsetOff) {
    offsetOff_ = checked;
    // As with the scale, the texts outlive the tick and supply the offsets when it is removed.
    s.offsetX = checked ? 0 : FromBox(kGbInOffsetX);
    s.offsetY = checked ? 0 : FromBox(kGbInOffsetY);
  }
  Changed();
}

int GbInModel::ComboIndex(int id) const {
  const int v = id == kGbInIntDigits ? working_.intDigits : working_.decDigits;
  return v >= 1 && v <= kGbInDigitsMax ? v - 1 : -1;  // a loaded value no item has selects nothing
}

void GbInModel::SelectCombo(int id, int index) {
  // Item 0 stands for one digit, so index 3 stores 4; an index outside the list, such as -1 for no
  // selection, changes nothing.
  if (index < 0 || index >= kGbInDigitsMax) return;
  (id == kGbInIntDigits ? working_.intDigits : working_.decDigits) = static_cast<int16_t>(index + 1);
  Changed();
}

std::string GbInModel::Text(int id) const {
  switch (id) {
    case kGbInUnitLabelX:
    case kGbInUnitLabelY: return working_.unit == 1 ? "ｲﾝﾁ" : "ミリ";
    case kGbInStatus: return status_;
    case kGbInFilter: return plat::FromSjis(Name(id));
    case kGbInFolder:
    case kGbInParamFile:
    case kGbInSummaryFile: return plat::DisplayPath(Name(id));
    default: break;
  }
  for (const GbInCodeGroup& c : GbInCodeGroups())
    if (c.display == id) return plat::FromSjis(Field(working_.*(c.field)));
  // Boxes whose text is kept come last; an id without an entry gives an empty string.
  const auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second;
}

bool GbInModel::Enabled(int id) const {
  if (GbInCodeButtonOf(id)) return false;
  switch (id) {
    case kGbInRun: return p_->fileCount > 0;
    case kGbInClear: return position_ >= 0;
    case kGbInRegister: return registerEnabled_;
    case kGbInFolder:
    case kGbInFolderBrowse:
    // Locked while files are registered, because refilling the list would drop the flags that tie
    // items to their entries.
    case kGbInFilter: return p_->fileCount == 0;
    case kGbInScale: return !scaleOne_;
    case kGbInOffsetX:
    case kGbInOffsetY: return !offsetOff_;
    case kGbInEobOtherText: return working_.eobOther != 0;
    // The linear interpolation code is shown but not offered.
    case kGbInLineG01:
    case kGbInLineG01 + 1:
    case kGbInLineG01 + 2:
    case kGbInLineText: return false;
    default: return true;
  }
}

// An answer other than 1 from a keyboard box returns false before anything is stored, so the
// setting and the texts stay as they were.
bool GbInModel::Enter(int id, plat::Hwnd owner) {
  if (const GbInCodeButton* b = GbInCodeButtonOf(id); b && b->kind == GbInCodeKind::Edit)
    return EnterCodeEdit(id, owner);
  GbInSet& s = working_;
  double d = 0;
  switch (id) {
    case kGbInScale:
      if (QuilletFloat(owner, &d, 0.1, 10000, 1, 0) != 1) return false;
      s.scale = Clamp32(static_cast<long long>(std::trunc(d * 100000)));
      // Typing exactly 1 ticks the box for scale one, which in turn disables the scale box.
      scaleOne_ = s.scale == 100000;
      texts_[kGbInScale] = Format("%.3f", s.scale / 100000.0);
      break;
    case kGbInOffsetX:
    case kGbInOffsetY: {
      // Both limits are the same length, 500 * 25.4 = 12700 mm, and 12700 * 100000 still fits in
      // 32 bits.
      const double limit = s.unit == 1 ? 500 : 12700;
      if (QuilletFloat(owner, &d, -limit, limit, 1, 0) != 1) return false;
      // The text must be stored first because FromBox reads it; the offset thus agrees with the
      // three decimals shown.
      texts_[id] = Format("%.3f", d);
      (id == kGbInOffsetX ? s.offsetX : s.offsetY) = FromBox(id);
      break;
    }
    case kGbInEobOtherText:
    case kGbInLineText: {
      char buf[kShortTextMax + 2] = {};
      if (QuilletString(owner, buf, kShortTextMax, 0, 1) != 1) return false;
      bool refused = false;
      const std::string kept = GbCodeFilter(buf, "XYD", &refused);
      // The message does not end the entry: the characters the filter kept are still stored.
      if (refused) ZevMessage(kMsgCannotEnter, "'X', 'Y', 'D'");
      char* field = id == kGbInEobOtherText ? s.eobOtherText : s.lineCodeText;
      OptionCopyText(field, sizeof s.eobOtherText, kept);
      texts_[id] = plat::FromSjis(kept);
      break;
    }
    case kGbInFolder:
    case kGbInFilter:
    case kGbInParamFile:
    case kGbInSummaryFile: {
      // Paths are typed as the dialog shows them, in native form; the record
      // keeps the stored form. The filter is a pattern, not a path.
      const bool path = id != kGbInFilter;
      // The zeroed buffer supplies the terminator, which string::copy does not write.
      char buf[kNameMax + 2] = {};
      (path ? plat::ToSjis(plat::DisplayPath(Name(id))) : Name(id)).copy(buf, kNameMax);
      if (QuilletString(owner, buf, kNameMax, 1, 1) != 1) return false;
      // An emptied path box is stored as an empty string without conversion.
      SetName(id, path && buf[0] ? plat::WindowsPath(plat::FromSjis(buf)) : std::string(buf));
      if (id == kGbInFolder || id == kGbInFilter) FillList();
      // Returns without Changed, since these names belong to the record and not to a file's
      // setting.
      return true;
    }
    default: return false;
  }
  Changed();
  return true;
}

// ---- Files and the run --------------------------------------------------------

char* GbInModel::NameField(int box) const {
  switch (box) {
    case kGbInFolder: return p_->boardFolder;
    case kGbInFilter: return p_->fileFilter;
    case kGbInParamFile: return p_->paramFilePath;
    case kGbInSummaryFile: return p_->summaryPath;
    default: return nullptr;
  }
}

std::string GbInModel::Name(int box) const {
  const char* f = NameField(box);
  return f ? std::string(f, strnlen(f, kNameMax)) : std::string();
}

void GbInModel::SetName(int box, const std::string& sjis) {
  if (char* f = NameField(box)) OptionCopyText(f, kNameMax, sjis);
}

void GbInModel::PickFolder() {
  char buf[kNameMax] = {};
  // Copies one byte less than the buffer holds, so the text handed to the picker stays terminated.
  Name(kGbInFolder).copy(buf, kNameMax - 1);
  if (GbInSelectFolder(buf, sizeof buf) == 1) SetName(kGbInFolder, buf);
  // The list is read again even when no folder was chosen, which also picks up files added since.
  FillList();
}

void GbInModel::LoadParam() {
  // Show also writes the loaded values into the selected registered file's entry; after a failed
  // load nothing is redrawn or written.
  if (GbInLoadParamFile(&working_, Name(kGbInParamFile)) == kGbInLoaded) Show();
}

void GbInModel::SaveParam() const { GbInSaveParamFile(working_, Name(kGbInParamFile)); }

void GbInModel::Run(plat::Hwnd owner) {
  // Without a reader in the record the call does nothing.
  if (p_->runProc) p_->runProc(owner, p_);
}

}  // namespace zev
