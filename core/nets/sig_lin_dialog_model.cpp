/*
 * Runs the editing behind the signal-line settings table: filters and sorts the working rows,
 * tracks the selection and current column, makes the cell texts and changes row values. Rows live
 * in the state's table and the shown list holds pointers into it, so an edit through a shown row
 * is an edit of the table. Positions hold until the next Refill, which also clears the selection.
 * Open must come first, since its Refill builds both lists. Value edits go from DoubleClick or
 * MultiSet through EditRows to the choice port, and Ok or RatsMove writes the table back to the
 * design.
 */
#include "core/nets/sig_lin_dialog_model.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/system_table.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/rats_cleanup.h"
#include "core/nets/sig_lin_csv.h"
#include "core/nets/sig_lin_strings.h"
#include "core/nets/sig_lin_table.h"
#include "core/tables/level_table.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace sln {
namespace {

std::atomic<ChoicePort> g_choice{nullptr};

constexpr int kRenameMax = 30;
constexpr size_t kDuplicateBytes = 30;
constexpr size_t kLevelNameCut = 16;

std::string Str(int id) { return QNT_LoadString(id); }

// Cuts the result at 255 bytes, the buffer less its NUL. Arguments go through varargs, so strings
// must be passed as c_str().
std::string Format(const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

std::string RowName(const SigLinDlgRow& r) { return std::string(r.netName, strnlen(r.netName, sizeof r.netName)); }

// A level name for the level list: cut after 16 bytes when the 17th starts a
// double-byte character, else after 17.
std::string CutLevelName(const char* name) {
  std::string s = name ? name : "";
  if (s.size() > kLevelNameCut)
    s.resize(plat::SjisIsLeadByte(static_cast<unsigned char>(s[kLevelNameCut])) ? kLevelNameCut : kLevelNameCut + 1);
  return s;
}

// "%5d " of a number, 5 spaces when below 1.
std::string NumberCell(int32_t v) { return v < 1 ? std::string(5, ' ') : Format("%5d ", v); }

// Numbers of the rats levels in ascending order. LevelChoice builds its items from this list and
// EditRows maps the chosen item back through it, so both depend on the same order.
std::vector<int16_t> RatsLevels(DDMContext* ctx) {
  std::vector<int16_t> levels;
  DataPH* t = TLV_Of(ctx);
  const int32_t n = t ? TLV_Get_Level_UseNum(t) : 0;
  for (int32_t k = 1; k <= n; ++k)
    if (SLN_IsRatsLevel(ctx, int16_t(k))) levels.push_back(int16_t(k));
  return levels;
}

// "（設定無し）", then " %4d " for 1 to n.
Choice NumberedChoice(int dialogId, int captionId, int32_t n, bool atCursor) {
  Choice c;
  c.dialogId = dialogId;
  c.caption = Str(captionId);
  c.atCursor = atCursor;
  c.items.push_back(Str(kStrSlnNoSetting));
  // An item's index is the number it shows, since the no-setting item takes index 0; EditRows
  // stores that index directly.
  for (int32_t i = 1; i <= n; ++i) c.items.push_back(Format(" %4d ", i));
  return c;
}

}  // namespace

SigLinDlgState& SLN_State() {
  static SigLinDlgState state = [] {
    SigLinDlgState s{};
    // keysOn counts the nonzero keys, so it must be set along with the key; ToggleKey relies on it
    // to keep at least one on.
    s.keys[kKeyAll] = 1;
    s.keysOn = 1;
    s.currentColumn = kColName;
    return s;
  }();
  return state;
}

ChoicePort SLN_SetChoicePort(ChoicePort port) { return g_choice.exchange(port); }

SigLinDialogModel::SigLinDialogModel(DDMContext* ctx, SigLinDlgState& state, bool limited, plat::Hwnd owner)
    : ctx_(ctx), state_(state), limited_(limited), owner_(owner) {}

std::string SigLinDialogModel::Caption() const {
  return Str(kStrSlnCaption) + (limited_ ? Str(kStrSlnLimited) : std::string());
}

// Counts the whole table, not the shown rows, so the filter keys do not change it.
std::string SigLinDialogModel::RowCountText() const {
  return Format(Str(kStrSlnRowCount).c_str(), long(state_.table ? state_.table->count : 0));
}

void SigLinDialogModel::Open() {
  state_.modified = 0;
  Refill();
  // The top row is left from the previous opening and may lie past the end of this list, so it is
  // checked after Refill has counted the rows.
  if (state_.topRow < 0 || state_.topRow >= ShownCount()) state_.topRow = 0;
  state_.currentColumn = kColName;
  caret_ = state_.topRow;
  if (ShownCount() > 0) SetSelected(caret_, true);
}

void SigLinDialogModel::Refill() {
  state_.shown.clear();
  const int32_t n = state_.table ? state_.table->count : 0;
  const bool all = state_.keys[kKeyAll] || state_.keys[kKeyInputOrder];
  for (int32_t i = 0; i < n; ++i) {
    SigLinDlgRow* r = &state_.table->rows[i];
    const auto c = static_cast<unsigned char>(r->netName[0]);
    bool show = all;
    if (!show) {
      // The key index is the letter's place in the keyboard-order string: 'q' becomes 'Q', index
      // 0, and 'a' gives 10. The test below 0x80 keeps double-byte lead bytes out of isalpha; they
      // count as symbols, as does an empty name.
      if (c < 0x80 && std::isalpha(c)) show = state_.keys[std::strchr(kKeyLetters, std::toupper(c)) - kKeyLetters] != 0;
      else if (c >= '0' && c <= '9') show = state_.keys[kKeyDigits] != 0;
      else show = state_.keys[kKeySymbols] != 0;
    }
    if (show) state_.shown.push_back(r);
  }
  // Input order is the table's own order, so nothing is sorted for it. The stable sort keeps that
  // order among names that compare equal.
  if (!state_.keys[kKeyInputOrder])
    std::stable_sort(state_.shown.begin(), state_.shown.end(), [](const SigLinDlgRow* a, const SigLinDlgRow* b) {
      return SLN_CompareNames(a->netName, b->netName) < 0;
    });
  selected_.assign(state_.shown.size(), 0);
  caret_ = std::clamp<int32_t>(caret_, 0, std::max<int32_t>(ShownCount() - 1, 0));
}

bool SigLinDialogModel::ToggleKey(int key) {
  if (key < 0 || key >= kFilterKeys) return false;
  int32_t* keys = state_.keys;
  if (keys[key]) {
    if (state_.keysOn <= 1) return false;  // the last key on stays on
    keys[key] = 0;
    --state_.keysOn;
  } else if (key == kKeyAll || key == kKeyInputOrder) {
    std::fill(keys, keys + kFilterKeys, 0);
    keys[key] = 1;
    state_.keysOn = 1;
  } else {
    keys[key] = 1;
    ++state_.keysOn;
    // At most one of the two exclusive keys can be on here. With only show all on, pressing A
    // raises the count to 2, then clearing show all brings it back to 1.
    const int off = keys[kKeyAll] ? kKeyAll : kKeyInputOrder;
    if (keys[off]) {
      keys[off] = 0;
      --state_.keysOn;
    }
  }
  state_.topRow = 0;
  Refill();
  return true;
}

void SigLinDialogModel::SetSelected(int32_t pos, bool on) {
  if (pos >= 0 && size_t(pos) < selected_.size()) selected_[size_t(pos)] = on ? 1 : 0;
}

void SigLinDialogModel::DeselectAll() { std::fill(selected_.begin(), selected_.end(), 0); }

// A column's right edge belongs to the next column. With w = 8 the number column ends at 7 * 8 =
// 56, so x = 55 gives 0, x = 56 gives 1, and x = 800 is past the last edge and gives -1.
int SigLinDialogModel::ColumnAt(int x, int w) {
  if (x < kColumnChars[0] * w) return kColNumber;
  int edge = 0;
  for (int c = 0; c < kColumns; ++c) {
    edge += kColumnChars[c] * w;
    if (x < edge) return c;
  }
  return -1;
}

bool SigLinDialogModel::BeginClick(int column) {
  if (column <= kColNumber) return false;
  if (column != state_.currentColumn) DeselectAll();
  state_.currentColumn = column;
  return true;
}

void SigLinDialogModel::DoubleClick() {
  if (limited_ || caret_ < 0 || caret_ >= ShownCount()) return;
  if (state_.currentColumn == kColName) return Rename(caret_);
  if (EditRows({Shown(caret_)}, state_.currentColumn)) state_.modified = 1;
}

void SigLinDialogModel::HeaderClick(int column) {
  if (column < kColRatsLevel || column > kColColour) return;
  if (column != state_.currentColumn) DeselectAll();
  state_.currentColumn = column;
  // After a column change nothing is selected, so the inversion selects every shown row; a second
  // click on the same header clears them again.
  for (char& s : selected_) s = s ? 0 : 1;
}

void SigLinDialogModel::MultiSet() {
  if (limited_ || state_.currentColumn < kColRatsLevel) return;
  std::vector<SigLinDlgRow*> rows;
  for (int32_t i = 0; i < ShownCount(); ++i)
    if (Selected(i)) rows.push_back(Shown(i));
  if (rows.empty()) return;
  if (EditRows(rows, state_.currentColumn)) state_.modified = 1;
}

bool SigLinDialogModel::RatsMove() {
  if (limited_) return false;
  // The edits reach the design here, before the dialog ends, so a later Cancel does not take them
  // back.
  SLN_WriteBack(ctx_, state_.table);
  DDM_RatsLevelMove(owner_, state_.table);
  Message(kStrSlnRatsMoved, kStrSlnCaption, plat::MB_OK);
  return true;
}

void SigLinDialogModel::Ok() {
  if (!limited_) SLN_WriteBack(ctx_, state_.table);
}

bool SigLinDialogModel::Cancel() {
  if (!state_.modified) return true;
  return plat::MessageBox(owner_, Str(kStrSlnDiscard), Str(kStrSlnCaption),
                          plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK;
}

int SigLinDialogModel::CsvOut() { return SLN_CsvOutput(ctx_, owner_, state_.table); }

int SigLinDialogModel::CsvIn() {
  const int r = SLN_CsvInput(ctx_, owner_, state_.table);
  if (r) state_.modified = 1;
  return r;
}

std::string SigLinDialogModel::CellText(int32_t pos, int column) const {
  const SigLinDlgRow& r = *Shown(pos);
  switch (column) {
    case kColNumber: return Format(Selected(pos) ? "*%3d " : "%3d ", pos + 1);
    case kColName: {
      const std::string name = RowName(r);
      if (NetNameTrimmedLength(name.c_str(), name.size()) == 0) return std::string(30, ' ');
      // Padding counts bytes, so it is done on the Shift-JIS text, where a double-byte character
      // takes two bytes for two columns; after conversion to UTF-8 the count would be off. Three
      // such characters are 6 bytes and get 23 spaces of padding.
      return plat::FromSjis(Format(" %-29s ", name.c_str()));
    }
    case kColRatsLevel: {
      DataPH* t = TLV_Of(ctx_);
      const char* level = (r.ratsLevel >= 1 && t) ? TLV_Get_LevelName(t, r.ratsLevel) : nullptr;
      if (r.ratsLevel < 1) return std::string(15, ' ');
      return plat::FromSjis(Format(" %-15s ", level ? level : ""));
    }
    case kColRatsLine: return NumberCell(r.ratsLineNo);
    case kColRouteLine: return NumberCell(r.routeLineNo);
    case kColRule: return NumberCell(r.ruleNo);
    case kColLock: return r.lock == 1 ? "ON " : "OFF ";
    case kColColour: return r.colour ? Format("%d ", int(r.colour)) : "---";
    default: return {};
  }
}

bool SigLinDialogModel::CellRed(int32_t pos, int column) const {
  const SigLinDlgRow& r = *Shown(pos);
  if (column == kColColour) return r.colour == 0;
  return r.lock == 1 && (column == kColNumber || column == kColName || column == kColLock);
}

bool SigLinDialogModel::CellRightAligned(int column) const {
  return column == kColNumber || (column >= kColRatsLine && column <= kColRule);
}

int SigLinDialogModel::CellColour(int32_t pos) const { return Shown(pos)->colour; }

uint32_t SigLinDialogModel::PaletteRgb(int colour) const {
  const EnvironTable* env = ctx_ ? DDM_Open_EnvironTable(ctx_) : nullptr;
  const SysLogPalette* pal = env ? SYS_GetPalette(env->paletteToken) : nullptr;
  // Entry 0 is not looked up because 0 means no colour. The index must stay below both the
  // palette's own count and the size of the entry array.
  if (!pal || colour <= 0 || colour >= pal->count || colour >= kSysPaletteEntries) return kNoRgb;
  const SysPaletteColour& e = pal->entries[colour];
  return (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
}

Choice SigLinDialogModel::LevelChoice() const {
  Choice c;
  c.dialogId = kDlgLevel;
  c.caption = Str(kStrSlnLevelCaption);
  c.items.push_back(Format(" %4d  ", 0) + Str(kStrSlnNoSetting) + " ");
  DataPH* t = TLV_Of(ctx_);
  for (int16_t k : RatsLevels(ctx_))
    c.items.push_back(plat::FromSjis(Format(" %4d  %-16s ", k, CutLevelName(t ? TLV_Get_LevelName(t, k) : "").c_str())));
  return c;
}

Choice SigLinDialogModel::LineChoice() const {
  return NumberedChoice(kDlgLineNo, kStrSlnLineCaption, SLN_LineRowsInUse(ctx_), false);
}

Choice SigLinDialogModel::RuleChoice() const {
  return NumberedChoice(kDlgRule, kStrSlnRuleCaption, SLN_RulesInUse(ctx_), true);
}

Choice SigLinDialogModel::LockChoice() const {
  Choice c;
  c.dialogId = kDlgLock;
  c.caption = Str(kStrSlnLockCaption);
  c.atCursor = true;
  c.items = {Str(kStrSlnOn), Str(kStrSlnOff)};
  return c;
}

Choice SigLinDialogModel::ColourChoice(const SigLinDlgRow* current) const {
  Choice c;
  c.dialogId = kDlgColour;
  c.caption = Str(kStrSlnColourCaption);
  c.atCursor = true;
  c.items.push_back(Str(kStrSlnNoColour));
  c.colours.push_back(kNoRgb);
  for (int k = 1; k <= kColourItems; ++k) {
    c.items.push_back(Format(" %d", k + kColourOffset));
    c.colours.push_back(PaletteRgb(k + kColourOffset));
  }
  const int colour = current ? current->colour : 0;
  // Inverse of the item-to-colour step in EditRows: colour 10 preselects item 7, and item 7 writes
  // 7 + 3 = 10. Colours outside 4 to 99 preselect item 0, no colour.
  c.preselect = colour > kColourOffset && colour <= kColourItems + kColourOffset ? colour - kColourOffset : 0;
  return c;
}

bool SigLinDialogModel::EditRows(const std::vector<SigLinDlgRow*>& rows, int column) {
  ChoicePort port = g_choice.load();
  if (!port || rows.empty()) return false;
  Choice c;
  switch (column) {
    case kColRatsLevel: c = LevelChoice(); break;
    case kColRatsLine:
    case kColRouteLine: c = LineChoice(); break;
    case kColRule: c = RuleChoice(); break;
    case kColLock: c = LockChoice(); break;
    case kColColour: c = ColourChoice(rows.front()); break;
    default: return false;
  }
  const bool announced = c.atCursor;  // the lists placed at the cursor are the announced ones
  if (announced) TZMC_EnterDialog(1, c.dialogId);
  const int item = port(c, owner_);
  // Sent before the result is looked at, so a cancelled list also gets its closing call.
  if (announced) TZMC_EnterDialog(0, c.dialogId);
  if (item < 0 || size_t(item) >= c.items.size()) return false;
  const std::vector<int16_t> levels = column == kColRatsLevel ? RatsLevels(ctx_) : std::vector<int16_t>{};
  for (SigLinDlgRow* r : rows) {
    switch (column) {
      // Item 0 is no level, so the items run one ahead of the levels: with rats levels 2 and 5,
      // item 2 reads levels[1], which is level 5.
      case kColRatsLevel: r->ratsLevel = item == 0 ? 0 : levels[size_t(item - 1)]; break;
      case kColRatsLine: r->ratsLineNo = item; break;
      case kColRouteLine: r->routeLineNo = item; break;
      case kColRule: r->ruleNo = item; break;
      case kColLock: r->lock = item == 0 ? 1 : 0; break;
      case kColColour: r->colour = uint16_t(item == 0 ? 0 : item + kColourOffset); break;
    }
  }
  return true;
}

// Searches the whole table, so a row hidden by the filter also counts. The row being renamed is
// skipped by address, which lets it keep its own name.
bool SigLinDialogModel::DuplicateName(const SigLinDlgRow* self, const std::string& name) const {
  for (int32_t i = 0; i < state_.table->count; ++i) {
    const SigLinDlgRow& r = state_.table->rows[i];
    if (&r != self && NetNamesEqual(r.netName, sizeof r.netName, name.c_str(), name.size(), true, kDuplicateBytes))
      return true;
  }
  return false;
}

void SigLinDialogModel::Rename(int32_t pos) {
  if (pos < 0 || pos >= ShownCount()) return;
  SigLinDlgRow* row = Shown(pos);
  for (;;) {
    char typed[kRenameMax + 1] = {};
    if (QuilletString(owner_, typed, kRenameMax, 0, 2) != 1) return;
    std::string copy(typed);
    copy.resize(NetNameTrimmedLength(copy.c_str(), copy.size()));
    if (!aPL_EdtNetList_NetCheck(copy.c_str())) {
      plat::MessageBeep(plat::MB_ICONHAND);
      Message(kStrSlnBadName, kStrSlnWarning, plat::MB_OK | plat::MB_ICONEXCLAMATION);
      continue;
    }
    if (copy.empty()) continue;
    if (DuplicateName(row, copy)) {
      plat::MessageBeep(plat::MB_ICONHAND);
      Message(kStrSlnDuplicate, kStrSlnWarning, plat::MB_OK | plat::MB_ICONEXCLAMATION);
      continue;
    }
    NetNameCopy(row->netName, sizeof row->netName, typed);
    state_.modified = 1;
    Refill();
    // Refill moves pointers, not rows, so row is still valid and is looked up by address at its
    // new place. With only the A key on, renaming ABC to BCD drops it from the list; the caret
    // then stays where Refill clamped it.
    const auto at = std::find(state_.shown.begin(), state_.shown.end(), row);
    if (at != state_.shown.end()) {
      caret_ = static_cast<int32_t>(at - state_.shown.begin());
      state_.topRow = caret_;
      SetSelected(caret_, true);
    }
    return;
  }
}

void SigLinDialogModel::Message(int textId, int captionId, unsigned type) const {
  plat::MessageBox(owner_, Str(textId), Str(captionId), type);
}

}  // namespace sln
