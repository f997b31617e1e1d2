// The plane dialog's model (information and change): the plane page's
// levels, plane line, sides, hatching and nets as lines; in change mode the
// level move to a new page, the plane-line number and the hatching toggle.
// The change command holds the plane in its edit batch while the dialog is
// up: each change is shown at once, and the batch tells the other members
// of it when the command commits.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/info/elem_frame.h"

class EditBatch;
struct DataPH;

// Bytes of the page a plane of count records moves into on a level change:
// 512, doubled while the records would not fit.
int32_t Plane_PageBytes(int32_t count);
// Writes number as the plane line of every head and point record.
void Plane_SetLineNo(DataPH* page, int32_t number);
// Writes angle (tenths of a degree) into every outline and island head.
void Plane_SetHatchAngle(DataPH* page, int32_t angle);
// The plane copied onto a new page on level: the old page is marked deleted,
// the new one takes a new element number; nothing is told (the edit holding
// the plane tells both). Null with nothing changed when no page or element
// number could be had.
DataPH* Plane_MoveToLevel(DataPH* page, int16_t level);

class PlaneDlgModel : public ElemDlgModel {
 public:
  // change: the change dialog (one more line, editors on lines 0, 2 and 4).
  // batch: the edit holding the plane (change mode), which shows each change
  // on the view and takes the new plane of a level move; without it the level move
  // is refused.
  PlaneDlgModel(DataPH* page, bool change, EditBatch* batch = nullptr, plat::Hwnd view = nullptr);
  DataPH* Page() const { return page_; }

  std::string Caption() const override { return "塗り込み"; }
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override { return change_ && (line == 0 || line == 2 || line == 4); }
  bool Guard(plat::Hwnd owner) override;
  bool Edit(int line, plat::Hwnd owner) override;

 private:
  bool ChangeLevel(plat::Hwnd owner);
  bool EditLineNo(plat::Hwnd owner);
  bool ToggleHatchAngle();
  // Which entry of the batch holds the plane now; false without one.
  bool HeldEntry(size_t* i) const;
  // The changed plane shown at once.
  void ShowChange();
  DataPH* page_;
  bool change_;
  EditBatch* batch_;
  plat::Hwnd view_;
};

inline constexpr const char* kPlaneWiderWarning = "[注意] 塗り込みラインサイズが変更前よりも大きくなりました";
inline constexpr const char* kPlaneWiderCaption = "変更・塗り込み・ワーニング";
