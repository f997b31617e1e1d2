#include "dialogs/zevdlg_api.h"

// The library's version, for the about box and for tests that load it.
ZEVDLG_API const char* ZevDlgVersion() { return "0.1"; }
