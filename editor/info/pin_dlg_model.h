// The pin dialog's model: the pin figure record of a placed part's pin (via
// number, name, hole, centre, nets, pin number) and the lines and planes the
// part's shape draws for that pin number; the via number and the pin name
// change on a double-click, each change told as one block-list update
// (core/editops/edit_batch_pin_names.h). The command's edit batch holds the
// pin while the dialog is up: a change is shown through it at once and
// repainted again, with what the dialog changed round the pin, when the
// batch ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_pin_names.h"
#include "editor/info/elem_frame.h"

struct SelectObj;
class EditBatch;

inline constexpr const char* kPinNoSharedText =
    "同じピン番号が存在する為、変更できません。\n変更する場合は部品を更新してください。";
inline constexpr const char* kPinNoSharedCaption = "ピン名更新";

// True when two or more live pins of the part owning entry (g, c) carry the
// pin number.
bool PinNo_IsShared(DDMContext* ctx, const SelectObj* sel, int g, int c, int16_t pinNo);

class PinDlgModel : public ElemDlgModel {
 public:
  // sel: the pin catch's list (entry 0 the part pin, entry 1 the pin figure);
  // batch: the edit holding the pin (its pin kind), whose view shows a change
  // (null: a change is not shown until the view is drawn again).
  explicit PinDlgModel(SelectObj* sel, EditBatch* batch = nullptr, plat::Hwnd view = nullptr)
      : sel_(sel), batch_(batch), view_(view) {}

  std::string Caption() const override { return "ＰＩＮ変更"; }
  std::vector<std::string> Lines() const override;
  bool HasEditor(int line) const override { return line == 0 || line == 1; }
  bool Edit(int line, plat::Hwnd owner) override;
  // False when the pin's part has no shape (the dialog then stays where the
  // template puts it).
  bool HasShape() const;
  // The resolved pin: its page and record (null when the entry names none).
  QNFigRec* Pin(DDMContext* ctx, DataPH** page) const;
  // After a rename: true with the net the name's pin definition gives (-1
  // none); otherwise false and net untouched.
  bool ShownNet(int32_t* net) const {
    if (netShown_) *net = shownNet_;
    return netShown_;
  }
  // The pin's write-back: the part pin's name, and the pin as one block-list update.
  void SendUpdate();
  // Lines of the pin record itself; the shape's lines follow them.
  static constexpr int kPinLines = 8;

 private:
  bool EditViaNo(plat::Hwnd owner);
  bool EditPinName(plat::Hwnd owner);
  // The held pin's change shown on the view through the batch.
  void ShowChanged(DDMContext* ctx) const;
  SelectObj* sel_;
  EditBatch* batch_;
  plat::Hwnd view_;
  bool renamed_ = false;  // line 1 then shows its rebuilt form
  // After a rename: the net the name's pin definition gives (-1 none), shown
  // on line 6.
  bool netShown_ = false;
  int32_t shownNet_ = -1;
};
