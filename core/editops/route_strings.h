// Ids of the routing checks' texts in the core library's string table.
#pragma once

inline constexpr int kIdsRoutePlaneOffsetFailed = 2850;
inline constexpr int kIdsRouteSignalCaption = 2851;
