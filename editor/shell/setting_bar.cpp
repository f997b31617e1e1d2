// The settings bar's logic: lock modes in two contexts, snapping switches,
// the input-grid slot and the coordinate-mode indicators.
#include "editor/shell/setting_bar.h"

#include <cstdio>
#include <cstring>

#include "core/base/grid/grid.h"
#include "core/base/grid/grid_object.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/view_area.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Null until the bar window installs itself and again after its destruction, so each use tests it
// first. Lock and mode values are still kept meanwhile.
SetBarOps* g_ops = nullptr;
int g_savedFree = 0;     // the lock of the free context while a command context runs
int g_savedCommand = 2;  // the lock of the command context while the free one runs
int g_contextFallback = 0;
bool g_abs = false, g_rel = false, g_assign = false;

// Returns a reference so that callers can assign the context as well as read it; without a main
// window state the fallback variable takes its place.
int& Context() {
  MainWndState* st = MAIN_GetState();
  return st ? st->lockContext : g_contextFallback;
}

EnvironTable* Env() { return ENV_Of(DDM_SessionContext()); }
int Lock() { return Env() ? ENV_GetLock(Env()) : 0; }
void SetLock(int v) {
  if (Env()) ENV_SetLock(Env(), v);
}

void Post(int id, int code, intptr_t control) {
  // The id goes into the low 16 bits and the notification code into the high 16: id 40136 (0x9CC8)
  // with code 1 gives 0x00019CC8. The mask keeps a wider id out of the code's half.
  if (MainWindowOps* m = MAIN_Ops()) m->PostCommand(static_cast<uint32_t>(id & 0xFFFF) | static_cast<uint32_t>(code) << 16, control);
}

void Enable(int id, bool on) {
  if (g_ops) g_ops->Enable(id, on);
}

// Rewrites captions and checks from the environment. Whether the angle button is enabled is not
// touched here, so code that changes the lock must call Enable itself.
void RefreshNow() {
  if (!g_ops) return;
  char text[16];
  std::snprintf(text, sizeof text, "%c", GRD_GetCurrentGridGroupChar(SYS_GetGridBlock(DDM_SessionContext())));
  g_ops->SetCaption(SETBAR_GRID_GROUP, text);
  EnvironTable* env = Env();
  g_ops->SetChecked(SETBAR_LEAD_IN, env && ENV_GetLeadin(env));
  g_ops->SetChecked(SETBAR_EDGE, env && ENV_GetEdge(env));
  g_ops->SetCaption(SETBAR_LOCK, SETBAR_LockCaption(Lock()));
  std::snprintf(text, sizeof text, EDT_LoadString(EDS_LOCK_ANGLE), env ? ENV_GetLockAngle(env) : 0);
  g_ops->SetCaption(SETBAR_ANGLE, text);
}

void ShowGridNameNow() {
  if (!g_ops) return;
  const char* name = GRD_GetCurrentDspGridName(SYS_GetGridBlock(DDM_SessionContext()));
  // The button holds the first 6 bytes of the name; a cut double-byte
  // character is dropped rather than shown as half a character.
  std::string sjis(name ? name : "", name ? strnlen(name, 6) : 0);
  // keep is the end of the last whole character. Five single-byte characters followed by a
  // double-byte one are cut at 6 bytes; at i = 5 the length 2 would reach 7, so the loop stops and
  // 5 bytes remain.
  size_t keep = 0;
  for (size_t i = 0; i < sjis.size();) {
    const size_t len = plat::SjisIsLeadByte(static_cast<unsigned char>(sjis[i])) ? 2 : 1;
    if (i + len > sjis.size()) break;
    i += len;
    keep = i;
  }
  g_ops->SetCaption(SETBAR_GRID_NEXT, plat::FromSjis(sjis.substr(0, keep)));
}

template <class F>
void OnUi(F f) {
  plat::CallOnUiThread(f);
}

// The flag is set before the repaint, because the indicator's colour is read from it through
// SETBAR_IndicatorOn.
void ShowMode(bool* flag, int id, int on) {
  OnUi([=] {
    *flag = on != 0;
    if (g_ops) g_ops->Repaint(id);
  });
}

// A new lock value from the lock button (152) or the pop-up (321, 322).
void StepLock(int id) {
  // The free context uses locks 0 and 1, the command context 2 and 3. The button steps through the
  // pair and wraps (0, 1, 0 or 2, 3, 2), while 321 and 322 pick the first or second of the pair
  // directly.
  int c = Lock() + 1;
  if (Context() == 0) {
    if (id == SETBAR_LOCK && c > 1) c = 0;
    if (id == 321) c = 0;
    if (id == 322) c = 1;
  } else {
    if (id == SETBAR_LOCK && c > 3) c = 2;
    if (id == 321) c = 2;
    if (id == 322) c = 3;
  }
  SetLock(c);
  Enable(SETBAR_ANGLE, c >= 2);
  RefreshNow();
}

void SetSwitch(int id, int on) {
  EnvironTable* env = Env();
  if (!env) return;
  if (id == SETBAR_LEAD_IN) ENV_SetLeadin(env, on);
  else ENV_SetEdge(env, on);
}

}  // namespace

void SETBAR_SetOps(SetBarOps* ops) { g_ops = ops; }

