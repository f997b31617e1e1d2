// The drawing view's mouse handling.
//
// NOTES ON THE DESIGN
// (1) The rubber points of the waiting request are written under the request
//     layer's lock; the command thread does not read them while it waits.
// (2) A press outside the work area beeps and is remembered, so that its
//     release gives nothing either.
// (3) Input that arrives while the running command works (its request busy
//     or not yet waiting) is not dropped: a press is remembered and its
//     release kept in the request layer's queue for the command's run, as a
//     click at the press point, a right click, both buttons or a key. Input
//     arriving while earlier input is kept queues behind it. The queue is
//     handed over, oldest first, whenever the request waits again
//     (VIEW_HandKeptInput, on DIN_MSG_KEPT_INPUT and after each keep), each
//     entry answered as if it came then. A long right press kept this way is
//     a plain right click: the pop-up menu belongs to a command that waits.
#include "editor/shell/view_input.h"

#include <cstring>

#include "core/base/geometry/angle_lock.h"
#include "core/base/grid/grid.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/side_menu.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_snap.h"
#include "platform/msgbox.h"

namespace {

ViewInputOps* g_ops = nullptr;
bool g_popup = false;  // the right button was held for the pop-up delay

// The top request when it takes mouse input (current and not busy; for the
// left button also waiting).
DinRequest* Current(bool need_waiting) {
  DinRequest* req = DIN_TopRequest();
  if (!req || DIN_IsBusy(req)) return nullptr;
  if (need_waiting && !DIN_IsWaiting(req)) return nullptr;
  return req;
}

bool MainActive() {
  const MainWndState* m = MAIN_GetState();
  return !m || m->active;
}
int CursorKind() {
  const MainWndState* m = MAIN_GetState();
  return m ? m->cursorKind : 0;
}

struct Locked {
  Locked() { DIN_LockStack(); }
  ~Locked() { DIN_UnlockStack(); }
};

void SetRubber(DinRequest* r, const int32_t* base, const int32_t* cursor, const int32_t* lock) {
  Locked g;
  if (base) r->rubberBaseX = base[0], r->rubberBaseY = base[1];
  if (cursor) r->rubberCursorX = cursor[0], r->rubberCursorY = cursor[1];
  if (lock) r->rubberLockX = lock[0], r->rubberLockY = lock[1];
}

void Unpack(int64_t v, int32_t out[2]) {
  out[0] = static_cast<int32_t>(v);
  out[1] = static_cast<int32_t>(v >> 32);
}

bool OutsideWorkArea(int32_t x, int32_t y) {
  return x > kWorkAreaLimit || x < -kWorkAreaLimit || y > kWorkAreaLimit || y < -kWorkAreaLimit;
}

// After both buttons were down, the release answers finish (point and
// alternative click requests) and ends there; the flag is read and cleared.
bool BothButtonsFinished(ViewWndState* st, int type) {
  const bool both = st->bothButtons;
  st->bothButtons = 0;
  if (both && ((type >= 1 && type <= 8) || type == 10)) DIN_Answer(DIN_ANS_FINISH, 0, nullptr);
  return both;
}

}  // namespace

void VIEW_SetInputOps(ViewInputOps* ops) { g_ops = ops; }

int VIEW_ShowCrossHair(ViewWndState* st, int show) {
  if (!st->pointerHeld) return st->crossHairShown;
  if ((show != 0) == (st->crossHairShown != 0)) return st->crossHairShown;
  if (g_ops) g_ops->XorCrossHair(st->crossHairX, st->crossHairY);
  st->crossHairShown = show != 0;
  return st->crossHairShown;
}

static int ShowRubberCounted(ViewWndState* st, DinRequest* req, int show, int items) {
  Locked g;
  DrawRubberBand(&st->rubberBandShown, req, items, show, [](const std::vector<RubberStroke>& strokes) {
    if (g_ops) g_ops->XorRubber(strokes);
  });
  return st->rubberBandShown;
}

int VIEW_ShowRubberBand(ViewWndState* st, int show) {
  DinRequest* req = DIN_TopRequest();
  return ShowRubberCounted(st, req, show, DIN_GetItemCount(req));
}

int VIEW_ReleaseInput() {
  ViewWndState* st = VIEW_GetState();
  if (!st) return 0;
  const int held = st->pointerHeld;
  if (DIN_TopRequest() && held) {
    VIEW_ShowCrossHair(st, 0);
    VIEW_ShowRubberBand(st, 0);
    if (g_ops) g_ops->HoldPointer(false);
    st->pointerHeld = 0;
  }
  return held;
}

