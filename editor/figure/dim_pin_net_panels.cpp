// The dimension-text, pin-creation and net-check option panels: their
// procedures on the records of pin_net_records.h.
//
// NOTES ON THE DESIGN
// (1) The four dimension-text panels share one record and one procedure; they
//     differ only in what their show fills. The three pin panels share one
//     procedure on a record each.
// (2) Lists read the text-line and defined-via tables whenever the panel is
//     shown, which is mostly inside the command's own call to show it, so
//     they read without waiting for the command to wait: those tables change
//     only in the table editors, which run on this thread. The one design
//     write, the active text line, goes through PanelWithDesign; when the
//     command thread works it is made at the panel's next event.
// (3) The combo boxes are lists with one selected line: the line newly
//     selected is the choice, and the list is shown again with that line
//     alone (or the old one, when the choice is refused).
#include "editor/figure/dim_pin_net_panels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/tables/defvia_table.h"
#include "core/tables/text_line_table.h"
#include "editor/common/panel_design.h"
#include "editor/figure/connect_list_dialog.h"
#include "editor/figure/connect_list_model.h"
#include "editor/figure/pin_net_records.h"
#include "editor/common/net_check_pads.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

using pin_net::Get;
using pin_net::Set;

// Turns what the user does in the option panels into values in the panel's record. Command takes a
// control's event, stores the new value through Set and brings the controls into line; where the
// command has to hear of it, Answer follows last, so that the record already holds the new value.
// Show goes the other way, from the record and the design's tables to the controls. The lists it
// reads stay in the procedure, because a later selection arrives only as line flags and is looked
// up in them.
template <typename... A>
std::string Format(const char* f, A... a) {
  // snprintf keeps at most 63 characters and the closing zero, so a longer result is cut.
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a...);
  return buf;
}

// The dimension-text panels pass a control's id; the pin panels pass 0 for a changed setting and 1
// for kPinInit.
void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

// Runs fn on a context of the open design; false without one.
bool ReadDesign(const std::function<void(DDMContext*)>& fn) {
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) return false;
  // The context is closed right after fn, so fn must copy out what it needs; TextLines and
  // DefViaRows build strings of their own. When no context opens, fn is not run and whatever it
  // would have filled keeps its earlier contents.
  fn(ctx);
  DDM_Close(ctx);
  return true;
}

