// Changed net lengths told to the group length list. The list's window lives
// in editor/exchange, above the routing and part commands that report to it;
// the window installs its reporter when it first opens.
#pragma once
#include <cstdint>

using GroupLengthReporter = void (*)(int32_t netNo, int32_t length);

void GroupLengthList_SetReporter(GroupLengthReporter reporter);
// Message 1039 from any thread: posted to the open list (dropped when none
// has opened yet).
void GroupLengthList_PostReport(int32_t netNo, int32_t length);
