// The opening dialog's logic, Qt-free.
#include "editor/shell/opening_model.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/base/settings/registry.h"
#include "core/db/store/dozar_file.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_settings.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/settings.h"

// Decides what the opening dialog shows, where it stands and what a click means, without touching
// any widget. The recent line and the kept placement are read from files in the program folder,
// and a missing or damaged placement simply leads to centring on the primary screen. Clicks change
// only the OpeningDlgParam passed in, so the caller's block carries the result.
std::string OpenDlg_VersionLine() { return std::string("Tolva Ver. ") + kShellVersion; }

OpeningRecent OpenDlg_RecentLine() {
  const std::string folder = plat::ProgramFolder();
  std::string mode;
  if (DozarReadValue(folder, "%qvmode:", &mode) && std::atoi(mode.c_str()) == 2) return {" no file", false};
  // Without a work file there is nothing to continue.
  if (!std::ifstream(folder + "qntolva.wps")) return {" no file", false};
  // This default stays, and is stored as the recent name, when no iniGetWpsName entry is set.
  char name[100] = " no name ";
  if (kShellEntries.iniGetWpsName) kShellEntries.iniGetWpsName(name, sizeof name);
  plat::WriteStringSetting(plat::SettingsRoot::kUser, kEnvRegistryKey, "Recent Filename", name);
  return {name, true};
}

// Takes the bytes as they lie in memory, so field order and byte order are part of the stored
// form. The 44 bytes give 88 digits and the checksum two more, 90 in all.
std::string PlacementEncode(const WindowPlacement& p) {
  const auto* b = reinterpret_cast<const unsigned char*>(&p);
  std::string out;
  unsigned sum = 0;
  // Two digits and the terminating zero.
  char hex[3];
  for (size_t i = 0; i < sizeof p; ++i) {
    std::snprintf(hex, sizeof hex, "%02X", b[i]);
    out += hex;
    sum += b[i];
  }
  // Only the low byte is kept: a sum of 300 is stored as 2C, which is 44.
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  return out + hex;
}

// Fills a local buffer first and copies it at the end, so *p is unchanged on every failure.
bool PlacementDecode(const std::string& text, WindowPlacement* p) {
  if (text.size() != 2 * (sizeof *p + 1)) return false;
  unsigned char bytes[sizeof *p + 1];
  for (size_t i = 0; i < sizeof bytes; ++i) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[2 * i + k];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                   : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      // The high digit comes first: "2C" gives 2 * 16 + 12 = 44.
      v = v * 16 + static_cast<unsigned>(d);
    }
    bytes[i] = static_cast<unsigned char>(v);
  }
  unsigned sum = 0;
  for (size_t i = 0; i < sizeof *p; ++i) sum += bytes[i];
  if ((sum & 0xFF) != bytes[sizeof *p]) return false;
  std::memcpy(p, bytes, sizeof *p);
  return true;
}

bool PlacementRead(WindowPlacement* p) {
  std::ifstream in(plat::ResolveExisting(plat::ProgramFolder() + "QnDozar.are"), std::ios::binary);
  if (!in) return false;
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    // Binary mode keeps the carriage return of a CR LF line, which would spoil both the section
    // match and the length check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // Any other section header switches this off again, so a PLACEMENT line elsewhere is passed
      // over.
      in_section = line == "[WINDOW]";
      continue;
    }
    // The first such line settles the result, even if it fails to decode. The 10 is the length of
    // "PLACEMENT=".
    if (in_section && line.rfind("PLACEMENT=", 0) == 0) return PlacementDecode(line.substr(10), p);
  }
  return false;
}

// With a kept rectangle of (200, 100) to (1400, 900) on a 1920 by 1080 screen at the origin, a 400
// by 300 dialog goes to x = 200 + (1200 - 400) / 2 = 600 and y = 100 + (800 - 300) / 2 = 350.
void OpenDlg_Position(const WindowPlacement* kept, const ScreenRect& vs, int primary_w, int primary_h, int dialog_w,
                      int dialog_h, int* x, int* y) {
  if (kept && kept->flags != 0) {
    const int kx = kept->left, ky = kept->top;
    if (kx + 100 >= vs.x && ky + 20 >= vs.y && vs.height >= ky + 100 && vs.width >= kx + 33 && kx >= vs.x &&
        vs.x + vs.width >= kx) {
      *x = kx + (kept->right - kept->left - dialog_w) / 2;
      *y = ky + (kept->bottom - kept->top - dialog_h) / 2;
      return;
    }
  }
  *x = (primary_w - dialog_w) / 2;
  *y = (primary_h - dialog_h) / 2;
}

// Check boxes are handled first, whatever the notification, and never end the dialog.
bool OpenDlg_OnCommand(OpeningDlgParam* param, int id, int notification, int checked, bool (*ask_new)()) {
  switch (id) {
    case OPEN_VERIFY: param->verify = checked; return false;
    case OPEN_FLASH: param->flash = checked; return false;
    case OPEN_CONCURRENT: param->concurrent = checked; return false;
    default: break;
  }
  if (notification != 0) return false;
  switch (id) {
    case OPEN_CONTINUE: param->choice = START_CONTINUE; return true;
    case OPEN_OPEN: param->choice = START_OPEN; return true;
    case OPEN_SELECTED_OPEN: param->choice = START_OPEN_SELECTED; return true;
    case OPEN_CANCEL: param->choice = START_EXIT; return true;
    case OPEN_NEW:
      // A refused question leaves choice untouched and the dialog open, so the user can pick
      // again.
      if (!ask_new || !ask_new()) return false;
      param->choice = START_NEW;
      return true;
    default: return false;
  }
}

bool OpenDlg_AskNew() {
  return plat::MessageBox(nullptr, EDT_LoadString(EDS_OPEN_NEW_QUESTION), EDT_LoadString(EDS_OPEN_NEW_CAPTION),
                          plat::MB_OKCANCEL | plat::MB_ICONINFORMATION) == plat::IDOK;
}
