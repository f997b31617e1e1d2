// The run log of the design rule check: phase lines and the header lines of
// the pair checks, appended to the ".drc" report one at a time, and what the
// run shows in its progress window (DrcRun_State().progress).
//
// Progress messages 1-6 of the run map onto the progress port: 1 the line
// of the log list (Text), 2 the bar (Pos), 3-6 the window's own messages
// (Detail 0x403-0x406: group ticked, layer, group running, option line). A
// null port gets nothing.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

class ProgressPort;

// Kind names of the header lines: side 0 is the first kind of a pair, side 1
// the second (they differ in kinds 22 and 34). UTF-8.
const char* DrcLog_KindName(int kind, int side);

// The phases of a run, by the line each writes to the report.
enum DrcPhase : int16_t {
  kDrcPhaseStart = 0,               // the run starts (with the time)
  kDrcPhaseNetInit = 1,             // net data made ready
  kDrcPhaseFills = 2,               // a layer's fills converted (the layer)
  kDrcPhaseParts = 3,               // a layer's parts converted
  kDrcPhaseVias = 4,                // a layer's vias converted
  kDrcPhaseLevelErrors = 5,         // a layer's findings written
  kDrcPhaseNetFiles = 6,            // the net files written
  kDrcPhaseErrors = 7,              // the error report written
  kDrcPhaseRoutedRats = 8,          // routed rats deleted
  kDrcPhaseLengthList = 9,          // the line length list written
  kDrcPhaseEnd = 10,                // the run ends (with the time)
  kDrcPhaseOperatorStop = 11,       // stopped by the operator
  kDrcPhaseErrorLimit = 12,         // stopped by the error limit
  kDrcPhaseNetUpdateRun = 13,       // the lines' logical nets being updated
  kDrcPhaseNetCompareErrors = 14,   // the net compare found differences
  kDrcPhaseNetUpdate = 15,          // the lines' logical nets updated
  kDrcPhaseBadFill = 16,            // stopped: a fill could not be converted
  kDrcPhaseCancelled = 17,          // stopped: cancelled in the window
  kDrcPhaseHatchStart = 18,         // the hatching check starts (with the time)
  kDrcPhaseHatchEnd = 19,           // and ends
  kDrcPhaseFillCheckStart = 20,     // the fills' own check starts (with the time)
  kDrcPhaseFillCheckEnd = 21,       // and ends
  kDrcPhaseFillHatchStart = 22,     // the fills' hatching check starts (with the time)
  kDrcPhaseFillHatchEnd = 23,       // and ends
  kDrcPhaseFillCheck = 24,          // fills checked (with the time)
  kDrcPhasePartPins = 25,           // part pins converted (with the time)
  kDrcPhaseSignalVias = 26,         // signal vias converted (with the time)
  kDrcPhaseRatsDeleted = 100,       // rats deleted
  kDrcPhaseSignalLines = 101,       // wiring turned into signal lines
  kDrcPhaseSignalLinesEnd = 102,    // and done
  kDrcPhaseLengthListEnd = 103,     // the line length list done
  kDrcPhaseFloating = 104,          // floating patterns and breaks checked
};

// Appends the phase line (its text, the time for "%s", the value for "%d",
// then "\n"; a number without a text gives just "\n") to the report, then
// sends it to the progress window as message 1 and fills the bar (20 of 20).
// 1, or 0 when the line could not be written (then nothing is sent).
int DrcLog_Phase(int16_t phase, int16_t value, const char* reportPath);

// The header line of the pair check of kinds a and b on levels levelA and
// levelB: "処理レベル：a:b[<kind a>と<kind b>の接続チェック", 20 blanks, cut
// to 60 bytes, "](<time>)\n", appended when reportPath is given. Always sets
// DrcProgressText to the short form "[<kind a>と<kind b>の接続チェック", 20
// blanks, cut to 43 bytes, "](<time>)\n". Sends nothing. 1, or 0 when the
// line could not be written. Cuts never split a double-byte character.
int DrcLog_ConnectCheck(int16_t kindA, int16_t kindB, int16_t levelA, int16_t levelB, int, int,
                        const char* reportPath);
// The same for the continuity checks: "部品ピン" (viaFlag 0) or "信号ＶＩＡ"
// against "塗り込み", "の導通チェック".
int DrcLog_ContinuityCheck(int viaFlag, int16_t levelA, int16_t levelB, int, int, const char* reportPath);

// Sends progress message n (1-6) to the port; for 1 and 6 lParam is a CP932
// text, handed on as UTF-8. A null port sends nothing. The port's answer.
intptr_t DrcProgress_Send(ProgressPort* port, int n, intptr_t wParam, intptr_t lParam);
// Message 2 with (done, all); owner and text are not used. 1.
int DrcProgress_Step(plat::Hwnd owner, ProgressPort* window, const char* text, int all, int done);

// Where a dialog of the check goes over the drawing view: its screen
// rectangle moved, keeping its size, so that its left edge is the view's
// horizontal centre less half its width and its top edge the view's vertical
// centre less half its height (halves rounded toward zero).
LtrbRect DrcDlg_CentreOnView(const LtrbRect& view, const LtrbRect& dialog);
