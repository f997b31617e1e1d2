// The Gerber output dialog (131) without its window: the shown setting of the
// record and the moves between settings, the check before a move or a run,
// the run through the record's writer after the confirmation (133), the file
// name boxes and the parameter and level files. The three pages' models hang
// off it and read the shown setting through it on every access (the setting
// block may move when it grows).
#pragma once
#include <functional>
#include <string>

#include "dialogs/options/gb_out_param.h"
#include "dialogs/options/gbout_basic.h"
#include "dialogs/options/gbout_codes.h"
#include "dialogs/options/gbout_levels.h"
#include "platform/msgbox.h"

namespace zev {

inline constexpr int kGbOutDialogId = 131;

// Controls of dialog 131.
enum GbOutControlId : int {
  kGbRun = 1,
  kGbCancel = 2,
  kGbFileBrowse = 1027,
  kGbLevelBrowse = 1028,
  kGbLevelLoad = 1029,
  kGbLevelSave = 1030,
  kGbParamBrowse = 1032,
  kGbParamLoad = 1033,
  kGbParamSave = 1034,
  kGbSummaryBrowse = 1035,
  kGbNext = 1048,
  kGbPrev = 1049,
  kGbEnglish = 1081,
  kGbFileName = 1104,
  kGbLevelFile = 1105,
  kGbParamFile = 1107,
  kGbSummaryFile = 1108,
  kGbStatus = 1158,
  kGbTabs = 1241,
  // Disabled controls without a function: the option-file row and the
  // base-size button.
  kGbOptionBrowse = 1031,
  kGbBaseSizes = 1050,
  kGbOptionFile = 1106,
};
// The disabled check boxes without a function.
inline constexpr int kGbInertBoxes[4] = {1060, 1061, 1062, 1063};

class GbOutModel {
 public:
  explicit GbOutModel(GbOutParam* p);

  GbOutParam* Record() const { return p_; }
  int Index() const { return index_; }
  int Count() const { return p_->setCapacity; }
  // The shown setting and its file row, looked up anew on every call.
  GbOutSet& Shown() const { return p_->sets->sets[index_]; }
  GbOutFile& Row() const { return p_->files[index_]; }

  GbBasicModel& Basic() { return basic_; }
  GbLevelsModel& Levels() { return levels_; }
  GbCodesModel& Codes() { return codes_; }

  // The start: the silent load of "gbout.gbp" beside the parameter file.
  void Start();

  // " %d／%d": the shown setting's number and the setting count (UTF-8).
  std::string Status() const;
  bool PrevEnabled() const { return index_ > 0; }
  bool NextEnabled() const { return index_ < kLastIndex; }
  bool ParamLoadEnabled() const { return paramLoadEnabled_; }
  bool LevelLoadEnabled() const { return levelLoadEnabled_; }
  // Which name boxes show their files (the parameter-name display 0 or 2).
  bool ShowsFileNames() const { return p_->paraDisp == 0 || p_->paraDisp == 2; }

  // The English summary of the first entry.
  bool English() const { return p_->sets->sets[0].englishSummary == 1; }
  void SetEnglish(bool on) { p_->sets->sets[0].englishSummary = on ? 1 : 0; }

  // The check of the shown setting; shows 2106 with what is missing.
  bool Check() const;
  // "▼ 次の設定": false when the check failed or no setting could be added.
  bool Next();
  // "▲ 前の設定".
  void Prev();
  // "GB作成": the check, the automatic D-code of the shown setting into
  // every entry, the confirmation, and on its 1 the writer with (owner,
  // record). False when the check failed or the confirmation went back.
  bool Output(const std::function<int()>& confirm, plat::Hwnd owner);
  // Told true before the writer runs and false after it (the wait cursor).
  std::function<void(bool busy)> onBusy;

  // The name boxes (1104, 1108, 1107, 1105), Shift-JIS.
  std::string Name(int box) const;
  void SetName(int box, const std::string& sjis);
  // A box's keyboard box (260 characters, shown for editing): true when it
  // took a new text.
  bool EnterName(int box, plat::Hwnd owner);
  // A file chosen with a box's "..." button (stored path): also enables that
  // file's "読込".
  void ChooseFile(int box, const std::string& storedPath);

  // "読込" and "登録" of the two files: true when the shown setting changed
  // (the window shows it again).
  bool LoadParam();
  void SaveParam();
  bool LoadLevel();
  void SaveLevel();

 private:
  static constexpr int kLastIndex = 98;
  void Moved();

  GbOutParam* p_;
  int index_ = 0;
  bool paramLoadEnabled_ = true;
  bool levelLoadEnabled_ = true;
  GbBasicModel basic_;
  GbLevelsModel levels_;
  GbCodesModel codes_;
};

}  // namespace zev
