// The keyboard box's behaviour, without any window: modes, limits, the edit
// line, keys, history, registered lists and numbering. The Qt dialog shows one
// of these and forwards every key and click to it; tests and the headless test
// hook drive it directly.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keyin/quillet.h"
#include "keyin/quillet_param.h"
#include "platform/msgbox.h"

namespace quillet {

enum class EntryMode : int { kString = 0, kInteger = 1, kReal = 2, kCoord = 3, kCoord2 = 4 };

// What an entry function asks of one box. Only the pointer and limits of the
// mode are read; the values are written only when accepted.
struct BoxRequest {
  EntryMode mode = EntryMode::kString;
  int count = 1;         // values wanted (1 for strings)
  bool showInitial = false;
  int checkMode = 0;     // handed to the character check
  // What a string box asks for (UTF-8), shown instead of the general prompt;
  // null: the general prompt.
  const char* promptText = nullptr;
  // string
  char* text = nullptr;  // caller's buffer of maxLen + 1 bytes
  int maxLen = 0;
  // integer
  int32_t* ints = nullptr;
  int32_t intMin = 0;
  int32_t intMax = 0;
  // real
  double* reals = nullptr;
  double realMin = 0;
  double realMax = 0;
  // coordinates (mode 3 uses the X range for both axes)
  QuilletPoint* points = nullptr;
  int32_t xMin = 0;
  int32_t xMax = 0;
  int32_t yMin = 0;
  int32_t yMax = 0;
};

// Requests of the entry functions (numeric modes check with mode 1).
BoxRequest StringRequest(char* text, int max_len, bool show_initial, int check_mode);
BoxRequest IntegerRequest(int32_t* values, int32_t min, int32_t max, int count, bool show_initial);
BoxRequest RealRequest(double* values, double min, double max, int count, bool show_initial);
// mode kCoord reads only the X range (for both axes).
BoxRequest CoordRequest(EntryMode mode, QuilletPoint* points, int32_t min_x, int32_t max_x, int32_t min_y,
                        int32_t max_y, int count, bool show_initial);

// Results of a box.
inline constexpr int kBoxRunning = -1;
inline constexpr int kBoxEscape = 0;
inline constexpr int kBoxAccepted = 1;
inline constexpr int kBoxClosed = 2;

class KeyboardBox {
 public:
  // Opens the box: flags, allowed characters, initial content and prompt.
  // param must stay valid while the box lives; check may be null (everything
  // passes the check then).
  KeyboardBox(QuilletParam* param, QuilletCharCheck check, const BoxRequest& request);

  // The window message boxes are owned by (null: headless).
  void SetOwner(plat::Hwnd owner) { owner_ = owner; }

  // --- the edit line: CP932 bytes; positions are byte offsets on character
  // boundaries. The selection runs from the anchor to the caret.
  const std::string& Text() const { return text_; }
  size_t Caret() const { return caret_; }
  size_t Anchor() const { return anchor_; }
  size_t SelStart() const { return std::min(anchor_, caret_); }
  size_t SelEnd() const { return std::max(anchor_, caret_); }
  void SetSelection(size_t anchor, size_t caret);
  size_t EditLimit() const { return limit_; }

  // A character typed on the real keyboard (WM_CHAR): a byte, or lead * 256 +
  // trail for a double-byte character; 0x08 is backspace. Goes through the
  // character check and the mode's filter.
  void TypeChar(int code);
  // Each character of a UTF-8 text typed in turn (an input-method commit, or a
  // script); a character CP932 cannot hold beeps and is dropped.
  void TypeText(std::string_view utf8);
  // Delete key of the real keyboard: as "DEL".
  void DeleteForward();
  // Left click in the edit; true when the box used it (empty edit: the newest
  // history string is inserted), false when the edit should place the caret.
  bool ClickEdit();

  // A key of the box by its control id (letters, digits, symbols, DEL/BS/AC,
  // cp, 全, X, Y, NUM, *UP, 記, 登, 配, 日, REG, Enter, 閉, ESC, 1 and the
  // dialog's cancel as kIdEsc). Disabled keys do nothing.
  void PressKey(int id);
  // A right click on the box.
  void RightClick(bool left_button_held);

