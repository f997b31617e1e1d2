// Ids of the merge's own texts in the core library's string table (the
// caption and the progress text are the reading's, merge_strings.h).
#pragma once

inline constexpr int kStrMergePartCaption = 4151;      // "部品化合成"
inline constexpr int kStrMergeOldSignalTable = 4153;
inline constexpr int kStrMergeNoData = 4154;
inline constexpr int kStrMergeShapeNameTwice = 4155;
inline constexpr int kStrMergeNoPartInfo = 4156;
inline constexpr int kStrMergeAssignTooLong = 4157;
inline constexpr int kStrMergeAssignTaken = 4158;
