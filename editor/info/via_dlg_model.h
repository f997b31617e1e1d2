// The VIA information and change dialog without windows: one figure via's
// lines, and its via number, centre and via lock changed by line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/info/elem_frame.h"

struct DataPH;
struct QNFigRec;

inline constexpr uint32_t kViaLockBit = 0x1000;

// Dialog 190. A locked via reacts only on line 8 (the lock).
class ViaDlgModel : public ElemDlgModel {
 public:
  ViaDlgModel(DataPH* page, QNFigRec* rec) : page_(page), rec_(rec) {}
  std::string Caption() const override { return "ＶＩＡ変更"; }
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override;
  bool Edit(int line, plat::Hwnd owner) override;

 private:
  bool EditViaNo(plat::Hwnd owner);
  bool EditCentre(plat::Hwnd owner, bool y);
  DataPH* page_;
  QNFigRec* rec_;
  bool lockToggled_ = false;  // line 8 shows its short form from then on
};

// The wipe-change-draw order of a figure via (PdvPaintVia unless a test
// painter is set through ElemFrame_SetPainter's counterpart below).
void ViaDlg_SetPainter(ElemPainter painter);
void ViaDlg_RedrawChange(const DataPH* page, QNFigRec* rec, const std::function<void()>& change);
