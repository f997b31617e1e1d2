// What the arc-taper commands share: their table (partner, data, single or
// box, option panel and prompts by function number), the settings they read
// from the figure-line class page at once, the filters those settings make,
// the marks they leave, the warning about lines already on the error-output
// level, and the result box of a box run.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "editor/common/step_command.h"
#include "editor/figure/fig_command.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;

// ---- The table ------------------------------------------------------------------------

// What a command tapers the traces onto.
enum class ArcTaperPartner { kVia, kPin, kSmdLine, kSmdPlane, kDelete };
// Whose traces: figure lines or signal lines.
enum class ArcTaperData { kFigure, kSignal };

struct ArcTaperCommand {
  int32_t funcNo;
  ArcTaperPartner partner;
  ArcTaperData data;
  bool box;
  int panel;          // option panel shown while the command runs
  int partnerPrompt;  // prompt of the partner pick (single commands), else 0
};

// Prompts of the family.
inline constexpr int kArcTaperPromptConfirm = 8, kArcTaperPromptBase = 52, kArcTaperPromptVia = 53,
                     kArcTaperPromptPin = 54, kArcTaperPromptBox = 55;

// The row of the function number, or null for a function outside the family.
const ArcTaperCommand* ArcTaperCommandOf(int32_t funcNo);

// ---- Marks ------------------------------------------------------------------------------

// Working mark of the box commands on lines, vias and pins inside the box.
// The marks a taper leaves are the figure record's (core/db/figures/
// figure_record.h: kFigAcTaper a taper piece, kFigAcTaperOnSignal one made
// for signal data, kFigTaperStart and kFigTaperEnd an arc taper at the
// line's start or end) and the string point's (core/base/records/
// sig_point.h: kSigPtTaperOnStartingSeg, kSigPtTaperOnEndingSeg).
inline constexpr uint32_t kArcTaperBoxMark = 2;

// ---- Settings -------------------------------------------------------------------------

struct ArcTaperSettings {
  int32_t numbering = 0;  // 0: the via filter compares via numbers, 1: defined-via numbers
  int32_t mode = 0;       // 0 taper length, 1 taper radius
  int32_t length = 0;
  int32_t radius = 0;
  int32_t viaNo = 0;   // 0: every via or pin
  int32_t lineNo = 0;  // 0: every line
  bool errorOut = false;
  int16_t errorLevel = 0;
  int32_t errorLineNo = 0;
};

// The settings of the figure-line class page (all zero without one).
ArcTaperSettings ArcTaperSettingsRead();
// The numbering word of the class page (0 without one).
int32_t ArcTaperNumbering(const DataPH* cls);

// The line filter: 1 when the line number passes the LINE-number setting.
bool ArcTaperLinePasses(const ArcTaperSettings& s, int32_t lineNo);
// The VIA filter on a via (or a pin's via) of the via number: numbering 0
// compares the number itself; numbering 1 the defined-via number of its via
// row, which must exist and be non-zero.
bool ArcTaperViaPasses(DDMContext* ctx, const ArcTaperSettings& s, int32_t viaNo);

// ---- Messages ---------------------------------------------------------------------------

// With error output on and a live figure line or arc on the error level:
// the error beep and the warning naming the level. true when it was shown.
bool ArcTaperErrorLevelWarning(DDMContext* ctx, plat::Hwnd view);
// The counts of a box run; the error beep first when there were errors.
void ArcTaperResultBox(plat::Hwnd view, int32_t made, int32_t errors);

// ---- The box commands' steps -------------------------------------------------------------

// What a box command does at its steps: the box request (step 0) and the
// confirmation (step 1).
struct ArcTaperBoxSteps {
  std::function<StepNext(StepCmd&)> start;             // pushes the box request
  std::function<void(StepCmd&, DinRequest* box)> box;  // a box answered (its two points on the request)
  std::function<void(StepCmd&, bool yes)> confirm;     // the confirmation answered
  std::function<void(StepCmd&)> leave;                 // the command ends: drop what it holds
  std::function<void(StepCmd&)> panel;                 // an option-panel control changed
};
// A box command: the box and the click go to their steps; finish ends and
// back drops a corner or ends (both only at the box, after a coordinate-input
// mode was switched off); close is agreed at the box only, terminate ends
// only there; other kinds pass to the menu selection. The end hides the
// option panel.
StepCommand ArcTaperBoxCommand(const ArcTaperBoxSteps& steps);

// The box of two opposite corners.
MinMaxRect ArcTaperBoxOf(FmtXY a, FmtXY b);