std::string WithoutSpaces(const char* text, size_t bytes) {
  // strnlen stops at the field's size, so a name that fills its field without a closing zero is
  // read correctly. Removing single space bytes cannot split a double-byte character, as CP932
  // trail bytes start at 0x40.
  std::string s(text, strnlen(text, bytes));
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// The line newly selected in a one-choice list, else the old choice.
int NewChoice(const std::vector<bool>& selection, int old) {
  for (size_t i = 0; i < selection.size(); ++i)
    if (selection[i] && static_cast<int>(i) != old) return static_cast<int>(i);
  return old;
}

std::vector<bool> OneSelected(size_t n, int at) {
  std::vector<bool> s(n, false);
  // An index of -1 or past the end selects nothing.
  if (at >= 0 && static_cast<size_t>(at) < n) s[at] = true;
  return s;
}

// ---- Dimension-text panels -------------------------------------------------

struct TextLineList {
  std::vector<std::string> lines;
  std::vector<int32_t> rowOf;  // text-line number of each line, 0 for the separator
  int selected = -1;
};

// High-use rows, the separator when there were any, then every shown row;
// the active row selected among the high-use rows first.
TextLineList TextLines(void* t, int32_t active) {
  TextLineList l;
  if (!t) return l;
  const int32_t n = TTL_Get_TLtbl_DispNum(t);
  auto add = [&](int32_t k) {
    // Row numbers start at 1, so an active number of 0 matches no row and selected stays -1.
    if (k == active && l.selected < 0) l.selected = static_cast<int>(l.lines.size());
    l.lines.push_back(Format("%ld %.3lf", static_cast<long>(k), TTL_Get_TextLinWidth(t, k) / kUnitsPerMm));
    l.rowOf.push_back(k);
  };
  for (int32_t k = 1; k <= n; ++k)
    if (TTL_GetLevTypeHighUse(t, k)) add(k);
  if (!l.lines.empty()) {
    l.lines.push_back(kDimTextLineSeparator);
    l.rowOf.push_back(0);
  }
  for (int32_t k = 1; k <= n; ++k) add(k);
  return l;
}

// Serves the four dimension-text panels, with tmpl_ deciding which controls Show fills. The text
// mode is one field with three values: 0 plain, 1 for the slant box, 2 for the angle box. Slant
// and angle therefore exclude each other, and the click handlers keep the boxes in step with that.
// A text-line choice that could not yet be written waits in pendingActive_ and is tried again at
// the start of Shown, Refresh and Command.
class DimTextProc : public PanelProc {
 public:
  DimTextProc(int tmpl, PanelRecord* rec) : tmpl_(tmpl), rec_(rec) {}

  void Create(PanelControls& c) override {
    // The mode goes back to 0 in the record as well as on the radios, so a mode left from an
    // earlier panel does not survive; the other fields are kept.
    Set(rec_, &DimTextRec::dimMode, 0);
    ModeRadios(c, 0);
    if (tmpl_ == kLeaderViaTemplate || tmpl_ == kLeaderArcTemplate) c.Enable(kDimGiven, false);
  }
  void Shown(PanelControls& c, bool shown) override {
    // Runs for hiding too, so a waiting text line gets another try when the panel goes away.
    SaveActive();
    if (shown) Show(c);
  }
  void Refresh(PanelControls& c) override {
    SaveActive();
    Show(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    SaveActive();
    // Gaining focus is what starts the height entry; the value comes from QuilletFloat, not from
    // typing in the field.
    if (code == kPanelFocused && id == kDimHeight) return EnterHeight(c);
    if (code == kPanelSelChanged && id == kDimTextLine) return ChooseTextLine(c);
    if (code != kPanelClicked) return;
    switch (id) {
      case kDimSlant:
        Set(rec_, &DimTextRec::textMode, c.Checked(kDimSlant) ? 1 : 0);
        break;
      case kDimCentre:
        Set(rec_, &DimTextRec::centred, c.Checked(kDimCentre) ? 1 : 0);
        break;
      case kDimAngle:
        ClickAngle(c);
        break;
      case kDimData:
      case kDimPoint:
      case kDimWidth:
        ClickMode(c, id == kDimData ? 0 : id == kDimPoint ? 1 : 2);
        break;
      case kDimGiven: {
        const int32_t on = c.Checked(kDimGiven) ? 1 : 0;
        // A click that leaves the stored value as it was sends no answer.
        if (on == Get(rec_, &DimTextRec::textGiven)) return;
        Set(rec_, &DimTextRec::textGiven, on);
        break;
      }
      case kDimFlash:
      case kDimHole:
        if (!ClickPair(c, &DimTextRec::flashHole, kDimFlash, kDimHole, id == kDimHole)) return;
        break;
      case kDimDiameter:
      case kDimRadius:
        if (!ClickPair(c, &DimTextRec::diaRadius, kDimDiameter, kDimRadius, id == kDimRadius)) return;
        break;
      case kDimDecimalsUp:
      case kDimDecimalsDown:
        StepDecimals(c, id == kDimDecimalsUp);
        // Both arrows answer with the id of the decimals field, not their own, hence the return
        // past the common Answer below.
        return Answer(kDimDecimals);
      default:
        return;
    }
    Answer(id);
  }

 private:
  static void ModeRadios(PanelControls& c, int32_t mode) {
    c.SetCheck(kDimData, mode == 0);
    c.SetCheck(kDimPoint, mode == 1);
    c.SetCheck(kDimWidth, mode == 2);
  }
  static void Boxes(PanelControls& c, bool on) {
    c.Enable(kDimSlant, on);
    c.Enable(kDimCentre, on);
  }
  // Clears centred in the record but slant only on the control: slant lives in textMode, which the
  // caller must set itself, to 2 in ClickAngle and to 0 in ClickMode.
  void ClearBoxes(PanelControls& c) {
    Set(rec_, &DimTextRec::centred, 0);
    c.SetCheck(kDimSlant, false);
    c.SetCheck(kDimCentre, false);
    Boxes(c, false);
  }

  void ClickAngle(PanelControls& c) {
    if (!c.Checked(kDimAngle)) {
      Set(rec_, &DimTextRec::textMode, 0);
      Boxes(c, true);
      return;
    }
    Set(rec_, &DimTextRec::textMode, 2);
    ClearBoxes(c);
    // The angle text goes with mode 0 only, so ticking it in mode 1 or 2 moves the panel back to
    // mode 0.
    if (!c.Checked(kDimData)) {
      Set(rec_, &DimTextRec::dimMode, 0);
      ModeRadios(c, 0);
    }
  }

  // Mode 0 allows the slant and centre boxes unless the angle is on, mode 1 allows them always,
  // and mode 2 clears and disables them.
  void ClickMode(PanelControls& c, int32_t mode) {
    Set(rec_, &DimTextRec::dimMode, mode);
    if (mode == 0) {
      Boxes(c, Get(rec_, &DimTextRec::textMode) != 2);
    } else if (mode == 1) {
      Boxes(c, true);
    } else {
      Set(rec_, &DimTextRec::textMode, 0);
      ClearBoxes(c);
    }
    ModeRadios(c, mode);
    if (mode != 0) {
      c.SetCheck(kDimAngle, false);
      // Only the angle value is dropped here. Going from mode 0 to mode 1, a textMode of 2 becomes
      // 0, while a slant of 1 is kept.
      if (Get(rec_, &DimTextRec::textMode) == 2) Set(rec_, &DimTextRec::textMode, 0);
    }
  }

  // A radio of a pair: true when the value changed. The pair shows the stored
  // value either way, as a click on the radio already on leaves it on.
  bool ClickPair(PanelControls& c, int32_t DimTextRec::*field, int first, int second, bool isSecond) {
    const int32_t v = isSecond ? 1 : 0;
    const bool changed = v != Get(rec_, field);
    if (changed) Set(rec_, field, v);
    const int32_t now = Get(rec_, field);
    c.SetCheck(first, now == 0);
    c.SetCheck(second, now == 1);
    return changed;
  }

  void StepDecimals(PanelControls& c, bool up) {
    const int32_t old = Get(rec_, &DimTextRec::decimals);
    // Up stops at 4 and down at 1. From 3, up gives 4, which disables the up arrow and leaves the
    // down arrow enabled.
    const int32_t d = up ? std::min(old + 1, 4) : std::max(old - 1, 1);
    Set(rec_, &DimTextRec::decimals, d);
    c.SetText(kDimDecimals, Format("%d", static_cast<int>(d)));
    c.Enable(kDimDecimalsUp, d < 4);
    c.Enable(kDimDecimalsDown, d > 1);
  }

  void EnterHeight(PanelControls& c) {
    double mm = 0;
    // Any result but 1 leaves the record and the field alone and sends no answer; so does entering
    // the height already stored.
    if (QuilletFloat(c.Window(), &mm, 0.01, 15, 1, 0) != 1) return;
    if (mm == Get(rec_, &DimTextRec::height)) return;
    Set(rec_, &DimTextRec::height, mm);
    c.SetText(kDimHeight, Format("%.3lf", mm));
    Answer(kDimHeight);
  }

  void ChooseTextLine(PanelControls& c) {
    const int pick = NewChoice(c.ListSelection(kDimTextLine), list_.selected);
    if (pick < 0 || static_cast<size_t>(pick) >= list_.rowOf.size()) return ShowList(c);
    // A rowOf of 0 marks the separator. It cannot be chosen, so the list is drawn again with the
    // old line selected.
    if (list_.rowOf[pick] == 0) {
      plat::MessageBeep(plat::MB_ICONERROR);
      return ShowList(c);
    }
    list_.selected = pick;
    ShowList(c);
    // Set before SaveActive, which clears it only once PanelWithDesign reports success; until then
    // the number waits for the next event.
    pendingActive_ = list_.rowOf[pick];
    SaveActive();
  }

  // A text line chosen while the design could not be written becomes
  // active now, if it can.
  void SaveActive() {
    // Text-line numbers start at 1, so 0 can stand for nothing waiting.
    if (pendingActive_ <= 0) return;
    if (PanelWithDesign([&](DDMContext* ctx) {
          if (void* t = DDM_Open_TextLineTable(ctx)) tTL_SetActiveLTblNo(t, pendingActive_);
        }))
      pendingActive_ = 0;
  }

  void ShowList(PanelControls& c) {
    c.SetList(kDimTextLine, list_.lines, OneSelected(list_.lines.size(), list_.selected));
  }

  void Show(PanelControls& c) {
    const DimTextRec r = pin_net::DimText(rec_);
    switch (tmpl_) {
      case kDimLineTemplate:
        ModeRadios(c, r.dimMode);
        c.SetCheck(kDimSlant, r.textMode == 1);
        c.SetCheck(kDimAngle, r.textMode == 2);
        c.SetCheck(kDimCentre, r.centred != 0);
        // The same rule as in ClickMode and ClickAngle; a change to one of the three has to be
        // made in the others.
        Boxes(c, r.dimMode != 2 && r.textMode != 2);
        c.Enable(kDimAngle, true);
        break;
      case kLeaderViaTemplate:
        c.SetCheck(kDimFlash, r.flashHole == 0);
        c.SetCheck(kDimHole, r.flashHole == 1);
        break;
      case kLeaderArcTemplate:
        c.SetCheck(kDimDiameter, r.diaRadius == 0);
        c.SetCheck(kDimRadius, r.diaRadius == 1);
        break;
      default:
        break;
    }
    if (tmpl_ != kDimLineTemplate) c.SetCheck(kDimGiven, r.textGiven != 0);
    if (tmpl_ != kLeaderArrowTemplate) c.SetText(kDimDecimals, Format("%d", static_cast<int>(r.decimals)));
    c.SetText(kDimHeight, Format("%.3lf", r.height));
    ReadDesign([&](DDMContext* ctx) {
      void* t = DDM_Open_TextLineTable(ctx);
      // A choice still waiting to be written goes before the table's active row, otherwise a
      // refresh would jump back to the old line.
      list_ = TextLines(t, pendingActive_ > 0 ? pendingActive_ : t ? TTL_GetActiveLTblNo(t) : 0);
    });
    ShowList(c);
  }

  int tmpl_;
  PanelRecord* rec_;
  // The list as last sent to the control. A line index from the control is looked up in rowOf, so
  // the two must be replaced together.
  TextLineList list_;
  int32_t pendingActive_ = 0;
};

// ---- Pin-creation panels ---------------------------------------------------

struct DefViaRow {
  int32_t number;
  std::string name;  // CP932, spaces removed
};

// The defined-via rows in use, by number.
std::vector<DefViaRow> DefViaRows(DDMContext* ctx) {
  std::vector<DefViaRow> rows;
  void* copy = DDM_OpenDefViaTable(ctx);
  if (!copy) return rows;
  const auto* head = static_cast<const DefViaCopyHead*>(copy);
  const auto* row = reinterpret_cast<const DefViaTblRec*>(static_cast<const char*>(copy) + kDefViaCopyHeadBytes);
  // The copy holds the used rows first and room for useNum + 1 of them.
  for (int32_t i = 0; i <= head->useNum; ++i)
    if (TDV_GetDefViaNo(&row[i]) > 0) rows.push_back({TDV_GetDefViaNo(&row[i]), WithoutSpaces(row[i].name, sizeof row[i].name)});
  // The row pointers lead into the copy and must not be used after this; the returned rows hold
  // their own number and name.
  DDM_CloseDefViaTable(ctx, copy);
  return rows;
}

int Stars(const char* s) {
  int n = 0;
  for (size_t i = 0; s[i]; ++i) {
    // Steps over a double-byte character as a pair. The test of the next byte keeps the skip from
    // passing the closing zero when a text ends in a lone lead byte.
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(s[i])) && s[i + 1]) {
      ++i;
      continue;
    }
    if (s[i] == '*') ++n;
  }
  return n;
}