void VIEW_OnMouseMove(int x, int y) {
  ViewWndState* st = VIEW_GetState();
  if (!st || !MainActive() || st->painting) return;
  DinRequest* req = Current(false);
  if (!req) return;
  int32_t p[2];
  VIEW_PixelToDesign(st, x, y, &p[0], &p[1]);
  if (g_ops && g_ops->PointOverView(x, y)) {
    VIEW_ShowCrossHair(st, 0);
    if (!st->pointerHeld) {
      g_ops->HoldPointer(true);
      st->pointerHeld = 1;
    }
    st->crossHairX = x;
    st->crossHairY = y;
    if (CursorKind() == 0) {
      VIEW_ShowCrossHair(st, 1);
      VIEW_ShowRubberBand(st, 0);
      const int type = DIN_GetType(req), n = DIN_GetItemCount(req);
      if (type == DIN_REQ_POINT_LOCK) {
        int32_t base[2];
        DIN_GetBasePoint(req, &base[0], &base[1]);
        const FmtXY l = MP_RoundAutoLock(base[0], base[1], p[0], p[1]);
        const int32_t lock[2] = {l.x, l.y};
        SetRubber(req, base, p, lock);
      } else if (type == DIN_REQ_THREE_POINTS) {
        if (n == 1) SetRubber(req, nullptr, p, p);
        else if (n == 2) SetRubber(req, nullptr, nullptr, p);
      } else if (type != DIN_REQ_TWO_POINTS && type >= 1 && type <= 10) {
        int32_t at[2] = {p[0], p[1]};
        bool onGrid;
        {
          Locked g;
          onGrid = req->rubberOnGrid != 0;
        }
        if (onGrid) {
          const FmtXY g = GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), p[0], p[1]);
          at[0] = g.x, at[1] = g.y;
        }
        SetRubber(req, nullptr, at, nullptr);
      }
      VIEW_ShowRubberBand(st, 1);
    }
  } else {
    VIEW_ShowCrossHair(st, 0);
    if (st->pointerHeld) {
      if (g_ops) g_ops->HoldPointer(false);
      st->pointerHeld = 0;
    }
    VIEW_ShowRubberBand(st, 0);
  }
  const FmtXY logical = GRD_Conv2LogicalPoint(SYS_GetGridBlock(DDM_SessionContext()), p[0], p[1]);
  if (g_ops) g_ops->ShowCursorXY(logical.x, logical.y);
}

