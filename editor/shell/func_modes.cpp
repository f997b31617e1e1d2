// Coordinate-input modes, the cursor jump and the view's pointer services as
// the command handlers use them.
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"

// Switches the coordinate-input modes in the engine environment and has the shell port show the
// same state, and forwards pointer and message-box requests to that port. The reset touches just
// the modes that are on and returns their ZAHYOU_ flags combined, 0 when none was.
int FUNC_ResetZahyouModes() {
  ShellPort& port = SHELL_Port();
  int was_on = 0;
  if (ENGENV_GetAbsZahyou()) {
    ENGENV_SetAbsZahyou(0);
    port.ShowZahyouMode(ZAHYOU_ABS, 0);
    was_on |= ZAHYOU_ABS;
  }
  if (ENGENV_GetRelZahyou()) {
    ENGENV_SetRelZahyou(0);
    port.ShowZahyouMode(ZAHYOU_REL, 0);
    was_on |= ZAHYOU_REL;
  }
  if (ENGENV_GetAssInZahyou()) {
    ENGENV_SetAssInZahyou(nullptr, 0);
    port.ShowZahyouMode(ZAHYOU_ASSIN, 0);
    was_on |= ZAHYOU_ASSIN;
  }
  return was_on;
}

void FUNC_SetAssInZahyou(void* env, int on) {
  ENGENV_SetAssInZahyou(env, on);
  SHELL_Port().ShowZahyouMode(ZAHYOU_ASSIN, on);
}

// Moves the pointer to the position FUNC_End stored when it released the cursor; with the jump
// setting off nothing moves, and the result is 1 either way.
int FUNC_CursorJump(DDMContext*) {
  if (ENGENV_GetCursorJump()) {
    int x, y;
    ENGENV_GetCsrJmpXY(&x, &y);
    SHELL_Port().SetPointerPos(x, y);
  }
  return 1;
}

int VIEW_MessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption, unsigned style) {
  return SHELL_Port().ViewMessageBox(owner, text, caption, style);
}

void VIEW_CursorToCenter() { SHELL_Port().ViewCursorToCenter(); }

void VIEW_ReleaseCursor(plat::Hwnd) { SHELL_Port().ViewReleaseCursor(); }
