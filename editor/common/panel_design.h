// The open design as an option panel reaches it from the UI thread: only
// while the command thread waits for an answer, so the two never work on the
// design at once.
#pragma once
#include <functional>

#include "core/db/store/design_context.h"

// Runs fn on a design context of the work file and answers true; false (fn
// not run) while the command thread works or without a design.
bool PanelWithDesign(const std::function<void(DDMContext*)>& fn);
