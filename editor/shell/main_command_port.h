// What the menu-command router, the dialog commands, the start-up and the
// shutdown do to the main window beyond the engine's port (shell_port.h):
// focus, posted commands, repaints, the menu, the document viewer. The main
// window installs its Qt implementation; tests install a recorder.
#pragma once
#include <cstdint>
#include <string>

#include "platform/msgbox.h"

struct WindowPlacement;

class MainCommandPort {
 public:
  virtual ~MainCommandPort() = default;
  // Gives the keyboard focus to the main window.
  virtual void FocusMain() = 0;
  // Posts the main window WM_COMMAND id with the notification code (high word).
  virtual void PostMainCommand(int id, int code, intptr_t control) = 0;
  // The main window's centre on the screen.
  virtual void MainCentre(int* x, int* y) = 0;
  // Repaints the main window at once.
  virtual void RepaintMain() = 0;
  // Removes the item with the command id from the main window's menu.
  virtual void DeleteMenuItem(int id) = 0;
  // Greys (off) or enables again the main menu's top-level items and redraws the bar.
  virtual void EnableMenuBar(bool on) = 0;
  // Destroys a window the main window keeps (window map, equal-length list).
  virtual void DestroyWindow(plat::Hwnd window) = 0;
  // Shows the wait cursor (on) or the normal one.
  virtual void WaitCursor(bool on) = 0;
  // Ends the message loop with the code.
  virtual void Quit(int code) = 0;
  // Destroys the main window without asking anything.
  virtual void DestroyMain() = 0;
  // Sends the main window WM_CLOSE (the close handler decides).
  virtual void CloseMain() = 0;
  // Timer id of window: (re)armed with the period, or stopped. The main
  // window's timer 2 runs AutoBackup; a synchronisation dialog's timer 4
  // ends it.
  virtual void SetTimer(plat::Hwnd window, int id, unsigned ms) = 0;
  virtual void KillTimer(plat::Hwnd window, int id) = 0;
  // Runs the synchronisation dialog for a joining member modally.
  virtual void RunSyncDialog(uint16_t number) = 0;
  // The main window's placement; false when it cannot be read.
  virtual bool GetPlacement(WindowPlacement* p) = 0;
};

// The installed port; null: nothing happens to any window.
void ROUTE_SetPort(MainCommandPort* port);
MainCommandPort* ROUTE_Port();
