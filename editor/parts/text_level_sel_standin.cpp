// A narrow stand-in for the level selection dialog: cancelled, nothing
// changed, unless a test hook answers. The level dialogs replace it.
#include "editor/parts/text_level_sel.h"

namespace {

std::function<int(int32_t*)>& Hook() {
  static std::function<int(int32_t*)> hook;
  return hook;
}

}  // namespace

int LevelSelDlg_Proc(plat::Hwnd, int32_t* flagsOfLevel1) {
  return Hook() && flagsOfLevel1 ? Hook()(flagsOfLevel1) : 0;
}

void LevelSelDlg_SetTestHook(std::function<int(int32_t*)> hook) { Hook() = std::move(hook); }
