// The settings bar: the angle lock and its angle, the input grid and its
// group, lead-in and edge snapping, the coordinate-mode indicators, and the
// buttons of the part list, the net list and the shortcut panel.
//
// The logic is here; the bar window installs its ops. Called from the
// command thread, the functions run on the UI thread and wait for it.
#pragma once
#include <cstdint>
#include <string>

#include "editor/shell/bar_button_ops.h"

// Control ids of the settings bar.
enum SetBarId : int {
  SETBAR_LOCK = 152,
  SETBAR_ANGLE = 150,
  SETBAR_GRID_NEXT = 138,
  SETBAR_GRID_PREV = 193,
  SETBAR_GRID_GROUP = 40136,
  SETBAR_LEAD_IN = 148,
  SETBAR_EDGE = 149,
  SETBAR_ABS = 156,
  SETBAR_ASSIGN = 173,
  SETBAR_REL = 157,
  SETBAR_PAN_ASSIGN = 196,
  SETBAR_PARTS = 191,
  SETBAR_NETS = 192,
  SETBAR_SHORTCUT = 198,
  SETBAR_AUTO_LOCK_TURN = 264,
};

class SetBarOps : public BarButtonOps {
 public:
  // Repaints an indicator (its state is read through SETBAR_IndicatorOn).
  virtual void Repaint(int id) = 0;
};
void SETBAR_SetOps(SetBarOps* ops);

// The bar was made: the lock starts in the free context (a lock other than
// OFF reads as "ロック"); captions and checks follow the environment.
void SETBAR_OnCreate();
// A click (code: the notification code) or a command passed on by the main
// window (321-329, 264). Ids the bar does not handle are posted to the main
// window.
void SETBAR_OnCommand(int id, int code, intptr_t control = 0);
// Switches the lock between its free (0) and command (1) settings.
void SETBAR_EnableLock(int context);
void SETBAR_Refresh();
// Enables or disables one of the bar's controls.
void SETBAR_Enable(int id, bool on);
void SETBAR_ShowGridName();
void SETBAR_ShowAbsMode(int on);
void SETBAR_ShowRelMode(int on);
void SETBAR_ShowAssInMode(int on);
// The state the indicators 156, 157 and 173 are drawn with.
bool SETBAR_IndicatorOn(int id);

// 0 free, 1 command.
int SETBAR_LockContext();
// The caption of lock mode 0-3 (UTF-8).
std::string SETBAR_LockCaption(int lock);
