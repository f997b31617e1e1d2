// The main window's layout and its margin: formulas in client pixels, with
// integer divisions, from the character width (cw), the line height (lh) and
// the drop-down combo height (hc).
#include "editor/shell/main_layout.h"

#include "editor/shell/design_in_bars.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/pages/environ_lookup.h"
#include "editor/shell/main_ops.h"
#include "core/base/grid/grid.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_session.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/concurrent_join.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shortcut_panel.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "platform/msgbox.h"
#include "platform/ui_thread.h"

namespace {

// Neither this pointer nor g_state is owned here: nothing in this code deletes them. g_ops is null
// until MAIN_SetOps runs, so callers test it, and the rectangle arithmetic still completes without
// it.
MainWindowOps* g_ops = nullptr;
MainWndState* g_state = nullptr;

// Everything below the button bar follows from its bottom edge ("top").
void PlaceBelowTop(MainWndState* st, int w, int h) {
  // Reads btnBarRect and the heights of the setting and status bars, so those must be set before
  // the call. Example: w 1000, h 700, cw 8, lh 16 and a 24-pixel combo give top 23, attribute bar
  // at (336, 677), setting bar y 557, menu list y 22 with height 536, and a view of 888 by 637.
  const int cw = st->charWidth, lh = st->lineHeight;
  const int top = st->btnBarRect.y + st->btnBarRect.height;
  st->atrBarRect.x = w - 83 * cw;
  st->atrBarRect.y = h - (3 * lh) / 2 + 1;
  st->statusBarRect.x = -1;
  st->statusBarRect.width = w - 83 * cw + 2;  // negative on a narrow window, moved unchecked
  st->statusBarRect.y = st->atrBarRect.y;
  st->setBarRect.x = w - 12 * cw + 1;
  // The +2 makes the bars overlap by a pixel or two, so neighbouring borders coincide instead of
  // leaving a gap. The setting bar hangs from the status bar, and the menu list takes what remains
  // above it, so this order of assignments matters.
  st->setBarRect.y = st->statusBarRect.y - st->setBarRect.height + 2;
  st->menuListRect.x = w - 12 * cw + 1;
  st->menuListRect.height = st->setBarRect.y - top + 2;
  st->menuListRect.y = top - 1;
  st->viewRect.width = w - 12 * cw - 2 * cw;
  st->viewRect.height = h - top - st->statusBarRect.height - lh;
}

}  // namespace

void MAIN_SetOps(MainWindowOps* ops) { g_ops = ops; }
MainWindowOps* MAIN_Ops() { return g_ops; }
MainWndState* MAIN_GetState() { return g_state; }
void MAIN_SetState(MainWndState* state) { g_state = state; }

// Sets the sizes that stay fixed for the window's life, then derives the rest. Later resizes go
// through MAIN_OnSize, which changes only the button bar's width and whatever PlaceBelowTop
// computes; the view's x and y are set here alone.
void MAIN_LayoutAtCreate(MainWndState* st, int w, int h, int hc) {
  const int cw = st->charWidth, lh = st->lineHeight;
  st->btnBarRect = {-1, -1, w + 2, hc};
  st->atrBarRect.width = 83 * cw;
  st->atrBarRect.height = (3 * lh) / 2;
  st->statusBarRect.height = (3 * lh) / 2;
  st->setBarRect.width = 12 * cw;
  st->setBarRect.height = 5 * hc + 2;
  st->menuListRect.width = 12 * cw;
  PlaceBelowTop(st, w, h);
  st->viewRect.x = cw;
  st->viewRect.y = st->btnBarRect.y + st->btnBarRect.height + lh / 2;
}

