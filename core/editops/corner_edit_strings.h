// String-table ids of the corner edits of signal traces.
#pragma once

inline constexpr int kStrCEditPairCountDiffers = 3600;  // the two chains hold different numbers of lines
inline constexpr int kStrCEditPairCaption = 3601;
