// The figure line dialog's lines and field editors, without windows: one
// figure line or arc (information or change), or a signal line's work record
// (change only: its line number). Every editor asks through the keyboard
// value boxes, checks the value against the minimum line length and the work
// area and redraws the record wipe-change-draw. The change command holds a
// figure line in its edit batch while the dialog is up; the batch tells the
// other members of the change when the command commits it.
#pragma once
#include <string>
#include <vector>

#include "editor/info/elem_frame.h"
#include "editor/common/element_dialogs.h"

class EditBatch;
struct DDMContext;

// The logical level change dialog: the chosen level, 0 or less when none.
using ElemAskLevel = int (*)(plat::Hwnd owner, int currentLevel);

// A design context on the work file for one look-up or edit (null without one).
struct ElemDesign {
  ElemDesign();
  ~ElemDesign();
  ElemDesign(const ElemDesign&) = delete;
  ElemDesign& operator=(const ElemDesign&) = delete;
  DDMContext* ctx;
};
// "%3d  %-16s" of a level and its name (padded by Shift-JIS bytes).
std::string ElemLevelText(int16_t level);
// The level's physical layer.
int16_t ElemLayerOf(int16_t level);

inline constexpr const char* kFigLineCentreCaption = "円中心XY";
inline constexpr const char* kFigLineZeroWidth = "ライン幅が０です";
inline constexpr const char* kFigLineZeroWidthCaption = "確 認";
// Arcs must keep their bounding box within this many design units of the
// origin on both axes.
inline constexpr int32_t kFigLineWorkArea = 150000000;

class FigLineDlgModel : public ElemDlgModel {
 public:
  // pair->page null: a signal line's work record, its level in the work word.
  // The pair is the caller's: a level move writes the new page and record
  // back. batch: the edit holding a figure line (change mode), which a level
  // move hands the deleted line and the new one to; without it a level move
  // is refused.
  FigLineDlgModel(ElemPair* pair, bool change, ElemAskLevel askLevel, EditBatch* batch = nullptr);

  std::string Caption() const override;
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override;
  bool Guard(plat::Hwnd owner) override;
  bool Edit(int line, plat::Hwnd owner) override;

  // "円中心XY" is usable (arcs only in change mode; always in information mode,
  // where it does nothing).
  bool CentreEnabled() const;
  // The arc centre against the grid origin as "x.xxxx,y.yyyy".
  std::string CentreText() const;
  // The change mode's "円中心XY": the notice, then the text on the clipboard.
  void CopyCentre(plat::Hwnd owner) const;

 private:
  bool IsSignal() const { return pair_->page == nullptr; }
  bool IsLine() const;
  int16_t Level() const;
  bool EditLineNo(plat::Hwnd owner);
  bool EditSignalLineNo(plat::Hwnd owner);
  bool EditLevel(plat::Hwnd owner);
  bool EditEnd(int line, plat::Hwnd owner);
  bool EditCentre(bool xAxis, plat::Hwnd owner);
  bool EditAngle(bool start, plat::Hwnd owner);
  bool EditRadius(plat::Hwnd owner);

  ElemPair* pair_;
  bool change_;
  ElemAskLevel askLevel_;
  EditBatch* batch_;
};
