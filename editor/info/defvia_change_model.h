// The defined-via mode's change dialog without windows: the typed defined-via
// number and the signal via variant's lines and change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/nets/sig_line_edit.h"
#include "editor/info/elem_frame.h"
#include "editor/info/pin_dlg_model.h"

inline constexpr int kDefViaNoMax = 128;

// "A" and one to three digits, or one to three digits, with a value in
// 0..kDefViaNoMax: the value; otherwise -1 (the box asks again).
int DefViaNo_Parse(std::string_view text);

// Line 1's value: "A" and the defined via of a via made from one (numbers
// from 1024), else "------".
std::string DefViaDlg_DefViaText(int32_t viaNo);

// Dialog 251 over a signal via: only the defined-via number (line 1) of a via
// made from a defined via changes; the command writes the record's via
// number back after the dialog. sel may be null (tests).
class SigViaDefViaDlgModel : public ElemDlgModel {
 public:
  SigViaDefViaDlgModel(EdtChnWorkRec* rec, const SelectObj* sel) : rec_(rec), sel_(sel) {}
  std::string Caption() const override;
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override;
  bool Guard(plat::Hwnd owner) override { return ElemFrame_NetFree(owner, rec_->fig.lgNet); }
  bool Edit(int line, plat::Hwnd owner) override;
  // After the defined-via detail dialog: line 2 takes its refreshed form.
  void DetailClosed() { spaced_ = true; }
  EdtChnWorkRec* Rec() const { return rec_; }

 private:
  EdtChnWorkRec* rec_;
  const SelectObj* sel_;
  bool spaced_ = false;
};

// Dialog 251 over a pin: the via number of an ordinary via (line 0), the
// defined-via number of a via made from one (line 1) and the pin name (line
// 10) change; every change is written back as the pin dialog does.
class PinDefViaDlgModel : public ElemDlgModel {
 public:
  // sel: the pin catch's list (entry 0 the part pin, entry 1 the pin figure);
  // batch and view: the edit holding the pin, as for PinDlgModel.
  explicit PinDefViaDlgModel(SelectObj* sel, EditBatch* batch = nullptr, plat::Hwnd view = nullptr)
      : pin_(sel, batch, view) {}
  std::string Caption() const override { return "ＰＩＮ変更（定義ＶＩＡ）"; }
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override;
  bool Edit(int line, plat::Hwnd owner) override;
  bool HasShape() const { return pin_.HasShape(); }
  QNFigRec* Pin(DDMContext* ctx, DataPH** page) const { return pin_.Pin(ctx, page); }
  // After the defined-via detail dialog: line 2 takes its refreshed form.
  void DetailClosed() { holeForm_ = kHoleSpaced; }

 private:
  bool EditDefViaNo(plat::Hwnd owner);
  // Line 2's forms: as opened, after a defined-via change, after the detail.
  enum HoleForm { kHoleInit, kHoleTight, kHoleSpaced };
  PinDlgModel pin_;
  HoleForm holeForm_ = kHoleInit;
  int32_t typedDefVia_ = -1;  // line 1 shows the typed number once one was stored
};

inline constexpr uint32_t kDefViaRegisterCode = 0x2060;
inline constexpr const char* kDefViaNoFlashText = "フラッシュの設定が無いので変更できません";
inline constexpr const char* kDefViaNoFlashCaption = "ＶＩＡ番号更新";
// Asks for a defined-via number until the text parses; -1 when cancelled.
int DefVia_AskNumber(plat::Hwnd owner);
