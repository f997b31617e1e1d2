// The part dialogs' lines and field editors, without windows: information
// (twelve lines) and change (fourteen: name, assign, position, angle, mirror,
// lock and side editable), with the guards of locked parts and of parts whose
// pins carry signal data, and the assign-log state kept for the whole run.
// The change command holds the part in its edit batch while the dialog is
// up: each change made is told through the batch's part kind, and the
// command's commit lets the part go and repaints where it stood.
#pragma once
#include <string>
#include <vector>

#include "editor/info/elem_frame.h"
#include "editor/parts/placed_parts_list.h"

class EditBatch;
struct DataPH;
struct ElemPickEntry;
struct SymbolRec;

// The lock flag kPartLocked of the part record's head word is that of the placed-parts list.
inline constexpr const char* kPartLockedText = "部品はロックされています";
inline constexpr const char* kPartPinSignalText =
    "変更する部品のピンの中に信号線属性があります。\n                変更ができません。";
inline constexpr const char* kPartPinSignalCaption = "編集・変更・部品";
inline constexpr const char* kPartAssignUsed = "アサインが重複します。";
inline constexpr const char* kPartAssignUsedCaption = "エラー";

// The assign log's settings for the run of the editor.
struct PartAssignLog {
  std::string name;     // stored form; empty until the first change dialog
  bool append = true;   // "追加"
  std::string atOpen;   // the part's assign when the change dialog opened
};
PartAssignLog& PartDlg_AssignLog();

class PartDlgModel : public ElemDlgModel {
 public:
  // batch: the edit holding the entry's part (change mode); without it the
  // change dialog refuses every change.
  PartDlgModel(ElemPickEntry* entry, bool change, EditBatch* batch = nullptr);

  std::string Caption() const override;
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override;
  bool Edit(int line, plat::Hwnd owner) override;

  SymbolRec* Rec() const;

  // Change dialog: proposes the log name from the design path when none was
  // chosen yet and keeps the part's assign as it is now.
  void OpenLog();
  // Closing: true when "追加" is on and the assign differs from the one at
  // opening, blanks not counted.
  bool AssignChanged() const;
  // Closing: appends the log entry when AssignChanged().
  void WriteLog(plat::Hwnd owner) const;

 private:
  bool EditName(plat::Hwnd owner);
  bool EditAssign(plat::Hwnd owner);
  bool EditCoord(bool xAxis, plat::Hwnd owner);
  bool EditAngle(plat::Hwnd owner);
  bool Place(int32_t x, int32_t y, uint32_t word);
  // A change made: told through the batch.
  void Tell() const;

  ElemPickEntry* entry_;
  bool change_;
  EditBatch* batch_;
};