void MAIN_OnSize(MainWndState* st, int size_type, int w, int h) {
  if (!st) return;
  st->btnBarRect.width = w + 2;
  PlaceBelowTop(st, w, h);
  plat::Hwnd panel = PANEL_ActiveWindow(st);
  MainRect panel_rect{};
  if (panel && g_ops) {
    const int ph = g_ops->PanelHeight(panel);
    // The panel takes its height from the bottom of the menu list, sharing one border pixel. A
    // list at y 22 with height 536 and a panel of 200 give a list of 337 and a panel at y 358,
    // ending at 558 as the list did before. PlaceBelowTop recomputes the list height on each
    // resize, so the subtraction does not accumulate.
    st->menuListRect.height -= ph - 1;
    panel_rect = {st->menuListRect.x, st->menuListRect.y + st->menuListRect.height - 1, st->menuListRect.width, ph};
  }
  if (!g_ops) return;
  g_ops->MoveChild(st->btnBar, st->btnBarRect, true);
  g_ops->MoveChild(st->setBar, st->setBarRect, true);
  g_ops->MoveChild(st->menuList, st->menuListRect, true);
  if (panel) g_ops->MoveChild(panel, panel_rect, false);
  g_ops->MoveChild(st->atrBar, st->atrBarRect, true);
  g_ops->MoveChild(st->statusBar, st->statusBarRect, true);
  // For other size kinds, such as minimizing, the view window is not moved, although viewRect
  // already holds the new numbers.
  if (size_type == MAIN_SIZE_RESTORED || size_type == MAIN_SIZE_MAXIMIZED) {
    g_ops->MoveChild(st->view, st->viewRect, false);
    if (st->windowMap) g_ops->NotifyWindowMap();
  }
}

// Returns a bit sum: 1 left, 2 right, 4 top, 8 bottom; 0 is the middle and -1 is outside or over
// the menu list column. The outer fifths count as edges: with right = 904 a fifth is 180, so x
// below 180 is left and x above 720 is right. Opposite bits cannot occur together, so corners are
// 5, 6, 9 and 10.
int MAIN_EdgeHitTest(const MainWndState* st, int client_w, int client_h, int x, int y) {
  const int right = client_w - (st ? st->menuListRect.width : 0);
  const int bottom = client_h;
  if (x < 0 || y < 0 || x >= right || y >= bottom) return -1;
  int code = 0;
  if (x < right / 5) code += 1;
  if (x > 4 * (right / 5)) code += 2;
  if (y < bottom / 5) code += 4;
  if (y > 4 * (bottom / 5)) code += 8;
  return code;
}

int MAIN_EdgeCursor(int code) {
  switch (code) {
    case 1: return MAIN_CURSOR_LEFT;
    case 2: return MAIN_CURSOR_RIGHT;
    case 4: return MAIN_CURSOR_TOP;
    case 5: return MAIN_CURSOR_TOP_LEFT;
    case 6: return MAIN_CURSOR_TOP_RIGHT;
    case 8: return MAIN_CURSOR_BOTTOM;
    case 9: return MAIN_CURSOR_BOTTOM_LEFT;
    case 10: return MAIN_CURSOR_BOTTOM_RIGHT;
    default: return 0;
  }
}

// The high byte tells the axis (1 horizontal, 2 vertical, 3 corner) and the low byte the direction
// within it. Bottom is 2 under the vertical axis, not 1. Middle and outside give 0.
int MAIN_EdgeScrollWord(int code) {
  switch (code) {
    case 1: return 1 * 256 + 0;
    case 2: return 1 * 256 + 1;
    case 4: return 2 * 256 + 0;
    case 8: return 2 * 256 + 2;
    case 5: return 3 * 256 + 0;
    case 6: return 3 * 256 + 1;
    case 9: return 3 * 256 + 2;
    case 10: return 3 * 256 + 3;
    default: return 0;
  }
}

void MAIN_OnMouseMove(const MainWndState* st, int client_w, int client_h, int x, int y) {
  const int cursor = MAIN_EdgeCursor(MAIN_EdgeHitTest(st, client_w, client_h, x, y));
  if (cursor && g_ops) g_ops->SetCursor(cursor);
}

void MAIN_OnLButtonUp(const MainWndState* st, int client_w, int client_h, int x, int y) {
  const int word = MAIN_EdgeScrollWord(MAIN_EdgeHitTest(st, client_w, client_h, x, y));
  // The word travels in the upper 16 bits, where WM_COMMAND carries the notification code. Bottom
  // right gives 3 * 256 + 3 = 771 there. The command is posted even when the word is 0.
  if (g_ops) g_ops->PostCommand(178u | (static_cast<uint32_t>(word) << 16), 0);
}