class PinProc : public PanelProc {
 public:
  explicit PinProc(PanelRecord* rec) : rec_(rec) {}

  void Create(PanelControls&) override {}
  void Shown(PanelControls& c, bool shown) override {
    if (shown) Show(c);
  }
  void Refresh(PanelControls& c) override { Show(c); }
  void Command(PanelControls& c, int id, int code) override {
    if (code == kPanelFocused) {
      if (id == kPinName) return EnterName(c);
      if (id == kPinStart || id == kPinStep || id == kPinCount) return EnterNumber(c, id);
      if (id == kPinPitch) return EnterPitch(c);
      return;
    }
    if (code == kPanelSelChanged && id == kPinDefVia) return ChooseDefVia(c);
    if (code != kPanelClicked) return;
    if (id == kPinDefViaConv) {
      Set(rec_, &PinCreateRec::defViaConv, c.Checked(kPinDefViaConv) ? 1 : 0);
      Answer(0);
    } else if (id == kPinInit) {
      Answer(1);
    } else if (id == kPinRotationUp || id == kPinRotationDown) {
      Rotate(c, id == kPinRotationUp);
      Answer(0);
    }
  }

 private:
  // A name of spaces alone is asked for again, while one with two or more asterisks beeps and ends
  // the entry with the old name kept. So "A*" is taken and "**" is refused.
  void EnterName(PanelControls& c) {
    char buf[8];
    for (;;) {
      // Cleared on every round, so nothing of a rejected entry is left for the next one.
      std::memset(buf, 0, sizeof buf);
      if (QuilletString(c.Window(), buf, 7, 0, 1) != 1) return;
      if (Stars(buf) > 1) {
        plat::MessageBeep(plat::MB_ICONERROR);
        return;
      }
      if (!WithoutSpaces(buf, sizeof buf).empty()) break;
    }
    pin_net::SetPinName(rec_, buf);
    // Read back from the record, so the field shows the name as stored.
    c.SetText(kPinName, plat::FromSjis(pin_net::PinName(rec_).data()));
    Answer(0);
  }

