// Option-panel windows as their procedures see them, without a window system.
//
// An area that owns a panel registers, by the panel's template id, the
// template its window is built from and a maker of its procedure. The main
// window builds registered panels from their templates and hands every
// creation, show, hide and control event to the procedure; panels of other
// templates stay empty frames.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_template.h"
#include "editor/shell/main_state.h"

// Notification codes of a control event: a button clicked, a list's
// selection changed by the user, a field focused.
inline constexpr int kPanelClicked = 0;
inline constexpr int kPanelSelChanged = 1;
inline constexpr int kPanelFocused = 256;

// What a procedure does to its panel's controls (ids of its template).
class PanelControls {
 public:
  virtual ~PanelControls() = default;
  // Texts are UTF-8.
  virtual void SetText(int id, const std::string& text) = 0;
  virtual void SetCheck(int id, bool on) = 0;
  virtual bool Checked(int id) const = 0;
  virtual void Enable(int id, bool on) = 0;
  // Shows or hides a control (a template's hidden control starts hidden).
  virtual void Show(int, bool) {}
  // A list control's lines (UTF-8), selected where 'selected' says; filling
  // it is no selection change of the user's. A drop-down list shows the first
  // selected line.
  virtual void SetList(int id, const std::vector<std::string>& lines, const std::vector<bool>& selected) = 0;
  // Which of a list control's lines are selected (empty for no list).
  virtual std::vector<bool> ListSelection(int id) const = 0;
  // The keyboard focus to control id, or off every control for 0.
  virtual void FocusTo(int id) = 0;
  // The panel's window, the owner of the boxes the procedure opens.
  virtual plat::Hwnd Window() = 0;
};

// A panel's procedure: its creation, its showing and hiding, its controls'
// events, and a refresh when its command changed what it shows.
class PanelProc {
 public:
  virtual ~PanelProc() = default;
  virtual void Create(PanelControls& c) = 0;
  virtual void Shown(PanelControls&, bool) {}
  virtual void Command(PanelControls&, int, int) {}
  virtual void Refresh(PanelControls&) {}
};

struct PanelWindowDef {
  const zev::DlgTemplate* tmpl;
  // The procedure of panel 'number' (0 for a panel that is never shown) on
  // its record.
  std::unique_ptr<PanelProc> (*make)(int number, PanelRecord* record);
};

// Registers the window of a template (a later registration replaces it).
void PANEL_RegisterWindow(int templateId, const PanelWindowDef& def);
// Takes a template's window out again (a panel made later is a plain frame).
void PANEL_UnregisterWindow(int templateId);
// The registered window of a template, or null.
const PanelWindowDef* PANEL_WindowOf(int templateId);
// Registers every area's panel windows (the top of the editor lists them).
void PANEL_RegisterAreaWindows();

// Asks the window of panel n to show its procedure's state again, later on
// the UI thread; callable from any thread.
void PANEL_Refresh(int n);
// Enables or disables one control of a panel window, on the UI thread (the
// caller's thread may be any); nothing when the panel is gone by then.
void PANEL_EnableControl(plat::Hwnd panel, int id, int on);