// Returns the former kind so that a caller can put it back later. A kind outside 0 to 3 is still
// stored but leaves the cursor shape alone. Without a state the answer is 0, the same as for kind
// 0.
int MAIN_OnSetCursorKind(MainWndState* st, int kind) {
  if (!st) return 0;
  if (kind != 0 && g_ops) g_ops->HideViewCrossHair();
  static constexpr int kCursorOfKind[] = {MAIN_CURSOR_CROSS, MAIN_CURSOR_KIND1, MAIN_CURSOR_WAIT, MAIN_CURSOR_KIND3};
  if (kind >= 0 && kind <= 3 && g_ops) g_ops->SetCursor(kCursorOfKind[kind]);
  const int previous = st->cursorKind;
  st->cursorKind = kind;
  return previous;
}

// Counts up the number after the last underscore: "board" and "board_" become "board_1", "board_x"
// becomes "board_x_1", "board_99" becomes "board_100". An extension counts as part of the suffix,
// so "a_1.x" becomes "a_1.x_1".
int FileName_IncSuffix(char* name, int size) {
  char* under = std::strrchr(name, '_');
  std::string result = name;
  if (!under) {
    result += "_1";
  } else {
    const char* digits = under + 1;
    const size_t n = std::strlen(digits);
    const bool all_digits = std::strspn(digits, "0123456789") == n;
    // Must be tested before all_digits, which is also true for an empty suffix.
    if (n == 0) {
      result += "1";
    } else if (!all_digits) {
      result += "_1";
    } else {
      // Any length of digits: add 1 to the decimal string itself.
      std::string number(digits);
      // Carries from the right: each trailing 9 turns to 0 until a digit can be raised. If i runs
      // below 0 all digits were 9, and a leading 1 is added: "99" goes through "00" to "100".
      int i = static_cast<int>(number.size()) - 1;
      while (i >= 0 && number[i] == '9') number[i--] = '0';
      if (i < 0) number.insert(number.begin(), '1');
      else ++number[i];
      // Zero padding is not kept: "009" becomes "010" and then "10".
      number.erase(0, number.find_first_not_of('0') == std::string::npos ? number.size() - 1
                                                                            : number.find_first_not_of('0'));
      result.resize(under + 1 - name);
      result += number;
    }
  }
  // The result is cut to size - 1 characters if it does not fit, and the return value is 1 all the
  // same.
  if (size > 0) std::snprintf(name, size, "%s", result.c_str());
  return 1;
}

