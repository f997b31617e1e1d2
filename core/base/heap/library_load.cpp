// The core library's load-time set-up and its instance handle.
//
// When the library is loaded it keeps its instance handle, creates the
// database lock and registers the header window class; nothing else runs
// before the editor calls in. Registering only records the class, so no widget
// is made before the application object exists. A class that cannot be
// registered makes loading fail, as the library is unusable without it.
#include <cstdio>
#include <cstdlib>

#include "core/base/heap/heap.h"
#include "core/db/store/db_lock.h"
#include "core/db/store/header_wnd.h"

namespace {

int g_instance_marker;  // its address is the instance handle: unique to this library

__attribute__((constructor)) void QntLibraryLoad() {
  DDM_InitCriticalSection();
  if (DDM_RegisterHeaderWndClass(DLL_GetInstance()) == 0) {
    std::fprintf(stderr, "qntdll: the header window class cannot be registered\n");
    std::abort();
  }
}

}  // namespace

void* DLL_GetInstance() { return &g_instance_marker; }
