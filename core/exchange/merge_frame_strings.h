// Ids of the design merge's texts in the core library's string table.
#pragma once

inline constexpr int kStrMergeCaption = 4150;          // "ＴＰＷ合成"
inline constexpr int kStrMergePartCaption = 4151;      // "部品化合成"
inline constexpr int kStrMergeFileCheck = 4152;        // progress text while the file is checked
inline constexpr int kStrMergeOldSignalTable = 4153;
inline constexpr int kStrMergeNoData = 4154;
inline constexpr int kStrMergeShapeNameTwice = 4155;
inline constexpr int kStrMergeNoPartInfo = 4156;
inline constexpr int kStrMergeAssignTooLong = 4157;
inline constexpr int kStrMergeAssignTaken = 4158;