  void EnterNumber(PanelControls& c, int id) {
    int32_t v = 0;
    if (QuilletInteger(c.Window(), &v, 1, 32000, 1, 0) != 1) return;
    // Start and step are 16-bit fields: 32000 lies below their top of 32767, so the cast keeps
    // such a value whole. The count is stored at full width.
    if (id == kPinStart) Set(rec_, &PinCreateRec::startNo, static_cast<int16_t>(v));
    else if (id == kPinStep) Set(rec_, &PinCreateRec::step, static_cast<int16_t>(v));
    else Set(rec_, &PinCreateRec::count, v);
    c.SetText(id, Format("%d", static_cast<int>(v)));
    Answer(0);
  }

  void EnterPitch(PanelControls& c) {
    double mm = 0;
    if (QuilletFloat(c.Window(), &mm, 0, 50, 1, 0) != 1) return;
    const int32_t pitch = dtol(mm * kUnitsPerMm);
    Set(rec_, &PinCreateRec::pitch, pitch);
    // Shown from the stored whole units, not from the number typed, so the field gives the pitch
    // really kept.
    c.SetText(kPinPitch, Format("%7.4lf", pitch / kUnitsPerMm));
    Answer(0);
  }

  void ChooseDefVia(PanelControls& c) {
    selected_ = NewChoice(c.ListSelection(kPinDefVia), selected_);
    if (selected_ < 0 || static_cast<size_t>(selected_) > rows_.size()) selected_ = 0;
    Set(rec_, &PinCreateRec::defViaNo, selected_ == 0 ? 0 : rows_[selected_ - 1].number);
    ShowDefVias(c);
    Answer(0);
  }

