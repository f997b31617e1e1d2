// Ids of the trace level change's texts in the core library's string table.
#pragma once

inline constexpr int kIdsLevelChangeNoFlash = 3250;
