// The keyboard box without its window.
//
// One KeyboardBox is one opened box: it takes the typed characters, the keys
// and the clicks the dialog forwards, keeps the edit line, checks each value
// against the caller's limits and writes it to the caller only when accepted.
// The history, the registered lists, the memos and the numbering live in the
// caller's parameter block and outlast the box.
//
// NOTES ON THE DESIGN
// (1) text_ is CP932 and never longer than limit_; caret_ and anchor_ are
//     always character boundaries inside it.
// (2) Only characters the mode allows reach text_, except the X/Y memo, which
//     is inserted as it stands (numbers the numeric modes read).
// (3) States of one box:
//        free entry --NUM--> template entry --Enter, one '*'--> start entry
//        start entry --Enter--> free entry
//        template/start entry --ESC, cancel, right click--> free entry
//        free entry --REG--> choosing a list --EndRegister--> free entry
//     In the coordinate modes free entry alternates between the X stage and
//     the Y stage when the two numbers are typed apart.
// (4) Result() is kBoxRunning until Enter took every value (1), the close key
//     or a right click with the left button held ended it (2), or escape,
//     cancel or a plain right click (0); after that the box ignores input.
#include "keyin/keyboard_box.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "keyin/key_ids.h"
#include "keyin/quillet_history.h"
#include "keyin/quillet_strings.h"
#include "keyin/sjis_text.h"
#include "platform/clock.h"
#include "platform/sjis.h"

namespace quillet {
namespace {

constexpr size_t kReadMax = 255;      // bytes of the edit read on Enter
constexpr size_t kNumericLimit = 256;  // edit limit of the numeric modes
constexpr size_t kPasteMax = 256;

bool IsDigit(int code) { return code >= '0' && code <= '9'; }

// "%.Nlf" of a value, independent of the locale.
std::string Fixed(double v, int decimals) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

std::string Millimetres(int32_t units) { return Fixed(units / 100000.0, 5); }

// A leading number as "%lf" reads it; the rest of the text is left to the caller.
bool ReadNumber(std::string_view s, double* v, size_t* used) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
  if (r.ec != std::errc()) return false;
  *used = static_cast<size_t>(r.ptr - s.data());
  return true;
}

// Millimetres to design units; false beyond the 32-bit range.
bool ToUnits(double mm, int32_t* out) {
  double d = mm * 100000.0;
  if (!(d >= INT32_MIN && d <= INT32_MAX)) return false;
  *out = dtol(d);
  return true;
}

}  // namespace

BoxRequest StringRequest(char* text, int max_len, bool show_initial, int check_mode) {
  return {.mode = EntryMode::kString, .showInitial = show_initial, .checkMode = check_mode, .text = text,
          .maxLen = std::max(max_len, 0)};
}

BoxRequest IntegerRequest(int32_t* values, int32_t min, int32_t max, int count, bool show_initial) {
  return {.mode = EntryMode::kInteger, .count = count, .showInitial = show_initial, .checkMode = 1,
          .ints = values, .intMin = min, .intMax = max};
}

BoxRequest RealRequest(double* values, double min, double max, int count, bool show_initial) {
  return {.mode = EntryMode::kReal, .count = count, .showInitial = show_initial, .checkMode = 1,
          .reals = values, .realMin = min, .realMax = max};
}

BoxRequest CoordRequest(EntryMode mode, QuilletPoint* points, int32_t min_x, int32_t max_x, int32_t min_y,
                        int32_t max_y, int count, bool show_initial) {
  return {.mode = mode, .count = count, .showInitial = show_initial, .checkMode = 1, .points = points,
          .xMin = min_x, .xMax = max_x, .yMin = min_y, .yMax = max_y};
}