  // The rotation on the quarter turn below it, then a quarter turn on.
  void Rotate(PanelControls& c, bool up) {
    int32_t r = Get(rec_, &PinCreateRec::rotation);
    // Brings the angle, in thousandths of a degree, into 0 to 359999 even when negative: -30000
    // becomes 330000.
    r = ((r % 360000) + 360000) % 360000;
    r -= r % 90000;
    // Adding 270000 is a quarter turn back without going below zero. From 100000, lowered to
    // 90000, up gives 180000 and down gives 0.
    r = (r + (up ? 90000 : 270000)) % 360000;
    Set(rec_, &PinCreateRec::rotation, r);
    c.SetText(kPinRotation, Format("%ld", static_cast<long>(r / 1000)));
  }

  void ShowDefVias(PanelControls& c) {
    std::vector<std::string> lines{"-1"};
    for (const DefViaRow& row : rows_) lines.push_back(Format("A%d", static_cast<int>(row.number)));
    c.SetList(kPinDefVia, lines, OneSelected(lines.size(), selected_));
    c.SetText(kPinDefViaName, selected_ > 0 ? plat::FromSjis(rows_[selected_ - 1].name) : "");
  }

  void Show(PanelControls& c) {
    ReadDesign([&](DDMContext* ctx) {
      used_ = DDM_GetDefViaUse(ctx) != 0;
      rows_ = DefViaRows(ctx);
    });
    const PinCreateRec r = pin_net::PinCreate(rec_);
    c.Enable(kPinDefViaConv, used_);
    c.SetCheck(kPinDefViaConv, r.defViaConv != 0);
    c.SetText(kPinName, plat::FromSjis(r.name));
    c.SetText(kPinStart, Format("%d", r.startNo));
    c.SetText(kPinStep, Format("%d", r.step));
    c.SetText(kPinPitch, Format("%7.4lf", r.pitch / kUnitsPerMm));
    c.SetText(kPinCount, Format("%d", static_cast<int>(r.count)));
    c.SetText(kPinRotation, Format("%d", static_cast<int>(r.rotation / 1000)));
    selected_ = 0;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].number == r.defViaNo) selected_ = static_cast<int>(i) + 1;
    c.Enable(kPinDefVia, used_);
    ShowDefVias(c);
  }

  PanelRecord* rec_;
  bool used_ = false;
  std::vector<DefViaRow> rows_;
  int selected_ = 0;
};

