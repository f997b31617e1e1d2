// The areas' functions the shell calls, filled in here above both. Entries
// left out are not there yet.
#include "core/db/pages/inner_dialog.h"
#include "editor/files/ini_file.h"
#include "editor/shell/shell_entries.h"

namespace {

constexpr ShellEntries Entries() {
  ShellEntries e{};
  e.iniGetLastDesignPath = Ini_GetLastDesignPath;
  e.iniGetZoomMax = Ini_GetZoomMax;
  e.iniGetDisplay = Ini_GetDisplay;
  e.iniGetMainGrid = Ini_GetMainGrid;
  e.iniGetSubGrid = Ini_GetSubGrid;
  e.iniGetWpsName = Ini_GetWpsName;
  e.innModifyDlg = INN_ModifayDlg;
  return e;
}

}  // namespace

constinit ShellEntries kShellEntries = Entries();