namespace {

void SessionError(int text_id, const char* detail) {
  std::string text = EDT_LoadString(text_id);
  // Plain replacement of the first "%s", not printf formatting, so percent signs inside detail are
  // shown as they are.
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, detail ? detail : "");
  plat::MessageBox(nullptr, text, EDT_LoadString(EDS_MAIN_CAPTION), plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

// Builds the manager, then the client, then connects; a failing step releases what was built
// before it, client first, and returns 0. The hooks are installed before connecting, so they are
// in place for anything the connection triggers.
int MAIN_StartSession(plat::Hwnd window) {
  const int mode = ENGENV_ConcurrentMode();
  if (!TZM_Create(window, mode, kTzmProductKey)) {
    SessionError(EDS_MAIN_NO_MANAGER, nullptr);
    return 0;
  }
  TzcClientRec* client = TZMC_Create(window, mode);
  if (!client) {
    TZM_Release();
    SessionError(EDS_MAIN_NO_CLIENT, nullptr);
    return 0;
  }
  TzcHooks_Install(client);
  // A null message means the connection succeeded.
  if (const char* error = TZMC_ErrorMsg(TZMC_Connect(TZMC_GetClient()))) {
    TZMC_Release();
    TZM_Release();
    SessionError(EDS_MAIN_NO_CONNECT, error);
    return 0;
  }
  return 1;
}

// Touches bar windows, so MAIN_StartByChoice runs it through CallOnUiThread.
void MAIN_ShowDesignInBars() {
  SETBAR_ShowGridName();
  SETBAR_Refresh();
  BTNBAR_FillLineList();
  BTNBAR_FillViaList();
  BTNBAR_FillLevelList();
  ATRBAR_ShowToggles();
}

int MAIN_StartByChoice(int choice, intptr_t main_window) {
  // A second designer takes the design the serving editor has, whatever the
  // choice.
  if (const int child = MAIN_JoinRunningDesign(reinterpret_cast<plat::Hwnd>(main_window)); child >= 0) {
    // A negative child means no running design was joined and the normal start goes on; 0 or more
    // ends the start here and is the return value.
    if (child) plat::CallOnUiThread([] {
      MAIN_ShowDesignInBars();
      MAIN_SetTitle();
    });
    return child;
  }
  // Returns before the join request below, which this choice does not make here.
  if (choice == START_NEW) {
    if (g_ops) g_ops->PostCommand(172, main_window);
    return 1;
  }
  // Joined, the networked client answers its permit number (1-8); alone, 0.
  const int joined = TZMC_ReqJoin(TZMC_GetClient(), 1, kTzmProductKey);
  if (joined < 0) {
    TZMC_Release();
    SessionError(EDS_MAIN_NO_JOIN, TZMC_ErrorMsg(joined));
    return 0;
  }
  // The shift binds before the OR: command 40140 with notification code 1 in the high word, 105676
  // in all.
  if ((choice == START_OPEN || choice == START_OPEN_SELECTED) && g_ops) g_ops->PostCommand(40140u | 1u << 16, 0);
  if (choice == START_CONTINUE) plat::CallOnUiThread(MAIN_ShowDesignInBars);
  return 1;
}

void MAIN_OnChar(int code) { VIEW_OnChar(code); }

int MAIN_SetCursorKind(int kind) {
  int previous = 0;
  // The lambda writes to a local by reference, so this relies on CallOnUiThread returning only
  // after it has run.
  plat::CallOnUiThread([&] { previous = MAIN_OnSetCursorKind(g_state, kind); });
  return previous;
}

void MAIN_OnActivate(MainWndState* st, bool active) {
  if (!st) return;
  // Runs on losing and on gaining activation alike, so a held pointer does not outlast either
  // change.
  if (ViewWndState* v = VIEW_GetState(); v && v->pointerHeld) VIEW_ReleaseInput();
  st->active = active ? 1 : 0;
}

int MAIN_OnRecreatePanels() { return g_state ? PANEL_RecreateAll(g_state) : 0; }

void MAIN_OnZoomToRect(int no_push, const int32_t rect[4]) {
  // The flag is inverted on the way: only no_push equal to 1 passes 0, any other value passes 1.
  VIEW_ZoomArea(rect[0], rect[1], rect[2], rect[3], no_push == 1 ? 0 : 1);
}

void MAIN_OnGetViewArea(int32_t rect[4]) {
  const ViewWndState* v = VIEW_GetState();
  // Without a view rect is left untouched, so the caller must have filled it beforehand if it
  // reads it regardless.
  if (!v) return;
  rect[0] = v->x1;
  rect[1] = v->y1;
  rect[2] = v->x2;
  rect[3] = v->y2;
}

void MAIN_FinishCreate(MainWndState* st) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) {
    for (int n : {4, 7}) {
      // The present limit is read first so that its max is handed back unchanged along with 1000.
      const EnvSizeLimit l = ENV_GetSizeLimit(env, n);
      ENV_SetSizeLimit(env, n, l.max, 1000);
    }
    ATRBAR_ShowToggles();
  }
  VIEW_Invalidate(nullptr, 1, 1);
  ShortcutPanelReopen(st);
}

void MAIN_ReadGridLimits(MainWndState* st, const char* folder) {
  // Both readers are optional entries. When one is missing, the limit already in st->panels stays
  // and is still passed on to the grid display below.
  if (kShellEntries.iniGetMainGrid) st->panels.mainGridLimit = kShellEntries.iniGetMainGrid(folder);
  if (kShellEntries.iniGetSubGrid) st->panels.subGridLimit = kShellEntries.iniGetSubGrid(folder);
  SetDspMainGrdLimit(st->panels.mainGridLimit);
  SetDspSubGrdLimit(st->panels.subGridLimit);
}
