// The DAM error: one process-wide last-error code of the page store, and the
// message box that shows its text (string resource 200 + code).
#include <atomic>
#include <string>

#include "core/base/res/string_table.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

namespace {
std::atomic<int> g_damError{kDamErrNone};
}  // namespace

int DAM_SetDamError(int code) {
  g_damError = code;
  return code;
}

int DAM_GetDamError() { return g_damError; }

int DAM_ErrorMessage(DAMHandle* h, int code, const char* caption) {
  std::string text = QNT_LoadString(200 + code);
  if (text.empty()) text = "DAM error " + std::to_string(code);
  return plat::MessageBox(h ? h->owner : nullptr, text, caption ? caption : "DAM_ErrorMessage()",
                          plat::MB_OK | plat::MB_ICONEXCLAMATION);
}
