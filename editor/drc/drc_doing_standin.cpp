// The check's progress window over the library's progress box, until the
// check has a window of its own.
#include "editor/drc/drc_doing_standin.h"

#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/editor_strings.h"

ProgressPort* DRCDOING_Start(plat::Hwnd owner, const char*, int) {
  return DOING_Start(owner, EDT_LoadString(EDS_DRC_PROGRESS_TITLE), 1);
}

void DRCDOING_End() { DOING_End(); }

int DRCDOING_IsCancel() { return DOING_IsCancel(); }