KeyboardBox::KeyboardBox(QuilletParam* param, QuilletCharCheck check, const BoxRequest& request)
    : param_(param), check_(check), req_(request) {
  if (req_.count < 1) req_.count = 1;
  for (int list = 1; list <= 2; ++list) shown_[list - 1] = RegisteredEntries(param_, list);
  switch (req_.mode) {
    case EntryMode::kString: {
      int max_len = req_.maxLen > 0 ? req_.maxLen : 0;
      // What Enter reads is at most kReadMax bytes; a longer limit would only
      // let the user type what is then lost.
      limit_ = max_len > 0 ? std::min<size_t>(static_cast<size_t>(max_len), kReadMax) : kReadMax;
      allow_comma_ = allow_minus_ = allow_period_ = true;
      if (req_.showInitial && req_.text)
        SetText(SjisCut(SjisField(req_.text, static_cast<size_t>(max_len)), limit_));
      break;
    }
    case EntryMode::kInteger:
      allow_minus_ = true;
      break;
    case EntryMode::kReal:
      allow_minus_ = allow_period_ = true;
      break;
    case EntryMode::kCoord:
    case EntryMode::kCoord2:
      allow_comma_ = allow_minus_ = allow_period_ = true;
      x_stage_ = true;
      break;
  }
  if (Numeric()) {
    limit_ = kNumericLimit;
    ShowValue();
  }
  prompt_ = ModePrompt();
}

// ---------------------------------------------------------------- edit line

void KeyboardBox::SetSelection(size_t anchor, size_t caret) {
  anchor_ = SjisFloorBoundary(text_, anchor);
  caret_ = SjisFloorBoundary(text_, caret);
}

void KeyboardBox::SetText(std::string_view sjis) {
  text_ = std::string(SjisCut(sjis, limit_));
  caret_ = anchor_ = text_.size();
}

void KeyboardBox::ReplaceSelection(std::string_view bytes) {
  size_t start = SelStart();
  text_.replace(start, SelEnd() - start, bytes);
  caret_ = anchor_ = start + bytes.size();
}

void KeyboardBox::DeleteSelectionOrChar(bool forward) {
  if (anchor_ == caret_) {
    if (forward) {
      if (caret_ >= text_.size()) return;
      caret_ += SjisCharBytes(text_, caret_);
    } else {
      if (caret_ == 0) return;
      caret_ = SjisFloorBoundary(text_, caret_ - 1);
    }
  }
  ReplaceSelection("");
}

void KeyboardBox::DeleteForward() {
  if (!Done() && !registering_) DeleteSelectionOrChar(true);
}

bool KeyboardBox::CheckChar(int code) const { return !check_ || check_(code, req_.checkMode) != 0; }

// The mode's filter of typed and inserted characters (after the check).
bool KeyboardBox::FilterPasses(int code) const {
  if (Numeric())
    return IsDigit(code) || (code == ',' && allow_comma_) || (code == '-' && allow_minus_) ||
           (code == '.' && allow_period_);
  if (start_entry_) return IsDigit(code);
  return true;
}

void KeyboardBox::TypeChar(int code) {
  if (Done() || registering_) return;
  if (code == 0x08) {
    // Backspace edits; no character check or filter may take it away.
    DeleteSelectionOrChar(false);
    return;
  }
  if (code < 0x20 || code == 0x7F || code > 0xFFFF) return;  // no control characters in a value
  if (code > 0xFF ? !plat::SjisIsLeadByte(static_cast<unsigned char>(code >> 8))
                  : plat::SjisIsLeadByte(static_cast<unsigned char>(code)))
    return;  // half a character
  if (!CheckChar(code)) {
    Beep(plat::MB_OK);
    return;
  }
  if (!FilterPasses(code)) return;
  std::string bytes = SjisFromCode(code);
  if (text_.size() - (SelEnd() - SelStart()) + bytes.size() > limit_) {
    Beep(plat::MB_OK);
    return;
  }
  ReplaceSelection(bytes);
}

void KeyboardBox::TypeText(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    n = std::min(n, utf8.size() - i);
    std::string sjis;
    if (plat::TryToSjis(utf8.substr(i, n), &sjis) && !sjis.empty() && sjis.size() <= 2)
      TypeChar(SjisCodeOf(sjis));
    else
      Beep(plat::MB_OK);
    i += n;
  }
}

