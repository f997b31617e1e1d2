// The Gerber input dialog (167) without its window: the folder's file list
// with the registered files (each with its read level and its own settings
// in the record's block, in list order), the working setting the controls
// show and edit, the name boxes, the .gip file and the run through the
// record's reader. Every edit goes into the record at once; Cancel undoes
// nothing.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "dialogs/options/gb_in_param.h"
#include "platform/msgbox.h"

namespace zev {

inline constexpr int kGbInDialogId = 167;
inline constexpr int kGbInHintDialogId = 319;

enum GbInControlId : int {
  kGbInRun = 1,
  kGbInCancel = 2,
  kGbInClear = 1011,
  kGbInRegister = 1012,
  kGbInEobStar = 1068,
  kGbInEobCr = 1069,
  kGbInEobDollar = 1070,
  kGbInEobLf = 1071,
  kGbInEobOther = 1072,
  kGbInOffsetOff = 1075,
  kGbInScaleOne = 1080,
  kGbInIntDigits = 1090,
  kGbInDecDigits = 1091,
  kGbInLevelCombo = 1092,
  kGbInOffsetX = 1117,
  kGbInOffsetY = 1118,
  kGbInScale = 1129,
  kGbInCodeApertureText = 1137,
  kGbInCodeLineCloseText = 1138,
  kGbInCodeFlashText = 1141,
  kGbInCodeLineOpenText = 1157,
  kGbInEbcdic = 1183,
  kGbInAscii = 1184,
  kGbInMirrorOff = 1207,  // 1207-1209
  kGbInAbsolute = 1210,   // 1210, 1211
  kGbInLineG01 = 1212,    // 1212-1214
  kGbInRot0 = 1217,       // 1217-1220
  kGbInMm = 1232,         // 1232, 1233
  kGbInZeroOff = 1236,    // 1236-1238
  kGbInParamLoad = 1513,
  kGbInParamSave = 1514,
  kGbInViaOff = 1565,  // 1565, 1566
  kGbInEobOtherText = 1567,
  kGbInParamFile = 1568,
  kGbInSummaryFile = 1569,
  kGbInParamBrowse = 1570,
  kGbInSummaryBrowse = 1571,
  kGbInLineText = 1572,
  kGbInFileList = 1600,
  kGbInFolder = 1601,
  kGbInFolderBrowse = 1602,
  kGbInFilter = 1603,
  kGbInCodeApertureOff = 1630,  // 1630-1633: the hidden code groups' "OFF" boxes
  kGbInUnitLabelX = 1634,
  kGbInUnitLabelY = 1635,
  kGbInStatus = 1636,
  kGbInHint = 1739,
};

// The hidden code groups (aperture change, flash, line open, line close):
// their "OFF" box, display and the string of the setting they compose.
struct GbInCodeGroup {
  int off, display;
  char (GbInSet::*field)[64];
};
const std::vector<GbInCodeGroup>& GbInCodeGroups();

// The buttons and edit boxes of those groups, hidden and disabled in the
// dialog: a word appends its caption, "補間" the linear interpolation code,
// "EOB" the end-of-block word, "▲" the group's edit box.
enum class GbInCodeKind { Word, Interpolation, Eob, Up, Edit };
struct GbInCodeButton {
  int id;
  int group;  // index into GbInCodeGroups()
  GbInCodeKind kind;
  const char* caption;  // UTF-8
};
const std::vector<GbInCodeButton>& GbInCodeButtons();
// The button or edit box of that id, or null.
const GbInCodeButton* GbInCodeButtonOf(int id);

// One item of the file list: the file's name and, once registered, the text
// of the level combo item chosen at its registration (both Shift-JIS).
struct GbInItem {
  std::string name;
  std::string level;
  bool registered = false;
  // The list text: the name, a tab and the level text when registered.
  std::string Text() const { return registered ? name + "\t" + level : name; }
};

class GbInModel {
 public:
  explicit GbInModel(GbInParam* p);

  GbInParam* Record() const { return p_; }
  // The start: counts cleared, the working setting from the block's first
  // entry, the list and the level combo filled, "gbin.gip" beside the
  // parameter file read silently, the setting shown.
  void Start();

  // ---- The file list and the registration --------------------------------
  const std::vector<GbInItem>& Items() const { return items_; }
  int Selected() const { return selected_; }
  // Selection change of the list (-1: none).
  void Select(int index);
  // Refills the list from the folder and the filter (all items unregistered).
  void FillList();
  // The level combo's items (Shift-JIS) and its chosen index.
  std::vector<std::string> LevelItems() const;
  int LevelIndex() const { return levelIndex_; }
  void SetLevelIndex(int index);

  // "設定登録" and "クリア".
  void Register();
  void Unregister();
  // The selected registered file's position in the block, -1 for none.
  int Position() const { return position_; }
  int RegisteredCount() const;

  // The hidden label: "cur=%d max=%d sel=%d".
  const std::string& Status() const { return status_; }

  // ---- The working setting -----------------------------------------------
  const GbInSet& Working() const { return working_; }
  // Radio buttons and check boxes.
  bool Checked(int id) const;
  void Click(int id, bool checked);
  // Combos 1090 and 1091: their index (-1 for a value no item has).
  int ComboIndex(int id) const;
  void SelectCombo(int id, int index);
  // Texts of edit boxes, unit labels, hidden displays and the hidden label
  // (UTF-8; the folder and file boxes in native form).
  std::string Text(int id) const;
  bool Enabled(int id) const;
  // A box's keyboard box: true when it took a value. Folder and file paths
  // are typed in native form and stored in Windows form.
  bool Enter(int id, plat::Hwnd owner);
  // A button of a hidden code group pressed: nothing while the group's "OFF"
  // box is ticked, or for "補間" while the interpolation code is "無し".
  void PressCode(int id);
  // A hidden code group's edit box: up to 3 characters from the keyboard
  // box, 'X', 'Y' and 'D' refused with text 2107; true when it took a text.
  bool EnterCodeEdit(int id, plat::Hwnd owner);
  // Shows the working setting in every control; then the selected
  // registered file's entry takes it.
  void Show();

  // ---- Files and the run ------------------------------------------------------
  std::string Name(int box) const;  // 1601, 1603, 1568, 1569 (Shift-JIS)
  void SetName(int box, const std::string& sjis);
  // The folder picker's answer for "...": the folder box and the list.
  void PickFolder();
  void LoadParam();
  void SaveParam() const;
  // "実　　行": the reader with (owner, record); the dialog stays open.
  void Run(plat::Hwnd owner);

 private:
  char* NameField(int box) const;
  int RegisteredAbove(int index) const;
  void Recount();
  void Changed();
  void UpdateStatus();
  std::string Offset(int32_t v) const;
  int32_t FromBox(int id) const;
  GbInSet& Entry(int k) const { return p_->sets->sets[k]; }

  GbInParam* p_;
  GbInSet working_{};
  std::vector<GbInItem> items_;
  int selected_ = -1;
  int position_ = -1;
  int levelIndex_ = 0;
  bool registerEnabled_ = true;
  bool scaleOne_ = true;
  bool offsetOff_ = true;
  std::map<int, std::string> texts_;  // boxes that keep what they show
  std::string status_;
};

// The folder picker behind "...": 1 with the chosen folder in 'folder'
// (stored form, ending in a backslash).
int GbInSelectFolder(char* folder, size_t size);

}  // namespace zev