namespace {

// A press the running command could not take yet (note 3): its release keeps
// the click for the command's next wait.
struct KeptPress {
  bool left = false, right = false, chord = false;
  DinQueuedInput leftPress{};
};
KeptPress g_kept;

void ShowPress(ViewWndState* st, DinRequest* req, int x, int y, const int32_t p[2]) {
  st->pressPixelX = x;
  st->pressPixelY = y;
  st->pressPointX = p[0];
  st->pressPointY = p[1];
  VIEW_ShowRubberBand(st, 0);
  const int type = DIN_GetType(req), n = DIN_GetItemCount(req);
  auto snap = [&] {
    int32_t s[2];
    Unpack(SnapInputPoint(nullptr, p[0], p[1], p[0], p[1], 0, req->workCatch), s);
    return std::pair<int32_t, int32_t>{s[0], s[1]};
  };
  if (type == 1 || type == 2 || type == 4 || type == 6) {
    if (n == 0) SetRubber(req, p, p, p);
    else if (n == 1) SetRubber(req, nullptr, p, p);
    else if (n == 2) SetRubber(req, nullptr, nullptr, p);
  } else if (type == 5 || type == 7) {
    if (n == 0) {
      const auto s = snap();
      const int32_t b[2] = {s.first, s.second};
      SetRubber(req, b, p, p);
    } else if (n == 1) {
      SetRubber(req, nullptr, p, p);
    }
  } else if (type == 8) {
    if (n == 0 || n == 1) {
      const auto s = snap();
      const int32_t b[2] = {s.first, s.second};
      if (n == 0) SetRubber(req, b, p, p);
      else SetRubber(req, nullptr, b, p);
    } else if (n == 2) {
      SetRubber(req, nullptr, nullptr, p);
    }
  }
  ShowRubberCounted(st, req, 1, n + 1);
}

// The left click pressed at the view state's press point answers req.
void TakeLeftClick(ViewWndState* st, DinRequest* req) {
  const int type = DIN_GetType(req);
  if (type == DIN_REQ_CLICK || type == DIN_REQ_CLICK_ALT) {
    DIN_Answer(DIN_ANS_CLICK, 0, nullptr);
    return;
  }
  if (type < 1 || type > 8) return;
  const int32_t px = st->pressPointX, py = st->pressPointY;
  int code = 0;
  int32_t s[2], cursor[2] = {px, py}, lock[2];
  if (type == 2 || type == 3) {
    int32_t base[2];
    DIN_GetBasePoint(req, &base[0], &base[1]);
    Unpack(SnapInputPoint(&code, px, py, base[0], base[1], 1, req->workCatch), s);
    if (code == SNAP_PIN || code == SNAP_EDGE) cursor[0] = s[0], cursor[1] = s[1];
    if (type == 3) {
      const FmtXY l = MP_RoundAutoLock(base[0], base[1], s[0], s[1]);
      lock[0] = l.x, lock[1] = l.y;
    } else {
      lock[0] = s[0], lock[1] = s[1];
    }
  } else {
    Unpack(SnapInputPoint(&code, px, py, px, py, 0, req->workCatch), s);
    if (type != 6 && code == SNAP_PIN) cursor[0] = s[0], cursor[1] = s[1];
    lock[0] = s[0], lock[1] = s[1];
  }
  const int n = DIN_AddItem(req, cursor[0], cursor[1], s[0], s[1], st->pressPixelX, st->pressPixelY, lock[0],
                            lock[1], code);
  const int need = type <= 3 ? 1 : type <= 7 ? 2 : 3;
  if (n >= need) DIN_Answer(DIN_ANS_INPUT, 0, nullptr);
}

// A right click (not the pop-up's long press) answers req.
void TakeRightClick(ViewWndState* st, DinRequest* req, bool shift) {
  const int type = DIN_GetType(req);
  if (type >= 1 && type <= 8) {
    if (shift) {
      DIN_Answer(DIN_ANS_FINISH, 0, nullptr);
    } else if (DIN_GetItemCount(req) == 0) {
      DIN_Answer(DIN_ANS_BACK, 0, nullptr);
    } else {
      if (st) VIEW_ShowRubberBand(st, 0);
      DIN_DropLastItem(req);
      {
        Locked g;
        req->rubberCursorX = req->rubberLockX;
        req->rubberCursorY = req->rubberLockY;
      }
      if (st) VIEW_ShowRubberBand(st, 1);
    }
  } else if (type == DIN_REQ_CLICK || type == DIN_REQ_CLICK_ALT) {
    DIN_Answer(DIN_ANS_RCLICK, 0, nullptr);
  } else if (DIN_GetFuncNo(req) == FUNC_NO_MENU_SELECT) {
    if (ENGENV_GetCursorJump()) SHELL_Port().ViewReleaseCursor();
    SIDEMENU_GoUp();
  }
}

void TakeChar(int code) {
  const int ch = code & 0xFF;
  // A question that offers "[Y|N]" takes Y and N as its left and right click.
  DinRequest* top = DIN_TopRequest();
  const int type = DIN_GetType(top);
  if ((type == DIN_REQ_CLICK || type == DIN_REQ_CLICK_ALT) && DIN_IsWaiting(top) && !DIN_IsBusy(top)) {
    const char* prompt = DIN_GetMessage(DIN_GetPromptNo(top));
    if (prompt && std::strstr(prompt, "[Y|N]")) {
      if (ch == 'Y' || ch == 'y') return void(DIN_Answer(DIN_ANS_CLICK, 0, nullptr));
      if (ch == 'N' || ch == 'n') return void(DIN_Answer(DIN_ANS_RCLICK, 0, nullptr));
    }
  }
  DIN_Answer(DIN_ANS_CHAR, ch, nullptr);
}

// Keeps the input for the running command and hands over what it can take now.
void Keep(const DinQueuedInput& in) {
  if (DIN_KeepInput(in)) VIEW_HandKeptInput();
}

}  // namespace

void VIEW_HandKeptInput() {
  DinQueuedInput in;
  while (DIN_TakeKeptInput(&in)) {
    DinRequest* req = DIN_TopRequest();
    ViewWndState* st = VIEW_GetState();
    switch (in.kind) {
      case DIN_INPUT_LEFT:
        if (!st) break;
        {
          const int32_t p[2] = {in.x, in.y};
          ShowPress(st, req, in.pixelX, in.pixelY, p);
        }
        TakeLeftClick(st, req);
        break;
      case DIN_INPUT_RIGHT: TakeRightClick(st, req, in.value != 0); break;
      case DIN_INPUT_BOTH: {
        const int type = DIN_GetType(req);
        if ((type >= 1 && type <= 8) || type == 10) DIN_Answer(DIN_ANS_FINISH, 0, nullptr);
        break;
      }
      case DIN_INPUT_CHAR: TakeChar(in.value); break;
      default: break;
    }
  }
}