bool KeyboardBox::ClickEdit() {
  if (Done() || !text_.empty()) return false;
  if (std::optional<std::string> newest = GetHistoryEntry(param_, 0)) InsertFiltered(*newest);
  return true;
}

// The insertion filter of paste, date, history and list picks: the text is
// cut at its first character the mode does not allow; no character check.
void KeyboardBox::InsertFiltered(std::string_view sjis) {
  size_t i = 0;
  while (i < sjis.size()) {
    size_t n = SjisCharBytes(sjis, i);
    int code = SjisCodeOf(sjis.substr(i, n));
    bool whole = n == 2 || !plat::SjisIsLeadByte(static_cast<unsigned char>(code));
    if (!whole || code < 0x20 || code == 0x7F || !FilterPasses(code)) break;
    i += n;
  }
  std::string_view part = SjisCut(sjis.substr(0, i), limit_ - (text_.size() - (SelEnd() - SelStart())));
  if (!part.empty()) ReplaceSelection(part);
}

void KeyboardBox::Paste(std::string_view sjis) {
  if (!Done() && !registering_) InsertFiltered(SjisCut(sjis, kPasteMax));
}

void KeyboardBox::InsertDate(int year, int month, int day) {
  if (Done() || registering_) return;
  InsertFiltered(std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day));
}

std::string KeyboardBox::Copy() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

std::string KeyboardBox::Cut() {
  std::string out = Copy();
  if (!Done() && !registering_) ReplaceSelection("");
  return out;
}

void KeyboardBox::ChooseHistory(int n) {
  if (Done() || registering_) return;
  if (std::optional<std::string> s = GetHistoryEntry(param_, n)) InsertFiltered(*s);
}

void KeyboardBox::InsertMemo(int32_t memo) {
  // "%.6lf" with its last digit taken off: five decimals, truncated.
  std::string s = Fixed(memo / 100000.0, 6);
  s.pop_back();
  ReplaceSelection(SjisCut(s, limit_ - (text_.size() - (SelEnd() - SelStart()))));
}

// --------------------------------------------------------------------- keys

bool KeyboardBox::KeyEnabled(int id) const {
  if (req_.mode == EntryMode::kString) return id != kIdMemoX && id != kIdMemoY;
  bool numeric_off = id == kIdNum || id == kIdNumUp || id == kIdSymbolRow || IsLetterKey(id) ||
                     IsSymbolKey(id) || IsSpecialKey(id) || id == kIdCase || id == kIdFullWidth ||
                     id == kIdSpace1 || id == kIdSpace2 || id == kIdHash;
  if (numeric_off) return false;
  bool comma = id == kIdComma1 || id == kIdComma2;
  bool period = id == kIdPeriod1 || id == kIdPeriod2;
  if (req_.mode == EntryMode::kInteger) return !comma && !period;
  if (req_.mode == EntryMode::kReal) return !comma;
  return true;
}

std::string KeyboardBox::KeyCaption(int id) const {
  if (IsLetterKey(id)) return std::string(1, static_cast<char>((upper_ ? 'A' : 'a') + (id - kIdLetterA)));
  if (IsDigitKey(id)) return std::string(1, static_cast<char>('0' + (id - kIdDigit0)));
  return QuilletCaption(id);
}

// A key's character: refused (beep) during start entry when the key is not a
// digit key, then checked like a typed one.
void KeyboardBox::InsertKeyChar(std::string bytes, bool refused_in_start_entry) {
  if (start_entry_ && refused_in_start_entry) {
    Beep(plat::MB_OK);
    return;
  }
  if (!CheckChar(SjisCodeOf(bytes))) {
    Beep(plat::MB_OK);
    return;
  }
  if (text_.size() - (SelEnd() - SelStart()) + bytes.size() > limit_) {
    Beep(plat::MB_OK);
    return;
  }
  ReplaceSelection(bytes);
}

