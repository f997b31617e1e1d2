// The drill data command (see the header).
#include "editor/plot/drill_data.h"

#include "editor/files/footprint_make.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"

// The view is released before the message box opens, because the box holds the command until the
// user closes it.
int DrillDataMain(plat::Hwnd owner) {
  ViewReleaseAndUpdate(owner);
  VIEW_MessageBox(owner, EDT_LoadString(EDS_DRILL_NOT_WRITTEN), EDT_LoadString(EDS_DRILL_CAPTION),
                  plat::MB_OK | plat::MB_ICONINFORMATION);
  return 1;
}
