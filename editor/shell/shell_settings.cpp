// Title, "ctsetup.bin" and window positions.
#include "editor/shell/shell_settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/settings/registry.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_entries.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/sjis.h"

namespace {

// Keeps five layout values of the shortcut panel in a small binary file and in MainWndState,
// builds the main window's title, and checks whether a remembered window position can still be
// used. The file holds bare numbers, so Field's order alone tells them apart for reading and
// writing. Window effects go through g_screen_ops; until it is installed the placement functions
// return 0 and leave the coordinates alone. ToolWindowPlace and WindowKeepOnScreen both build on
// WindowPosOnScreen.
MainScreenOps* g_screen_ops = nullptr;

constexpr const char* kOpenCaption = "開く";

std::string CtsetupPath() { return plat::ProgramFolder() + "ctsetup.bin"; }

// This order is the file's layout, at byte offsets 0, 4, 8, 12 and 16; changing it would misread
// files already written. i must be 0 to 4.
int32_t* Field(MainWndState* st, int i) {
  int32_t* fields[] = {&st->panels.commandPanelSetting1, &st->panels.commandPanelSetting2, &st->commandPanelX,
                       &st->commandPanelY, &st->panels.commandPanelShown};
  return fields[i];
}

// Four bytes little-endian at a time; a read at the end leaves the value.
bool ReadField(FILE* f, int32_t* v) {
  unsigned char b[4];
  const size_t n = std::fread(b, 1, 4, f);
  // Bytes 0A 00 00 00 give 10. The end of the file still counts as success, so a 10-byte file
  // supplies two values and the other three stay.
  if (n == 4) *v = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  return !std::ferror(f);
}

bool WriteAll(FILE* f, MainWndState* st) {
  for (int i = 0; i < 5; ++i) {
    const uint32_t v = static_cast<uint32_t>(*Field(st, i));
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    if (std::fwrite(b, 1, 4, f) != 4) return false;
  }
  return true;
}

FILE* CreateOrReport() {
  FILE* f = std::fopen(CtsetupPath().c_str(), "wb");
  if (!f) ErrMsgFormat(nullptr, errno, kOpenCaption);
  return f;
}

int WriteAndClose(FILE* f, MainWndState* st) {
  const bool ok = WriteAll(f, st);
  // Taken before fclose, which may overwrite the errno of a failed write.
  const int err = errno;
  // fclose stands first so that the file is closed even after a failed write. Its own failure
  // counts too, as buffered bytes may reach the disk only then.
  if (std::fclose(f) != 0 || !ok) {
    ErrMsgFormat(nullptr, err, kOpenCaption);
    return 0;
  }
  return 1;
}

}  // namespace

void MAIN_SetScreenOps(MainScreenOps* ops) { g_screen_ops = ops; }
MainScreenOps* MAIN_ScreenOps() { return g_screen_ops; }

namespace {
std::string g_joinedDesign;
}  // namespace

void MAIN_SetJoinedDesign(const std::string& path) { g_joinedDesign = path; }

std::string MAIN_TitleText() {
  if (!g_joinedDesign.empty()) return "ZU-Vorev - [" + plat::DisplayPath(g_joinedDesign) + "] - Ver." + kShellVersion;
  char buf[256] = {};
  std::string recent;
  if (plat::ReadStringSetting(plat::SettingsRoot::kUser, kEnvRegistryKey, "Recent Filename", &recent))
    std::snprintf(buf, sizeof buf, "%s", recent.c_str());
  // The hook gets the buffer that already holds the recent file name, so whatever it writes there
  // wins.
  if (kShellEntries.iniGetLastDesignPath)
    kShellEntries.iniGetLastDesignPath(plat::ProgramFolderWindows().c_str(), buf, sizeof buf);
  return "ZU-Vorev - [" + plat::DisplayPath(buf) + "] - Ver." + kShellVersion;
}

void MAIN_SetTitle() {
  if (g_screen_ops) g_screen_ops->SetMainTitle(MAIN_TitleText());
}