void KeyboardBox::PressKey(int id) {
  if (Done() || registering_ || !KeyEnabled(id)) return;
  bool wide = req_.mode == EntryMode::kString && full_width_ && !start_entry_;
  auto face = [wide](char c) { return wide ? SjisFullWidth(c) : std::string(1, c); };
  if (IsLetterKey(id)) return InsertKeyChar(face(KeyCaption(id)[0]), true);
  if (IsDigitKey(id)) return InsertKeyChar(face(KeyCaption(id)[0]), false);
  if (IsSymbolKey(id)) return InsertKeyChar(face(KeyCaption(id)[0]), true);
  if (IsSpecialKey(id)) return InsertKeyChar(plat::ToSjis(KeyCaption(id)), true);
  switch (id) {
    case kIdComma1: case kIdComma2: return InsertKeyChar(",", true);
    case kIdPeriod1: case kIdPeriod2: return InsertKeyChar(".", true);
    case kIdMinus: return InsertKeyChar("-", true);
    case kIdHash: return InsertKeyChar("#", true);
    case kIdSpace1: case kIdSpace2:
      if (!start_entry_) InsertKeyChar(face(' '), false);
      return;
    case kIdDel: return DeleteSelectionOrChar(true);
    case kIdBs: return DeleteSelectionOrChar(false);
    case kIdAc: return SetText("");
    case kIdCase: upper_ = !upper_; return;
    case kIdFullWidth: full_width_ = !full_width_; return;
    case kIdMemoX: return InsertMemo(param_->memoX);
    case kIdMemoY: return InsertMemo(param_->memoY);
    case kIdNum:
      if (!InNumbering()) {
        template_entry_ = true;
        prompt_ = kStrPromptTemplate;
      }
      return;
    case kIdNumUp:
      if (!InNumbering()) SetText(NextNumberedText(param_));
      return;
    case kIdSymbolRow: param_->displayFlags ^= kShowSymbols; return;
    case kIdListArea: param_->displayFlags ^= kShowLists; return;
    case kIdLayout: param_->keyLayout = Layout() == kLayoutQwerty ? kLayoutAlphabetical : kLayoutQwerty; return;
    case kIdDate: {
      std::tm today = plat::ClockLocalTime();
      return InsertDate(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
    }
    case kIdReg: return BeginRegister();
    case kIdSort1: return SortRegisteredList(1);
    case kIdSort2: return SortRegisteredList(2);
    case kIdChoose1: return ChooseListEntry(1);
    case kIdChoose2: return ChooseListEntry(2);
    case kIdEnter: case kIdDefault: return Enter();
    case kIdClose:
      if (text_.empty() && req_.mode == EntryMode::kString && req_.text) req_.text[0] = '\0';
      result_ = kBoxClosed;
      return;
    case kIdEsc: return Escape();
    default: return;  // CUT, COPY, 貼 and LOG need the window (clipboard, history dialog)
  }
}

void KeyboardBox::RightClick(bool left_button_held) {
  if (Done()) return;
  if (registering_) return EndRegister(0);
  if (InNumbering()) return LeaveNumbering();
  result_ = left_button_held ? kBoxClosed : kBoxEscape;
}

void KeyboardBox::Escape() {
  if (registering_) return EndRegister(0);
  if (InNumbering()) return LeaveNumbering();
  result_ = kBoxEscape;
}

// ---------------------------------------------------------------- accepting

int KeyboardBox::ModePrompt() const {
  switch (req_.mode) {
    case EntryMode::kString: return kStrPromptString;
    case EntryMode::kInteger: case EntryMode::kReal: return kStrPromptNumber;
    default: return x_stage_ ? kStrPromptCoord : kStrPromptCoordY;
  }
}

std::string KeyboardBox::Prompt() const {
  if (req_.promptText && prompt_ == kStrPromptString) return req_.promptText;
  return QuilletLoadString(prompt_);
}

void KeyboardBox::Enter() {
  if (InNumbering()) return FinishNumbering();
  std::string text(SjisCut(text_, kReadMax));
  if (text.empty()) return;
  std::optional<std::string> newest = GetHistoryEntry(param_, 0);
  if (!newest || *newest != text) {
    int n = AddHistoryEntry(param_, text);
    if (n > 0) param_->historyCount = n;
  }
  switch (req_.mode) {
    case EntryMode::kString:
      accepted_ = text;
      result_ = kBoxAccepted;
      return;
    case EntryMode::kInteger: case EntryMode::kReal: TakeNumber(text); return;
    default: TakeCoordinate(text); return;
  }
}

// After a value was taken: the next one, or the end of the box.
void KeyboardBox::ShowValue() {
  prompt_ = ModePrompt();
  if (!req_.showInitial) return SetText("");
  switch (req_.mode) {
    case EntryMode::kInteger: return SetText(std::to_string(req_.ints[index_]));
    case EntryMode::kReal: return SetText(Fixed(req_.reals[index_], 5));
    case EntryMode::kCoord: case EntryMode::kCoord2:
      return SetText(Millimetres(req_.points[index_].x) + "," + Millimetres(req_.points[index_].y));
    default: return;
  }
}

// Integer and real modes: one number in the limits, an integer truncated
// toward zero.
bool KeyboardBox::TakeNumber(std::string_view text) {
  bool integer = req_.mode == EntryMode::kInteger;
  double lo = integer ? req_.intMin : req_.realMin;
  double hi = integer ? req_.intMax : req_.realMax;
  double v;
  size_t used;
  // A text that holds no number ("-") is refused like a value out of range.
  if (!ReadNumber(text, &v, &used) || !(v >= lo && v <= hi)) {
    OutOfRange();
    return false;
  }
  if (integer) req_.ints[index_] = static_cast<int32_t>(std::trunc(v));
  else req_.reals[index_] = v;
  if (++index_ >= req_.count) result_ = kBoxAccepted;
  else ShowValue();
  return true;
}

bool KeyboardBox::TakeCoordinate(std::string_view text) {
  double first, second = 0;
  size_t used;
  if (!ReadNumber(text, &first, &used)) {
    OutOfRange();
    return false;
  }
  bool two = false;
  if (used < text.size() && text[used] == ',') {
    size_t used2;
    two = ReadNumber(text.substr(used + 1), &second, &used2);
  }
  int32_t y_min = req_.mode == EntryMode::kCoord ? req_.xMin : req_.yMin;
  int32_t y_max = req_.mode == EntryMode::kCoord ? req_.xMax : req_.yMax;
  auto in_range = [](double mm, int32_t lo, int32_t hi, int32_t* out) {
    return ToUnits(mm, out) && *out >= lo && *out <= hi;
  };
  QuilletPoint& p = req_.points[index_];
  int32_t a, b = 0;
  if (x_stage_) {
    if (!in_range(first, req_.xMin, req_.xMax, &a) || (two && !in_range(second, y_min, y_max, &b))) {
      OutOfRange();
      return false;
    }
    p.x = a;
    if (!two) {
      x_stage_ = false;
      prompt_ = kStrPromptCoordY;
      SetText(req_.showInitial ? Millimetres(p.y) : "");
      return true;
    }
    p.y = b;
  } else {
    if (!in_range(first, y_min, y_max, &a)) {
      OutOfRange();
      return false;
    }
    p.y = a;
    x_stage_ = true;
  }
  if (++index_ >= req_.count) {
    param_->memoX = req_.points[req_.count - 1].x;
    param_->memoY = req_.points[req_.count - 1].y;
    result_ = kBoxAccepted;
  } else {
    ShowValue();
  }
  return true;
}

void KeyboardBox::OutOfRange() {
  Beep(plat::MB_ICONHAND);
  Ask(kStrOutOfRange, plat::MB_OK | plat::MB_ICONHAND);
}

// ---------------------------------------------------------------- numbering

void KeyboardBox::FinishNumbering() {
  std::string text(SjisCut(text_, kReadMax));
  if (template_entry_) {
    int stars = CountStars(text);
    if (stars != 1) {
      Ask(stars == 0 ? kStrNoStar : kStrManyStars, plat::MB_OK);
      return;
    }
    std::memset(param_->numberingTemplate, 0, kTemplateBytes);
    std::memcpy(param_->numberingTemplate, text.data(), text.size());
    SetText("");
    template_entry_ = false;
    start_entry_ = true;
    prompt_ = kStrPromptStart;
    return;
  }
  // Start entry: only digits could be typed; an empty text keeps the counter.
  if (!text.empty()) {
    long long v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) v = INT32_MAX;
    if (r.ec != std::errc::invalid_argument)
      param_->numberingCounter = static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  }
  SetText("");
  LeaveNumbering();
}

