// The library's one progress box, for tests and benchmarks.
#pragma once
#include "dialogs/tools/doing_dialog.h"

namespace zev {

DoingModel& DoingBoxModel();
DoingDialogScreen& DoingBoxScreen();

}  // namespace zev