void VIEW_OnChar(int code) {
  if (DIN_InputMustWait()) return Keep(DinQueuedInput{DIN_INPUT_CHAR, code & 0xFF, 0, 0, 0, 0});
  TakeChar(code);
}

void VIEW_OnLButtonDown(int x, int y) {
  ViewWndState* st = VIEW_GetState();
  if (!st || st->leftDown) return;
  st->leftDown = 1;
  if (g_ops) g_ops->HoldPointer(true);
  st->pressOutside = 1;
  if (g_kept.right || (st->rightDown && DIN_InputMustWait())) {
    g_kept.chord = true;
    return;
  }
  const bool keep = DIN_InputMustWait();
  DinRequest* req = keep ? nullptr : Current(true);
  if (!keep && !req) return;
  if (st->rightDown) {
    st->bothButtons = 1;
    return;
  }
  int32_t p[2];
  VIEW_PixelToDesign(st, x, y, &p[0], &p[1]);
  if (OutsideWorkArea(p[0], p[1])) {
    plat::MessageBeep(plat::MB_ICONHAND);
    return;
  }
  st->pressOutside = 0;
  if (keep) {
    g_kept.left = true;
    g_kept.leftPress = DinQueuedInput{DIN_INPUT_LEFT, 0, p[0], p[1], x, y};
    return;
  }
  ShowPress(st, req, x, y, p);
}

void VIEW_OnLButtonUp(int, int) {
  ViewWndState* st = VIEW_GetState();
  if (!st || !st->leftDown) return;
  st->leftDown = 0;
  if (g_ops) g_ops->HoldPointer(st->pointerHeld != 0);
  if (g_kept.chord) {
    // The chord is kept when its last button comes up.
    if (!st->rightDown) {
      g_kept = KeptPress{};
      Keep(DinQueuedInput{DIN_INPUT_BOTH, 0, 0, 0, 0, 0});
    }
    return;
  }
  if (g_kept.left) {
    g_kept.left = false;
    return Keep(g_kept.leftPress);
  }
  DinRequest* req = Current(true);
  if (!req || st->rightDown) return;
  if (BothButtonsFinished(st, DIN_GetType(req))) return;
  if (st->pressOutside) return;
  TakeLeftClick(st, req);
}

int VIEW_PopupDelayMs() {
  int ms = 0;
  if (const MainWndState* m = MAIN_GetState(); m && m->workFile) {
    if (DDMContext* ctx = DDM_Open(m->workFile)) {
      ms = static_cast<int>(ENV_GetPopUpTime(ctx) * 1000);
      DDM_Close(ctx);
    }
  }
  return ms == 0 ? 250 : ms;
}

void VIEW_OnRButtonDown(int, int) {
  ViewWndState* st = VIEW_GetState();
  if (!st || st->rightDown) return;
  st->rightDown = 1;
  if (g_kept.left || (st->leftDown && DIN_InputMustWait())) {
    g_kept.chord = true;
    return;
  }
  if (DIN_InputMustWait()) {
    g_kept.right = true;
    return;
  }
  if (!Current(false)) return;
  g_popup = false;
  if (g_ops) g_ops->StartPopupTimer(VIEW_PopupDelayMs());
}

void VIEW_OnPopupTimer() { g_popup = true; }

void VIEW_OnRButtonUp(int x, int y, bool shift) {
  ViewWndState* st = VIEW_GetState();
  if (!st || !st->rightDown) return;
  st->rightDown = 0;
  if (g_kept.chord) {
    // The chord is kept when its last button comes up.
    if (!st->leftDown) {
      g_kept = KeptPress{};
      Keep(DinQueuedInput{DIN_INPUT_BOTH, 0, 0, 0, 0, 0});
    }
    return;
  }
  if (g_kept.right) {
    g_kept.right = false;
    return Keep(DinQueuedInput{DIN_INPUT_RIGHT, shift ? 1 : 0, 0, 0, x, y});
  }
  DinRequest* req = Current(false);
  if (!req) return;
  const int type = DIN_GetType(req);
  if (BothButtonsFinished(st, type)) return;
  if (g_popup) {
    int running = 0;
    if (type == 0 || FUNC_CloseCurrent(&running, 0)) {
      g_popup = false;
      VIEW_ShowCrossHair(st, 0);
      if (st->pointerHeld) {
        if (g_ops) g_ops->HoldPointer(false);
        st->pointerHeld = 0;
      }
      VIEW_ShowRubberBand(st, 0);
      if (g_ops) g_ops->ShowPopupMenu(x, y);
      return;
    }
    g_popup = false;
  }
  TakeRightClick(st, req, shift);
}