void KeyboardBox::LeaveNumbering() {
  template_entry_ = start_entry_ = false;
  prompt_ = ModePrompt();
}

// --------------------------------------------------------- registered lists

void KeyboardBox::BeginRegister() {
  if (InNumbering() || !ShowLists() || text_.empty()) return;
  registering_ = true;
  prompt_ = kStrClickList;
}

void KeyboardBox::EndRegister(int list) {
  if (!registering_) return;
  registering_ = false;
  prompt_ = ModePrompt();
  if (list == 1 || list == 2) RegisterString(list, SjisCut(text_, kReadMax));
}

void KeyboardBox::RegisterString(int list, std::string_view sjis) {
  if ((list != 1 && list != 2) || sjis.empty()) return;
  std::vector<std::string>& shown = shown_[list - 1];
  std::string text(sjis);
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].size() < text.size() || plat::SjisCompareNoCaseN(shown[i].c_str(), text.c_str(), text.size()))
      continue;
    Beep(plat::MB_ICONQUESTION);
    int answer = Ask(kStrAlreadyRegistered, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDCANCEL) return;
    if (answer == plat::IDNO) {
      selected_[list - 1] = static_cast<int>(i);
      return;
    }
    break;
  }
  std::vector<std::string> stored = RegisteredEntries(param_, list);
  if (stored.size() == static_cast<size_t>(kListEntries)) {
    // The oldest entry leaves the full list; it leaves the combo too.
    for (size_t i = shown.size(); i-- > 0;)
      if (shown[i] == stored.back()) {
        shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }
  PushRegisteredEntry(param_, list, text);
  shown.insert(shown.begin(), RegisteredEntries(param_, list).front());
  selected_[list - 1] = 0;
}

void KeyboardBox::SortRegisteredList(int list) {
  if (list != 1 && list != 2) return;
  std::vector<std::string>& shown = shown_[list - 1];
  shown = RegisteredEntries(param_, list);
  std::sort(shown.begin(), shown.end());  // byte order, as strcmp
  selected_[list - 1] = -1;
}

void KeyboardBox::SelectListEntry(int list, int index) {
  if (list != 1 && list != 2) return;
  int n = static_cast<int>(shown_[list - 1].size());
  selected_[list - 1] = index >= 0 && index < n ? index : -1;
}

void KeyboardBox::ChooseListEntry(int list) {
  if (list != 1 && list != 2) return;
  int i = selected_[list - 1];
  if (i >= 0 && i < static_cast<int>(shown_[list - 1].size())) InsertFiltered(shown_[list - 1][static_cast<size_t>(i)]);
}

// -------------------------------------------------------------------- other

void KeyboardBox::Beep(unsigned kind) const { plat::MessageBeep(kind); }

int KeyboardBox::Ask(int string_id, unsigned type) const {
  return plat::MessageBox(owner_, QuilletLoadString(string_id), QuilletCaption(kIdBox), type);
}

}  // namespace quillet
