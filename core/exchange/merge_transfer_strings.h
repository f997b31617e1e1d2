// Ids of the texts of the merge's figure and signal transfers, the
// signal-line merge and the defined-via check in the core library's string
// table.
#pragma once

inline constexpr int kStrMergeNotWiringLevel = 4200;  // "%d": the level
inline constexpr int kStrMergeNegativeLevel = 4201;   // "%d": the level
inline constexpr int kStrMergeNetsDiffer = 4202;
inline constexpr int kStrMergeSignalLineCaption = 4203;  // "信号線合成"
inline constexpr int kStrMergeBulletinFull = 4204;
inline constexpr int kStrMergeDefViaDiffers = 4205;  // "%ld", "%.3lf", "%.3lf"
