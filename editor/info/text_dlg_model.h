// The text dialog's lines and field editors, without windows: one text of the
// board in ten lines; in change mode its text-line number, height, position,
// mirror, angle, level and string, each redrawn wipe-change-draw with the
// corners recomputed where they depend on the change. The change command
// holds the text in its edit batch while the dialog is up; the batch tells
// the other members of the change when the command commits it.
#pragma once
#include <string>
#include <vector>

#include "editor/figure/by_flag_walk.h"
#include "editor/info/figline_dlg_model.h"

class EditBatch;
struct DataPH;
struct TextRec;

inline constexpr uint32_t kTextReportCode = 0x34020;

class TextDlgModel : public ElemDlgModel {
 public:
  // entry: the calling command's found text; a level move writes the new one
  // back. batch: the edit holding the text (change mode), which a level move
  // hands the deleted text and the new one to; without it a level move is
  // refused.
  TextDlgModel(by_flag::Found* entry, bool change, ElemAskLevel askLevel, EditBatch* batch = nullptr);

  std::string Caption() const override;
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override;
  bool Guard(plat::Hwnd owner) override;
  bool Edit(int line, plat::Hwnd owner) override;

  TextRec* Rec() const;
  DataPH* Page() const;

 private:
  int16_t Level() const;
  bool EditLineNo(plat::Hwnd owner);
  bool EditHeight(plat::Hwnd owner);
  bool EditCoord(bool xAxis, plat::Hwnd owner);
  bool EditAngle(plat::Hwnd owner);
  bool EditLevel(plat::Hwnd owner);
  bool EditString(plat::Hwnd owner);

  by_flag::Found* entry_;
  bool change_;
  ElemAskLevel askLevel_;
  EditBatch* batch_;
};

// The text's corners recomputed from its placement word, origin, width and height.
void TextDlg_PlaceCorners(TextRec* t);
