/*
 * Passes net lengths to one replaceable callback.
 */
#include "editor/common/group_length_report.h"

#include <atomic>

namespace {
std::atomic<GroupLengthReporter> g_reporter{nullptr};
}  // namespace

void GroupLengthList_SetReporter(GroupLengthReporter reporter) { g_reporter.store(reporter); }

void GroupLengthList_PostReport(int32_t netNo, int32_t length) {
  // The reporter runs on the calling thread, before this returns.
  if (GroupLengthReporter r = g_reporter.load()) r(netNo, length);
}
