// The basic page (129) of the Gerber output dialog without its window: the
// format of the shown setting, what each control shows and whether it is
// enabled. Radios and check boxes store at once; the edit boxes take their
// values through the keyboard boxes.
#pragma once
#include <map>
#include <string>

#include "platform/msgbox.h"

namespace zev {

class GbOutModel;

inline constexpr int kGbBasicPageId = 129;

enum GbBasicControlId : int {
  kGbScaleOne = 1080,
  kGbVarLen = 1078,
  kGbRepeatOff = 1079,
  kGbOffsetOff = 1075,
  kGbIntDigits = 1090,
  kGbDecDigits = 1091,
  kGbAutoNumber = 1094,
  kGbSortWidth = 1095,
  kGbOffsetX = 1117,
  kGbOffsetY = 1118,
  kGbFillD = 1122,
  kGbRecLen = 1123,
  kGbPitchX = 1124,
  kGbPitchY = 1125,
  kGbCountX = 1126,
  kGbCountY = 1127,
  kGbScale = 1129,
  kGbRepeatLabel = 1160,
  kGbUnitLabelFirst = 1166,  // to 1169
  kGbAutoOff = 1178,
  kGbAutoFree = 1179,
  kGbAutoFrom = 1180,
  kGbSortX = 1181,
  kGbSortY = 1182,
  kGbEbcdic = 1183,
  kGbAscii = 1184,
  kGbViaCheckOff = 1191,
  kGbViaCheckOn = 1192,
  kGbMirrorOff = 1207,  // to 1209
  kGbAbsolute = 1210,
  kGbRelative = 1211,
  kGbParityOff = 1212,  // to 1214
  kGbFillOff = 1215,
  kGbFillOn = 1216,
  kGbRot0 = 1217,  // to 1220
  kGbMm = 1232,
  kGbInch = 1233,
  kGbXyOff = 1234,
  kGbXyOn = 1235,
  kGbZeroOff = 1236,  // to 1239
  kGbRs274d = 1765,
  kGbRs274x = 1766,
};

class GbBasicModel {
 public:
  explicit GbBasicModel(GbOutModel& host) : host_(host) {}

  // Shows the shown setting.
  void Show();

  bool Checked(int id) const;
  // A radio clicked (on) or a check box set to 'on'.
  void Click(int id, bool on = true);
  int ComboIndex(int id) const;
  void SelectCombo(int id, int index);
  // The text of an edit box or label (UTF-8).
  std::string Text(int id) const;
  bool Enabled(int id) const;
  // An edit box's keyboard box: true when it took a value.
  bool Enter(int id, plat::Hwnd owner);

  // What the host's check needs: "ON" of the fill outline with an empty
  // D= box, "指定番号以降" with an empty number.
  bool FillWithoutCode() const { return fillOn_ && Text(kGbFillD).empty(); }
  bool AutoWithoutNumber() const { return autoMode_ == 2 && Text(kGbAutoNumber).empty(); }

 private:
  std::string Length(int32_t v) const;
  int32_t FromBox(int id) const;
  double OffsetLimit() const;
  void ShowLengths();
  void RepeatLabel();
  void SetAllAuto(int16_t v);

  GbOutModel& host_;
  std::map<int, std::string> texts_;
  bool varLen_ = false, scaleOne_ = true, offsetOff_ = true, fillOn_ = false, repeatOff_ = true;
  int autoMode_ = 0;
};

}  // namespace zev
