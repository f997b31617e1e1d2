// Ids of the parts modules' texts in the core library's string table.
#pragma once

inline constexpr int kIdsPinNoMinusOne = 2150;   // shape name, pin name
inline constexpr int kIdsPinNoShared = 2151;     // shape name, pin number
inline constexpr int kIdsWarningCaption = 2152;
inline constexpr int kIdsChiHeaderError = 2153;
inline constexpr int kIdsChiSectionError = 2154;
inline constexpr int kIdsPlaneHeadsCaption = 2155;
inline constexpr int kIdsRubberCaption = 2156;
