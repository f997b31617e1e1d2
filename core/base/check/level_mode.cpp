// The check mode of a level. The level table belongs to the design tables; the
// check reads one word of it through the reader installed here, so the check
// kernel builds and is tested without the table module.
#include "core/base/check/level_mode.h"

#include <atomic>

namespace {

std::atomic<DrcLevelFlagsReader> g_reader{nullptr};

constexpr uint32_t kLevelFlagChecked = 0x4;

}  // namespace

void DRC_SetLevelFlagsReader(DrcLevelFlagsReader reader) { g_reader.store(reader); }

int DRC_Get_DrcMode(const void* level_table, int16_t level) {
  DrcLevelFlagsReader reader = g_reader.load();
  uint32_t flags = reader && level_table ? reader(level_table, level) : 0;
  return (flags & kLevelFlagChecked) ? 0 : 1;
}
