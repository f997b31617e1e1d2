// The automatic void's confirmation dialog without its window: the record the
// command fills and reads back, the level texts, what each button writes,
// and where the dialog stands.
#pragma once
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

inline constexpr int kAvcTemplate = 307;
inline constexpr int kAvcRun = 1, kAvcCancel = 2, kAvcSourceLevel = 1769, kAvcOutputLevel = 1705;

struct AutoVoidConfirm {
  char sourceLevel[64];  // CP932, "%3d  %s"
  char outputLevel[64];
  char answer[64];       // "1" run, "0" cancel
  int32_t centreX;       // screen pixels
  int32_t centreY;
};

// "%3d  %s" of the level number and its name (CP932), cut to the field.
void AutoVoidConfirm_SetLevel(char (&field)[64], int16_t level, const char* name);
// A button (or the close box, which sends kAvcCancel) pressed: the answer
// written; true when the dialog ends. Other commands are ignored.
bool AutoVoidConfirm_Command(AutoVoidConfirm& c, int id);
// True when the answer is a number other than 0.
bool AutoVoidConfirm_Go(const AutoVoidConfirm& c);
// The top-left corner that puts a dialog of the size on the record's centre,
// wherever that lies on the screen.
FmtXY AutoVoidConfirm_TopLeft(const AutoVoidConfirm& c, int width, int height);

// The window (set by the editor at start): runs the dialog modally on the UI
// thread. The view's centre in screen pixels comes from the window side too.
using AutoVoidConfirmWindow = void (*)(plat::Hwnd owner, AutoVoidConfirm* c);
using AutoVoidConfirmCentre = FmtXY (*)(plat::Hwnd view);
void AutoVoidConfirm_SetWindow(AutoVoidConfirmWindow window, AutoVoidConfirmCentre centre);
// The centre of the view's screen rectangle ({0, 0} without a window).
FmtXY AutoVoidConfirm_ViewCentre(plat::Hwnd view);
// Runs the dialog from any thread, the answer "0" until a button writes it;
// the result is always 0 (the caller reads the answer).
int AutoVoidConfirmDlg(plat::Hwnd owner, AutoVoidConfirm* c);
