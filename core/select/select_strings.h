// Ids of the selection modules' texts in the core library's string table.
#pragma once

inline constexpr int kIdsCornerHasPin = 2450;
inline constexpr int kIdsDefViaNoFlash = 2451;
inline constexpr int kIdsViaNoUpdateCaption = 2452;
// The warning caption the parts modules also use.
inline constexpr int kIdsSelWarningCaption = 2152;
