// The check menu's launchers: the list of check results and the output of
// the correct netlist (the netlist as the copper connects it) into a net
// file, with the check's option word they share with the net check.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/file_dialog.h"
#include "platform/msgbox.h"

// The check's 16-bit option word: bit 0x1 keeps a pad off a line whose body
// it only crosses, bit 0x4 keeps two equal pads at one spot apart (net
// check); the correct-net output sets bit 0x8 before it writes.
inline constexpr uint16_t kCheckOptCorrectNetOut = 0x8;
std::atomic<uint16_t>& DrcCheckOptions();

// What the design rule check provides to the launchers: its result dialog,
// the pin numbering of the net file and the net-file writer. Unset until the
// check installs them (the launchers then do nothing more than their own part).
struct CheckLauncherPorts {
  int (*resultDialog)(plat::Hwnd owner) = nullptr;
  int (*setPinTable)() = nullptr;
  int (*outNetFile)(plat::Hwnd owner, const char* path) = nullptr;
};
void CheckLaunchers_SetPorts(const CheckLauncherPorts& ports);

// Menu handlers, called on the UI thread with the main window: each runs its
// dialog modally and returns 1.
int CMD_DrcResultDisp(plat::Hwnd owner);
int CMD_CorrectNetOut(plat::Hwnd owner);

// ---- The correct-net dialog's work, without the window ----

inline constexpr size_t kNetFileTextMax = 259;  // bytes the file-name field gives

// The proposal: the design's folder, "default" and ".net".
std::string NetFileDlg_InitialPath(const char* designFolder);
// The text up to and including its last backslash (Shift-JIS aware: a 0x5C
// trail byte is no separator); "" when it has none.
std::string NetFileDlg_Folder(const std::string& text);
// The common file dialog for net files: mode 1 opens (file must exist),
// mode 2 saves (asks before replacing). The chosen stored path, or "" after
// Cancel or for another mode.
std::string NetFileDlg_Choose(int mode, plat::Hwnd owner, const std::string& folder);
// Button "…": the new text of the field (the old one when cancelled).
std::string NetFileDlg_Browse(plat::Hwnd owner, const std::string& text);
// Button "出力": sets the option bit, numbers the pins and writes the file.
void NetFileDlg_Output(plat::Hwnd owner, const std::string& text);

// The dialog window (correct_net_dialog.cpp).
int NetFileDlg_Run(plat::Hwnd owner);