// ---- Net-check panel -------------------------------------------------------

class NetCheckProc : public PanelProc {
 public:
  explicit NetCheckProc(PanelRecord* rec) : rec_(rec) {}

  void Create(PanelControls& c) override {
    c.SetCheck(kNetAutoScale, true);
    // The record holds the opposite of the tick: ticked is 0. Both are set here because a later
    // click flips the stored value without reading the box, and would stay reversed if they
    // started apart.
    Set(rec_, &NetCheckPanelRec::autoScaleOff, 0);
    c.SetText(kNetTotal, "0");
  }
  void Shown(PanelControls& c, bool shown) override {
    if (shown) Show(c);
  }
  void Refresh(PanelControls& c) override { Show(c); }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    if (id == kNetAutoScale) {
      Set(rec_, &NetCheckPanelRec::autoScaleOff, Get(rec_, &NetCheckPanelRec::autoScaleOff) ? 0 : 1);
    } else if (id == kNetConnList) {
      // The parts are looked up only while the command waits for input.
      std::vector<std::string> lines;
      const NetCheckPadList pads = NetCheckConnList();
      // Only the lines are built inside the call, so the design is not held while the modal list
      // is open. If the design cannot be had, lines stays empty and no dialog appears.
      PanelWithDesign([&](DDMContext*) { lines = ConnectListLines(pads.entries, pads.count); });
      ConnectListDlg_Run(c.Window(), lines);
    }
  }

 private:
  void Show(PanelControls& c) {
    c.SetText(kNetTotal, Format("%9.3lf", Get(rec_, &NetCheckPanelRec::totalLength) / kUnitsPerMm));
  }

  PanelRecord* rec_;
};

}  // namespace

// The caller owns the returned procedure, which keeps only a plain pointer to the record; the
// record must outlive it.
std::unique_ptr<PanelProc> DimLinePanelProc(PanelRecord* r) { return std::make_unique<DimTextProc>(kDimLineTemplate, r); }
std::unique_ptr<PanelProc> LeaderArrowPanelProc(PanelRecord* r) {
  return std::make_unique<DimTextProc>(kLeaderArrowTemplate, r);
}
std::unique_ptr<PanelProc> LeaderViaPanelProc(PanelRecord* r) {
  return std::make_unique<DimTextProc>(kLeaderViaTemplate, r);
}
std::unique_ptr<PanelProc> LeaderArcPanelProc(PanelRecord* r) {
  return std::make_unique<DimTextProc>(kLeaderArcTemplate, r);
}
// The pin panels get the same class and differ only in the record passed in.
std::unique_ptr<PanelProc> PinCreatePanelProc(PanelRecord* r) { return std::make_unique<PinProc>(r); }
std::unique_ptr<PanelProc> AutoPinPanelProc(PanelRecord* r) { return std::make_unique<PinProc>(r); }
std::unique_ptr<PanelProc> SmdPinPanelProc(PanelRecord* r) { return std::make_unique<PinProc>(r); }
std::unique_ptr<PanelProc> NetCheckPanelProc(PanelRecord* r) { return std::make_unique<NetCheckProc>(r); }

// Neither this nor PdpInfoNop reads its pointer, so null can be passed.
int32_t PdpInfoNull(void*) { return 0; }
void PdpInfoNop(void*) {}
