// The one way the command engine and the request layer reach the screen.
//
// The engine and the request layer know no window system: every effect they
// have on the main window, the drawing view, the bars and the pointer goes
// through the installed port. The main window installs the Qt implementation;
// tests install a recording, scripted stand-in that plays the UI thread.
#pragma once
#include <cstdint>
#include <string>

#include "platform/msgbox.h"

struct DinRequest;
struct FuncTblRec;

// Bits of the coordinate-input modes (FUNC_ResetZahyouModes).
enum ZahyouModeBit : int { ZAHYOU_ABS = 1, ZAHYOU_REL = 2, ZAHYOU_ASSIN = 4 };

class ShellPort {
 public:
  virtual ~ShellPort() = default;

  // The windows a command's boxes and blocks are owned by.
  virtual plat::Hwnd MainWindow() = 0;
  virtual plat::Hwnd ViewWindow() = 0;

  // Posts the drawing view a request message; never blocks.
  virtual void PostViewMessage(int msg, uintptr_t wparam, void* lparam) = 0;
  // Sends the main window a message (1029: a command was refused or ended).
  virtual void SendMainMessage(int msg, uintptr_t wparam, intptr_t lparam) = 0;
  // The status bar's instruction (Shift-JIS).
  virtual void SetStatusText(const char* sjis) = 0;
  // Cursor kind 0-3 over the view.
  virtual void SetCursorKind(int kind) = 0;
  // Shows (1) or hides (0) the view's cross-hair together with the request's
  // rubber band, drawn in XOR through a display context of the view.
  virtual void ViewFeedback(const DinRequest* req, int on) = 0;
  // Reads the pointer and sets it to the same place, so the view gets a mouse
  // move and brings cross-hair and rubber band up to date.
  virtual void RefreshPointer() = 0;
  // The view's scroll routine for a scroll answer; its result is the next
  // function number.
  virtual int ViewScroll(const FuncTblRec* row, int flag, DinRequest* req) = 0;

  // A standard message box (texts UTF-8); the pressed button.
  virtual int MessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption,
                         unsigned style) = 0;
  // A message box of a command handler: shows the pointer, releases the
  // view's capture, shows the box, repaints the view at once.
  virtual int ViewMessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption,
                             unsigned style) = 0;
  virtual void MessageBeep(unsigned kind) = 0;

  // The settings bar's indicator of one coordinate-input mode.
  virtual void ShowZahyouMode(ZahyouModeBit mode, int on) = 0;
  // The button bar's data kind.
  virtual void SetButtonBarDataKind(int kind) = 0;

  // Pointer: its screen position when it lies inside the view's window
  // rectangle (false otherwise), placing it, and the view's pointer services.
  virtual bool PointerInView(int* x, int* y) = 0;
  virtual void SetPointerPos(int x, int y) = 0;
  virtual void ViewCursorToCenter() = 0;
  // Hides the cross-hair, releases clip and capture, clears the capture flag
  // and parks the pointer 60 pixels right of and 60 below the view's top right.
  virtual void ViewReleaseCursor() = 0;
  // Sets the view's capture flag and clears its left-button-down flag.
  virtual void MarkViewCaptured() = 0;

  // The command thread is about to block for an answer to req (null when the
  // stack is empty).
  virtual void OnAnswerWait(const DinRequest* req) = 0;
};

// Installs the port (null: the quiet default, which only forwards boxes and
// beeps to the platform). Install before the command thread starts.
void SHELL_SetPort(ShellPort* port);
ShellPort& SHELL_Port();