int CTSETUP_Load(MainWndState* st) {
  if (FILE* f = std::fopen(CtsetupPath().c_str(), "rb")) {
    int32_t values[5];
    // Reading goes into a copy seeded with the current values: a short file keeps what it lacks,
    // and a read error leaves st unchanged.
    for (int i = 0; i < 5; ++i) values[i] = *Field(st, i);
    bool ok = true;
    for (int i = 0; i < 5 && ok; ++i) ok = ReadField(f, &values[i]);
    const int err = errno;
    std::fclose(f);
    if (!ok) {
      ErrMsgFormat(nullptr, err, kOpenCaption);
      return 0;
    }
    for (int i = 0; i < 5; ++i) *Field(st, i) = values[i];
    return 1;
  }
  FILE* f = CreateOrReport();
  if (!f) return 0;
  // In Field's order: horizontal, medium size, at (10, 10), not shown.
  const int32_t defaults[5] = {0, 1, 10, 10, 0};
  for (int i = 0; i < 5; ++i) *Field(st, i) = defaults[i];
  return WriteAndClose(f, st);
}

int CTSETUP_Save(MainWndState* st) {
  FILE* f = CreateOrReport();
  if (!f) return 0;
  // Cleared only once the file is open, so a failed open leaves st as it was.
  st->panels.commandPanelShown = 0;
  return WriteAndClose(f, st);
}

int CTSETUP_SaveAndClose(MainWndState* st) {
  FILE* f = CreateOrReport();
  if (!f) return 0;
  st->panels.commandPanelShown = 0;
  if (st->commandPanel) {
    // Closed before the write, so the position it stores reaches the file. The flag is set
    // afterwards because the panel's closeEvent, should it run here, saves with the flag cleared.
    if (g_screen_ops) g_screen_ops->CloseCommandPanel(st->commandPanel, &st->commandPanelX, &st->commandPanelY);
    st->panels.commandPanelShown = 1;
    st->commandPanel = nullptr;
  }
  return WriteAndClose(f, st);
}

int WindowPosOnScreen(int* x, int* y, int width, int height) {
  if (!g_screen_ops) return 0;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  g_screen_ops->VirtualScreen(&vx, &vy, &vw, &vh);
  // For a virtual screen of 1920 x 1080 at (0, 0) and a 300 x 200 window, x may run from 0 to 1820
  // and y from -20 to 980.
  const bool on_screen = *x + width / 2 >= vx && *y + 20 >= vy && vh >= *y + height / 2 && vw >= *x + width / 3 &&
                         *x >= vx && vx + vw >= *x;
  if (on_screen) return 0;
  int tx = 0, ty = 0;
  if (!g_screen_ops->ViewScreenTopLeft(&tx, &ty)) return 0;
  *x = tx;
  *y = ty;
  return 1;
}

int ToolWindowPlace(int* x, int* y, int width, int height) {
  if (!g_screen_ops) return 0;
  int bx = 0, by = 0, bw = 0, bh = 0;
  // Strict comparisons make edges that merely touch count as clear: with bars ending at 100, y =
  // 100 does not overlap.
  const bool overBars = g_screen_ops->BarsBox(&bx, &by, &bw, &bh) && *x < bx + bw && bx < *x + width &&
                        *y < by + bh && by < *y + height;
  if (!overBars) return WindowPosOnScreen(x, y, width, height);
  int tx = 0, ty = 0;
  if (!g_screen_ops->ViewScreenTopLeft(&tx, &ty)) return 0;
  *x = tx;
  *y = ty;
  return 1;
}

int WindowKeepOnScreen(plat::Hwnd w, bool to_third) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!g_screen_ops || !g_screen_ops->WindowFrame(w, &x, &y, &width, &height)) return 0;
  if (!WindowPosOnScreen(&x, &y, width, height)) return 0;
  if (to_third) {
    int vx = 0, vy = 0, vw = 0, vh = 0;
    g_screen_ops->VirtualScreen(&vx, &vy, &vw, &vh);
    // Replaces the view's corner just chosen; 1920 x 1080 gives (640, 360). A view is still
    // needed, since WindowPosOnScreen returns 0 without one.
    x = vw / 3;
    y = vh / 3;
  }
  g_screen_ops->MoveWindowTo(w, x, y);
  return 1;
}
