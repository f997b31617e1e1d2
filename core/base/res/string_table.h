// The core library's string resources: texts the other modules load by id
// (the ids other parts of the system and the tests refer to). Texts are UTF-8.
#pragma once
#include "core/qnt_api.h"

// Ids the modules name.
inline constexpr int kStrWorkFileTooSmall = 2120;  // a design file larger than the work file
// Work file and page codes.
inline constexpr int kStrSecondEditor = 210;
inline constexpr int kStrDozarUnwritable = 211;
inline constexpr int kStrDozarCaption = 212;
inline constexpr int kStrPageCodeError = 220;  // "%08X": the page code
// Design files: reading.
inline constexpr int kStrTpwBroken = 2100;
inline constexpr int kStrTpwWrongFormat = 2101;
inline constexpr int kStrTpwDamaged = 2102;
inline constexpr int kStrTpwTooOldMajor = 2103;     // "%d": the file's major version
inline constexpr int kStrTpwTooOldVersion = 2104;   // "%lf": the file's version
inline constexpr int kStrTpwTooOldCaption = 2105;
inline constexpr int kStrTpwNewer = 2106;           // "%d": the file's version
inline constexpr int kStrTpwLoadErrorTail = 2107;
inline constexpr int kStrTpwLoadErrorCaption = 2108;
inline constexpr int kStrTpwPhaseTables = 2110;
inline constexpr int kStrTpwPhaseBoard = 2111;
inline constexpr int kStrTpwPhaseShapes = 2112;
// Design files: writing.
inline constexpr int kStrTpwSavePhaseTables = 2130;
inline constexpr int kStrTpwSavePhaseParts = 2131;
inline constexpr int kStrTpwSavePhaseNets = 2132;
inline constexpr int kStrTpwSavePhaseFigures = 2133;
inline constexpr int kStrTpwSavePhaseShapes = 2134;
inline constexpr int kStrTpwSavePhasePartInfo = 2135;
inline constexpr int kStrTpwStepData = 2136;
inline constexpr int kStrTpwStepIndex = 2137;
inline constexpr int kStrTpwStepHeader = 2138;
inline constexpr int kStrTpwStepBadSize = 2139;
inline constexpr int kStrTpwSaveFailed = 2140;  // "%s": the step
// Pack.
inline constexpr int kStrPackCaption = 2160;
inline constexpr int kStrPackPhase = 2161;
inline constexpr int kStrPackNoBackup = 2162;
inline constexpr int kStrPackReadBackFailed = 2163;  // "%s", "%s": the packed file, the backup
// Common settings.
inline constexpr int kStrCommonOpenCaption = 2180;
// Load fix-ups.
inline constexpr int kStrViaRowCleared = 2500;  // "%d": the via row
inline constexpr int kStrLoadFixCaption = 2501;
inline constexpr int kStrLogWriteError = 2502;
inline constexpr int kStrLogOpenCaption = 2503;
inline constexpr int kStrLogCloseCaption = 2504;
inline constexpr int kStrLogHiddenTaper = 2505;     // level, far x, y, pad x, y (mm)
inline constexpr int kStrLogOwnerlessTaper = 2506;  // the same
inline constexpr int kStrLoadTpwCaption = 2507;
// Lines of the range check's log: the record, where it lies (mm from the
// grid origin), what changed.
inline constexpr int kStrLogRatsLineNo = 2510;   // start x, y, end x, y, level, old, new
inline constexpr int kStrLogRatsLevel = 2511;    // start x, y, end x, y, old, new
inline constexpr int kStrLogString = 2512;
inline constexpr int kStrLogPoint = 2513;        // x, y
inline constexpr int kStrLogStringLineNo = 2514; // level, old, new
inline constexpr int kStrLogStringLevel = 2515;  // old, new
inline constexpr int kStrLogVia = 2516;          // x, y, old, new
inline constexpr int kStrLogTextLineNo = 2517;   // x, y, level, old, new
inline constexpr int kStrLogTextLevel = 2518;    // x, y, old, new
inline constexpr int kStrLogLineLineNo = 2519;   // start x, y, end x, y, level, old, new
inline constexpr int kStrLogLineLevel = 2520;    // start x, y, end x, y, old, new
inline constexpr int kStrLogPinVia = 2521;       // assign name, pin name, old, new
inline constexpr int kStrLogPlaneLineNo = 2532;  // level, old, new
inline constexpr int kStrLogPlaneLevel = 2533;   // old, new
inline constexpr int kStrLogShapePinVia = 2522;      // shape name, pin name, via number
inline constexpr int kStrLogShapeBigVia = 2523;      // shape name, via number
inline constexpr int kStrLogShapeLineNo = 2524;      // shape name, level, line number
inline constexpr int kStrLogShapeLineLevel = 2525;   // shape name, level
inline constexpr int kStrLogShapeTextLineNo = 2526;  // shape name, level, text-line number
inline constexpr int kStrLogShapeTextLevel = 2527;   // shape name, level
inline constexpr int kStrLogShapePlaneLineNo = 2528; // shape name, level, plane-line number
inline constexpr int kStrLogShapePlaneLevel = 2529;  // shape name, level
inline constexpr int kStrPinWithoutNumber = 2530;  // shape name, pin name
inline constexpr int kStrWarningCaption = 2531;
// What stands for the name of a net number without a net.
inline constexpr int kStrNetUnconnected = 2700;  // a negative net number
inline constexpr int kStrNetBroken = 2701;       // net number 0
// The net-input log of the ratsnest creation.
inline constexpr int kStrNetinLogWriteError = 2800;
inline constexpr int kStrNetinRatsTooShort = 2801;  // a log line, CR LF included
inline constexpr int kStrNetinRatsStart = 2802;     // "%-16s" pin name, "%10.5lf" x and y in millimetres
inline constexpr int kStrNetinRatsEnd = 2803;       // the same for the end
// Netlist edit and netlist update.
inline constexpr int kStrNetEdtCaption = 3200;
inline constexpr int kStrNetEdtTooManyPins = 3201;
inline constexpr int kStrNetUpdClearRoutes = 3202;
inline constexpr int kStrNetUpdStart = 3203;
inline constexpr int kStrNetUpdFailed = 3204;
// The part update's warning: one part name with two shapes.
inline constexpr int kStrPartNameTwoShapes = 3450;  // "%s": the part name
// The multi-part move's progress text while it checks the destination.
inline constexpr int kStrMoveMultiChecking = 3800;
// The multi-part move's message when a moved line became too short.
inline constexpr int kStrMoveMultiShortLine = 3900;
inline constexpr int kStrMoveMultiCaption = 3901;

// The text of string resource id, or "" when the library has none.
QNT_API const char* QNT_LoadString(int id);