  // Clipboard text (CP932; the dialog reads the clipboard) through the
  // insertion filter, at most 256 bytes.
  void Paste(std::string_view sjis);
  // Today's date (year, month, day) through the insertion filter.
  void InsertDate(int year, int month, int day);
  // The selected text; Cut also clears it.
  std::string Copy() const;
  std::string Cut();
  // Inserts the n-th history string (the choice of the history dialog).
  void ChooseHistory(int n);

  // --- registered lists. "REG" starts the choice of a list (Registering());
  // EndRegister ends it with list 1, 2 or 0 for none.
  bool Registering() const { return registering_; }
  void EndRegister(int list);
  // Registers text in list 1 or 2, asking first when an entry begins with it.
  void RegisterString(int list, std::string_view sjis);
  // "ｿｰﾄ": the list shown in byte order (the stored order stays).
  void SortRegisteredList(int list);
  // "選択": the list's current entry inserted through the insertion filter.
  void ChooseListEntry(int list);
  void SelectListEntry(int list, int index);
  const std::vector<std::string>& ListShown(int list) const { return shown_[list == 2 ? 1 : 0]; }
  int ListSelection(int list) const { return selected_[list == 2 ? 1 : 0]; }

  // --- state for the window.
  int Result() const { return result_; }
  bool Done() const { return result_ != kBoxRunning; }
  int PromptId() const { return prompt_; }
  std::string Prompt() const;  // UTF-8
  bool KeyEnabled(int id) const;
  std::string KeyCaption(int id) const;  // UTF-8
  bool UpperCase() const { return upper_; }
  bool FullWidth() const { return full_width_; }
  bool TemplateEntry() const { return template_entry_; }
  bool StartEntry() const { return start_entry_; }
  bool XStage() const { return x_stage_; }
  int Index() const { return index_; }
  bool ShowLists() const { return (param_->displayFlags & kShowLists) != 0; }
  bool ShowSymbols() const { return (param_->displayFlags & kShowSymbols) != 0; }
  int Layout() const { return param_->keyLayout == kLayoutQwerty ? kLayoutQwerty : kLayoutAlphabetical; }
  EntryMode Mode() const { return req_.mode; }
  QuilletParam* Param() const { return param_; }
  // String mode: the accepted text (CP932).
  const std::string& AcceptedText() const { return accepted_; }

 private:
  bool Numeric() const { return req_.mode != EntryMode::kString; }
  bool InNumbering() const { return template_entry_ || start_entry_; }
  bool CheckChar(int code) const;
  bool FilterPasses(int code) const;
  void ReplaceSelection(std::string_view bytes);
  void InsertKeyChar(std::string bytes, bool refused_in_start_entry);
  void InsertFiltered(std::string_view sjis);
  void InsertMemo(int32_t memo);
  void SetText(std::string_view sjis);
  void DeleteSelectionOrChar(bool forward);
  void Enter();
  void FinishNumbering();
  void LeaveNumbering();
  void Escape();
  void BeginRegister();
  bool TakeNumber(std::string_view text);
  bool TakeCoordinate(std::string_view text);
  void ShowValue();
  void OutOfRange();
  int ModePrompt() const;
  void Beep(unsigned kind) const;
  int Ask(int string_id, unsigned type) const;

  QuilletParam* param_;
  QuilletCharCheck check_;
  BoxRequest req_;
  plat::Hwnd owner_ = nullptr;

  std::string text_;
  size_t caret_ = 0, anchor_ = 0;
  size_t limit_ = 256;

  bool upper_ = true, full_width_ = false;
  bool template_entry_ = false, start_entry_ = false;
  bool x_stage_ = false;
  bool allow_comma_ = false, allow_minus_ = false, allow_period_ = false;
  bool registering_ = false;
  int index_ = 0;
  int prompt_ = 1;
  int result_ = kBoxRunning;
  std::string accepted_;

  std::vector<std::string> shown_[2];  // the combos' contents
  int selected_[2] = {-1, -1};
};

}  // namespace quillet
