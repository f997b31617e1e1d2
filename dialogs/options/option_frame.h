// What the option dialogs' entry points share, without a window: the refusal
// of a record without its name (text 2106 with the missing item), the modal
// run and its result, and the guard that keeps every exception inside the
// library.
#pragma once
#include <functional>

namespace zev {

// Whether a failure inside the run becomes the result 0 or goes on to the caller.
enum class OptionGuard { kCatch, kNone };

// The common sequence of an option-dialog entry point. 'name' is the record's
// name field (Shift-JIS, zero-ended); a null record, a null name or an empty
// one shows 2106 with 'missingWord' (UTF-8) and gives 0 without running the
// dialog. Otherwise 'runModal' runs the dialog and gives its modal result:
// the export's result is 1 for kModalOk, else 0 (Cancel, the close box).
// With kCatch, an exception thrown while the message box or the dialog runs
// gives 0.
int RunOptionExport(const void* record, const char* name, const char* missingWord,
                    const std::function<int()>& runModal, OptionGuard guard = OptionGuard::kCatch);

}  // namespace zev
