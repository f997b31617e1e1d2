// The common sequence of the option dialogs' entry points.
#include "dialogs/options/option_frame.h"

#include "dialogs/tables/table_frame.h"
#include "dialogs/tables/zev_message.h"

namespace zev {
namespace {

int RunUnguarded(const void* record, const char* name, const char* missingWord,
                 const std::function<int()>& runModal) {
  if (!record || !name || name[0] == '\0') {
    ZevMessage(kMsgNotGiven, missingWord);
    return 0;
  }
  return runModal() == kModalOk ? 1 : 0;
}

}  // namespace

int RunOptionExport(const void* record, const char* name, const char* missingWord,
                    const std::function<int()>& runModal, OptionGuard guard) {
  if (guard == OptionGuard::kNone) return RunUnguarded(record, name, missingWord, runModal);
  try {
    return RunUnguarded(record, name, missingWord, runModal);
  } catch (...) {
    // Nothing leaves the library: the caller sees a dialog that was not confirmed.
    return 0;
  }
}

}  // namespace zev
