// Ids of the part-library file texts in the core library's string table.
#pragma once

inline constexpr int kIdsChiHdrWriteError = 2950;
inline constexpr int kIdsChiViaWriteError = 2951;
inline constexpr int kIdsChiLineWriteError = 2952;
inline constexpr int kIdsChiTaperWriteError = 2953;
inline constexpr int kIdsChiTextWriteError = 2954;
inline constexpr int kIdsChiPlnWriteError = 2955;
inline constexpr int kIdsChiPlnentWriteError = 2956;
inline constexpr int kIdsChiProgressVia = 2957;
inline constexpr int kIdsChiProgressLine = 2958;
inline constexpr int kIdsChiProgressText = 2959;
inline constexpr int kIdsChiProgressPlane = 2960;
inline constexpr int kIdsChiHeaderReadError = 2961;
inline constexpr int kIdsChiFileMissing = 2962;  // "%s": the file name
inline constexpr int kIdsChiPartLoadCaption = 2963;
inline constexpr int kIdsChiOpenCaption = 2964;
inline constexpr int kIdsChiLoadCaption = 2965;
inline constexpr int kIdsChiRegisterCaption = 2966;
// "%s": the refused name (it names a folder, or holds a path separator)
inline constexpr int kIdsChiRegisterBadName = 2967;
// A part's band: a pin's defined via has no land in the defined-via table.
inline constexpr int kIdsPartPinDefViaNoLand = 2968;
inline constexpr int kIdsPartPinCaption = 2969;
// "%d": a net number the part file's 16-bit fields cannot hold
inline constexpr int kIdsChiNetTooLarge = 2970;
