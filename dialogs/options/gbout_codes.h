// The code page (130) of the Gerber output dialog without its window: the
// end-of-block switches, the arc interpolation and the six code strings of
// the shown setting. A code string is composed from pieces, each appended
// while the string stays shorter than 30 bytes; a group's "OFF" box empties
// it.
#pragma once
#include <string>
#include <vector>

#include "dialogs/options/gb_out_param.h"
#include "platform/msgbox.h"

namespace zev {

class GbOutModel;

inline constexpr int kGbCodesPageId = 130;

enum GbCodesControlId : int {
  kGbEobStar = 1068,
  kGbEobCr = 1069,
  kGbEobDollar = 1070,
  kGbEobLf = 1071,
  kGbEobOther = 1072,
  kGbEobOtherText = 1101,
  kGbApertureD = 1000,
  kGbApertureCombo = 1088,
  kGbCoordButton = 1016,
  kGbUnitButton = 1015,
  kGbArcG02 = 1175,
  kGbArcG03 = 1176,
  kGbArcOff = 1177,
};

struct GbCodePiece {
  int id;
  const char* text;  // the caption it appends (1016, 1015 and 1000: see Caption)
};
struct GbCodeGroup {
  int off, display, eob, up, edit;
  std::vector<GbCodePiece> pieces;
  const char* refused;      // letters the edit box refuses
  const char* refusedText;  // %1 of 2107
  char (GbOutSet::*field)[64];  // the code string
};
// The six groups in the page's order.
const std::vector<GbCodeGroup>& GbCodeGroups();

class GbCodesModel {
 public:
  explicit GbCodesModel(GbOutModel& host) : host_(host) {}

  void Show();

  // Group of a control (its OFF box, display, buttons or edit box), or -1.
  static int GroupOf(int id);
  std::string Code(int group) const;
  bool Off(int group) const { return off_[group]; }
  void SetOff(int group, bool on);
  std::string EditText(int group) const { return edit_[group]; }
  // The caption of a button (1016 and 1015 follow the basic page's radios).
  std::string Caption(int id) const;
  // A piece, "EOB", "▲" or "D" button of a group pressed.
  void Press(int id);
  // An edit box's keyboard box (a group's or 1101): true when it took a text.
  bool EnterEdit(int id, plat::Hwnd owner);

  bool Checked(int id) const;
  void Click(int id, bool on = true);
  bool Enabled(int id) const;
  int ApertureIndex() const { return apertureIndex_; }
  void SetApertureIndex(int i) { apertureIndex_ = i; }
  std::string OtherEob() const;

  // From the basic page's radios.
  void SetCoordMode(int relative) { coordLabel_ = relative ? "G91" : "G90"; }
  void SetUnit(int inch) { unitLabel_ = inch ? "G70" : "G71"; }

 private:
  char* Field(int group) const;
  void Append(int group, const std::string& piece);
  std::string Eob() const;

  GbOutModel& host_;
  bool off_[6] = {};
  std::string edit_[6];
  int apertureIndex_ = 0;
  std::string coordLabel_ = "G91";
  std::string unitLabel_ = "G71";
};

}  // namespace zev
