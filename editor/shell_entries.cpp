// The areas' functions the shell calls, filled in here above both.
#include "editor/files/ini_file.h"
#include "editor/shell/shell_entries.h"

constinit const ShellEntries kShellEntries = {
    Ini_GetLastDesignPath, Ini_GetZoomMax, Ini_GetDisplay, Ini_GetMainGrid, Ini_GetSubGrid, Ini_GetWpsName,
    nullptr,
};
