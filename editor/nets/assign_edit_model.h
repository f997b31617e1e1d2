// The assign edit's working state and rules, without windows: the split of an
// assign into prefix and number, the prefix list of the edit dialog with its
// four modes and cell edits, the new name of a part, the provisional mark and
// its removal (modes 1 and 4), the name-specified update (mode 2, the update
// list) and the count-up list (mode 3). Names are CP932 as the parts carry them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "platform/window_class.h"

enum AssignEditMode : int {
  kAssignModeMark = 1,     // 変更（仮文字付加）
  kAssignModeNamed = 2,    // 更新（アサイン名指定）
  kAssignModeCountUp = 3,  // 更新（カウントアップ）
  kAssignModeUnmark = 4,   // 削除（仮文字）
};

// Name limits: an assign with the mark, a name built from a new prefix and a
// number, a typed new prefix (shorter than kAssignNewNameMax), the mark.
inline constexpr size_t kAssignMarkedMax = 17, kAssignNewNameMax = 16, kAssignProvisionalMax = 3;
inline constexpr int32_t kAssignCounterMax = 99999999;

struct AssignPrefixEntry {
  std::string prefix, newPrefix, number;
  bool on = false;
};
struct AssignUpdateEntry {
  std::string oldName, newName;
  bool on = true;
};
struct AssignCountUpEntry {
  std::string prefix, newPrefix;
  int32_t counter = 1;
};

struct AssignEditSettings {
  std::string logName;  // stored form
  int append = 1;
  std::string provisional = "#";
  int mode = kAssignModeMark;
  std::vector<AssignPrefixEntry> prefixes;
  int clickedColumn = 3;
  std::vector<AssignUpdateEntry> updates;
  std::vector<AssignCountUpEntry> countUp;
};

// The prefix of an assign (see DDM_ChangeAssGetAlph) and its number part: of
// a name not beginning with a digit all its digits in order; of one that does,
// its last character (trailing blanks cut) when that is the mark's first one.
std::string AssignPrefixOf(const std::string& name, const std::string& provisional);
std::string AssignNumberPart(const std::string& name, const std::string& provisional);
std::string AssignTrimmed(const std::string& name);
bool AssignSameName(const std::string& a, const std::string& b);  // letter case aside

// Every live part in database order: its part page and its assign as carried.
void AssignEdit_ForEachPart(DDMContext* ctx, const std::function<void(DataPH* page, const std::string& assign)>& fn);
// The number of parts whose assign (trailing blanks cut) is the name, letter case aside.
int AssignNameCount(DDMContext* ctx, const std::string& name);

// Switches the mode and rebuilds the prefix list (entries in the order their
// prefix first appears, compared exactly); whether any entry exists.
bool AssignEdit_SetMode(AssignEditSettings* s, DDMContext* ctx, int mode);
bool AssignPrefixListFill(AssignEditSettings* s, DDMContext* ctx);
// Which cells the mode lets the user change: new prefix, number, switch.
bool AssignEdit_NewPrefixEditable(int mode);
bool AssignEdit_NumberEditable(int mode);
bool AssignEdit_LogEnabled(int mode);
// The column of the list under x (0 prefix, 1 new prefix, 2 number, 3 switch)
// in average character widths 15/15/9/5; -1 beyond the last.
int AssignEdit_ColumnAt(int x, int charWidth);
// A click on a cell (keyboard boxes owned by 'owner'): the new prefix and
// the number by keyboard where the mode allows, the switch toggled.
void AssignEdit_ClickCell(AssignEditSettings* s, plat::Hwnd owner, int line, int column);
// The provisional mark typed (at most 3 characters); false when kept.
bool AssignEdit_AskProvisional(AssignEditSettings* s, plat::Hwnd owner);
bool AssignEdit_AskLogName(AssignEditSettings* s, plat::Hwnd owner);

// The part's new name under the list (see the dialog's rules); false when its
// prefix has no entry or the name would be too long.
bool AssignEditNewName(const AssignEditSettings& s, const std::string& oldName, std::string* newName);

// "実行" in mode 1 or 4: checks, asks, renames; the number of parts changed,
// or -1 when it stopped before changing anything.
int AssignEdit_RunMarks(AssignEditSettings* s, DDMContext* ctx, plat::Hwnd owner);
// Dialog 245: the update list (changing parts, sorted by old name), a line's
// switch toggled, and "続行": 1 when the renames ran (and were logged).
void AssignUpdateDlgInit(AssignEditSettings* s, DDMContext* ctx);
void AssignUpdate_Toggle(AssignEditSettings* s, int line);
std::string AssignUpdate_Line(const AssignUpdateEntry& e);  // "%-16s %-16s %4s"
int AssignUpdate_Continue(AssignEditSettings* s, DDMContext* ctx, plat::Hwnd owner);
// "実行" in mode 3: the count-up list from the lines switched on with a new
// prefix; true when it holds an entry (else the reason was shown).
bool AssignEdit_BuildCountUp(AssignEditSettings* s, plat::Hwnd owner);
// The count-up entry's next name (new prefix and counter).
std::string AssignCountUp_Next(const AssignCountUpEntry& e);