std::string SETBAR_LockCaption(int lock) {
  return lock >= 0 && lock <= 3 ? EDT_LoadString(EDS_LOCK_MODE_FIRST + lock) : "";
}

int SETBAR_LockContext() { return Context(); }

// The ops must be installed before this call, or the captions and checks are not written. Any
// stored lock other than 0 becomes 1: a stored 3 starts as 1, which is also saved as the free
// lock, while the command lock starts at 2.
void SETBAR_OnCreate() {
  Context() = 0;
  g_savedFree = 0;
  g_savedCommand = 2;
  int lock = Lock();
  if (lock != 0) {
    lock = 1;
    g_savedFree = 1;
  }
  SetLock(lock);
  Enable(SETBAR_ANGLE, lock == 2);
  RefreshNow();
  ShowGridNameNow();
}

void SETBAR_OnCommand(int id, int code, intptr_t control) {
  EnvironTable* env = Env();
  switch (id) {
    case SETBAR_LEAD_IN:
    case SETBAR_EDGE:
      // The check box has already toggled itself when the click arrives, so its state is copied to
      // the environment. Commands 328 and 329 go the other way: they invert the environment value
      // and then set the box.
      if (code == 0 && g_ops) SetSwitch(id, g_ops->IsChecked(id) ? 1 : 0);
      return;
    case SETBAR_ANGLE:
      if (code == 0 && Lock() >= 2 && env) {
        // Any angle other than 45 becomes 45, so the button always ends on 45 or 90.
        ENV_SetLockAngle(env, ENV_GetLockAngle(env) == 45 ? 90 : 45);
        RefreshNow();
      }
      return;
    case SETBAR_LOCK:
    case 321:
    case 322:
      if (code == 0) StepLock(id);
      return;
    case SETBAR_AUTO_LOCK_TURN:
      if (code != 0) return;
      // The turn stays within the context's pair: 2 and 3 in the command context, 0 and 1 in the
      // free one. A lock outside the pair falls back to its first value.
      if (Context() == 1) SetLock(Lock() == 2 ? 3 : 2);
      else SetLock(Lock() == 0 ? 1 : 0);
      Enable(SETBAR_ANGLE, Lock() >= 2);
      RefreshNow();
      return;
    case 323:
    case 324:
    case 325:
    case 326:
    case 327: {
      GrdObject* grd = SYS_GetGridBlock(DDM_SessionContext());
      GrdGroup* group = grd ? GRD_GetInpGridGroup(grd, GRD_GetCurrentGridGroupNo(grd)) : nullptr;
      if (!group) return;
      // Commands 323 to 327 select slots 0 to 4.
      const int slot = id - 323;
      // An empty slot would leave snapping without a pitch: refused.
      if (group->slots[slot] < 0 || group->slots[slot] >= kGrdInpGrids) {
        plat::MessageBeep(plat::MB_ICONHAND);
        return;
      }
      group->activeSlot = static_cast<int16_t>(slot);
      VIEW_Invalidate(nullptr, 1, 1);
      ShowGridNameNow();
      return;
    }
    case 328:
    case 329: {
      const int target = id == 328 ? SETBAR_LEAD_IN : SETBAR_EDGE;
      // Without an environment the new state is 0: SetSwitch does nothing and the box is shown
      // unchecked.
      const int on = env ? !(id == 328 ? ENV_GetLeadin(env) : ENV_GetEdge(env)) : 0;
      SetSwitch(target, on);
      if (g_ops) g_ops->SetChecked(target, on != 0);
      return;
    }
    default:
      Post(id, code, control);
  }
}

void SETBAR_EnableLock(int context) {
  OnUi([context] {
    // A repeated call must stop here, or the current lock would be saved as that of the other
    // context. Example: with free lock 1 and saved command lock 2, entering context 1 saves 1 and
    // sets 2; leaving it with lock 3 saves 3 and brings back 1.
    if (context == Context()) return;
    if (context == 0) {
      g_savedCommand = Lock();
      SetLock(g_savedFree);
      Context() = 0;
      Enable(SETBAR_ANGLE, false);
    } else if (context == 1) {
      g_savedFree = Lock();
      SetLock(g_savedCommand);
      Context() = 1;
      Enable(SETBAR_ANGLE, Lock() >= 2);
    } else {
      // Any other context value leaves the lock and the context as they are and just disables the
      // angle button.
      Enable(SETBAR_ANGLE, false);
    }
    RefreshNow();
  });
}

void SETBAR_Refresh() { OnUi(RefreshNow); }
void SETBAR_Enable(int id, bool on) {
  OnUi([=] { Enable(id, on); });
}
void SETBAR_ShowGridName() { OnUi(ShowGridNameNow); }
void SETBAR_ShowAbsMode(int on) { ShowMode(&g_abs, SETBAR_ABS, on); }
void SETBAR_ShowRelMode(int on) { ShowMode(&g_rel, SETBAR_REL, on); }
void SETBAR_ShowAssInMode(int on) { ShowMode(&g_assign, SETBAR_ASSIGN, on); }

bool SETBAR_IndicatorOn(int id) {
  switch (id) {
    case SETBAR_ABS: return g_abs;
    case SETBAR_REL: return g_rel;
    case SETBAR_ASSIGN: return g_assign;
    default: return false;
  }
}
