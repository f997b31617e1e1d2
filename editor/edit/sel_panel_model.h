// The selection option panels without their windows: where each panel keeps
// its values in its record, and what a click or an entered value does to the
// record and to the panel's controls. The panel windows show this state; the
// commands read the records (editor/edit/edit_panels.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "editor/edit/sel_mark.h"
#include "editor/shell/main_state.h"

// Word positions of a panel's record; -1 where the panel has no such field.
struct SelPanelLayout {
  int kinds;  // first of the five kind flags
  int angle;  // rotation angle in thousandths of a degree
  int count;  // copy count
  int level;  // level edit
  int mode;   // SelPanelMode
  int add;    // additional selection
  int all;    // the ALL flag
};

// The layout of a panel by its template (248, 249, 253, 254, 257, 258, 259,
// 281, 390); null for others.
const SelPanelLayout* SelPanelLayoutOf(int templateId);

// One selection panel's controls and record.
class SelPanelModel {
 public:
  // notice: the change notice to the running command (an answer of kind 7).
  SelPanelModel(int templateId, PanelRecord* record, bool concurrent, std::function<void()> notice);

  // The creation defaults, in the record and the controls.
  void Create();
  void ClickKind(int kind, bool checked);
  void ClickMode(int mode);
  void ClickAll();
  void ClickAdd(bool checked);
  void ClickLevel(bool checked);
  // A value field got the focus: box() is the keyboard value box, answering
  // {result, value}; it is asked again until a valid value is accepted
  // (result 1) or it is cancelled (result 2).
  void EnterAngle(const std::function<std::pair<int, double>(double maximum)>& box);
  void EnterCount(const std::function<std::pair<int, int32_t>(int32_t maximum)>& box);

  int32_t Field(int word) const;
  bool KindChecked(int kind) const { return kindChecked_[kind]; }
  bool KindEnabled(int kind) const { return kindEnabled_[kind]; }
  bool ChainEnabled() const { return chainEnabled_; }
  const std::string& AllCaption() const { return allCaption_; }
  const std::string& AngleText() const { return angleText_; }
  const std::string& CountText() const { return countText_; }

 private:
  void SetField(int word, int32_t value);
  void SetMode(int mode, bool notify);
  void SetKind(int kind, bool checked);
  void PartRule();
  bool SwitchesToBox() const;

  int template_;
  const SelPanelLayout* layout_;
  PanelRecord* record_;
  bool concurrent_;
  std::function<void()> notice_;
  bool kindChecked_[kSelKinds] = {};
  bool kindEnabled_[kSelKinds] = {};
  bool chainEnabled_ = false;
  std::string allCaption_;
  std::string angleText_, countText_;
};

// The value rules of the angle and count fields.
// An angle is valid with at most three decimals and a total sweep
// (angle x count) from 0.1 to 359.9 degrees.
bool SelPanelAngleValid(double angle, int32_t count);
// The largest count for an angle in thousandths (359900 / angle, or 359900
// while the angle is 0).
int32_t SelPanelCountMax(int32_t angleThousandths);
bool SelPanelCountValid(int32_t count, int32_t angleThousandths);
