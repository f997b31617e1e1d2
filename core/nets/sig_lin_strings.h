// String resources of the signal-line settings table (QNT_LoadString).
#pragma once

enum : int {
  kStrSlnCaption = 2900,
  kStrSlnLimited = 2901,
  kStrSlnRowCount = 2902,       // "%6ld": the row count
  kStrSlnWarning = 2903,
  kStrSlnBadName = 2904,
  kStrSlnDuplicate = 2905,
  kStrSlnRatsMoved = 2906,
  kStrSlnDiscard = 2907,
  kStrSlnLevelCaption = 2908,
  kStrSlnLineCaption = 2909,
  kStrSlnRuleCaption = 2910,
  kStrSlnLockCaption = 2911,
  kStrSlnColourCaption = 2912,
  kStrSlnNoSetting = 2913,
  kStrSlnOn = 2914,
  kStrSlnOff = 2915,
  kStrSlnNoColour = 2916,
  kStrSlnSaveCaption = 2917,
  kStrSlnCsvWritten = 2918,
  kStrSlnOutTitle = 2919,
  kStrSlnCsvFilter = 2920,
  kStrSlnInTitle = 2921,
  kStrSlnReadCaption = 2922,
  kStrSlnLogCaption = 2923,
  kStrSlnDataCaption = 2924,
  kStrSlnCsvRead = 2925,
  kStrSlnSeeLog = 2926,         // "%s": the log's path
  kStrSlnCsvReadCaption = 2927,
  kStrSlnAborted = 2928,        // "%d": the line counter
  kStrSlnErrorLogCaption = 2929,
  kStrSlnCsvHead1 = 2930,
  kStrSlnCsvHead2 = 2931,       // "%s" file name, "%d" x 6: the time
  kStrSlnCsvHead5 = 2932,
  kStrSlnLogUnknownNet = 2933,  // "%s" name, "%s" line end
  kStrSlnLogNotRats = 2934,
  kStrSlnLogRatsLine = 2935,
  kStrSlnLogRouteLine = 2936,
  kStrSlnLogRule = 2937,
};
