// Message boxes and beeps.
//
// Any thread may ask for a box: it is shown on the UI thread while the caller
// waits. Texts are UTF-8 (callers convert record texts with FromSjis). Button,
// icon and result codes keep the values the rest of the system compares against.
// Tests install a hook that answers every box from a script and records it.
#pragma once
#include <functional>
#include <string>

namespace plat {

using Hwnd = void*;  // a window of the program (a QWidget* in the Qt back end); null = active window

// Buttons (low nibble), icons, default button.
enum : unsigned {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5,
  MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
  MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200,
  MB_APPLMODAL = 0x0000, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000,
  MB_TOPMOST = 0x40000, MB_SETFOREGROUND = 0x10000,
};
// Results.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxCall {
  Hwnd owner;
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  unsigned type;        // MB_ flags
};

// Shows the box (or asks the hook) and returns the pressed button's ID.
int MessageBox(Hwnd owner, const std::string& text, const std::string& caption, unsigned type);

// The hook answers every box instead of the screen while set (tests). Pass an
// empty function to remove it.
using MessageBoxHook = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Beeps: kind is 0xFFFFFFFF (simple beep) or an MB_ICON value, as the callers
// distinguish them. Tests observe them through the hook.
void MessageBeep(unsigned kind);
using BeepHook = std::function<void(unsigned kind)>;
void SetBeepHook(BeepHook hook);

}  // namespace plat
