// The error section of the design rule check's report (".drc") and its
// marker figures: the numbered lines of the drill messages, the conflicts and
// the changed pin and VIA nets, the end banner and the count lines, and one
// marker figure per finding on the error-output level, carrying the report
// line number so that a picked marker leads back to its line. Also the report
// paths the setting command names after the design file.
//
// Texts in the file are CP932; lines end in a single LF.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_file.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;
struct DRCParam;

// Status of the error-section writer.
enum : int32_t {
  kDrcReportFine = 0,
  kDrcReportMaxReached = 1,
  kDrcReportNoErrorLevel = 2,
  kDrcReportNoErrorLine = 3,
  kDrcReportWriteFailed = -1,
};

// What the run driver, the error-section writer and the settings summary
// share over one run: the report file of the writer at work, the counts of
// the error section, the three run-wide counters (connection failures,
// crosses, T-branches) and the summary's result (-1 failed).
struct DrcReportState {
  DrcHandle file = nullptr;
  int32_t records = 0;     // conflict records handed to the writer
  int32_t lines = 0;       // numbered lines written (the running line number)
  int32_t markers = 0;     // marker figures inserted
  int32_t netChanges = 0;  // net-change lines written
  int32_t status = kDrcReportFine;
  int32_t connectErrors = 0;
  int32_t crossErrors = 0;
  int32_t tBranchErrors = 0;
  int32_t summaryResult = 0;
  // Set by the driver for a run the error array's limit stopped: its pins
  // and VIAs hold no final nets, so no net-change lines are written.
  bool stopped = false;
};

// The run's message lines (DrcDrillMsgList): the VIA drill check's and the
// fills the check left out, CP932 texts.
struct DrcDrillMsgList {
  std::vector<std::string> lines;
  int32_t Count() const { return static_cast<int32_t>(lines.size()); }
};

// The whole error section, appended to the report named by the parameters'
// first output slot, with its markers; the old figures of the error-output
// levels are deleted first. *errorTotal gets the numbered lines, *netChanges
// the net-change lines. The number of numbered lines, or 0 when a closing
// line could not be written. Opens and closes its own design context (on the
// engine's work store) and the file; state->status tells how it ended.
int DrcReport_WriteErrors(const DRCParam* param, const DrcErrArray& errors, int32_t* errorTotal,
                          int32_t* netChanges, const DrcDrillMsgList& drills, DrcReportState* state);

// The text of one conflict line after its number (CP932): the two objects'
// phrases, the result phrase, ";", the type tag and the place. The part names
// are the assign names of the sides' owner parts ("" for none).
// The hatching pass writes its own section with this same text; there a
// hatching element on side A is a hatch line rather than the plane's outline,
// and misconnected nets are named by number (the net comparison has not run).
// A level without a name is named by its number.
enum class DrcTextPass { kMain, kHatching };
std::string DrcReport_ConflictText(DDMContext* ctx, const DrcErrRec& rec, const DRCParam* param,
                                   DrcTextPass pass = DrcTextPass::kMain);
// The pair label of a check number (CP932), "" for numbers without one.
std::string DrcReport_PairLabel(int32_t checkNo);

// Deletes the figures of the error-output levels the parameters name: the
// common level with the common-level option (0, nothing deleted, when it is
// not set), else every per-level entry's level above 0 and the net-comparison
// level above 0; when any went, the members are asked to redraw and the view
// is drawn again. 1.
int DrcReport_ClearErrorLevels(const DRCParam* param);
// Marks every live figure line and arc of the level deleted, each told
// deleted to the other members; the caller redraws. How many went.
int DrcReport_ClearLevel(int16_t level);
// The error-output level of the per-level entry of exactly 'level'; 0 none.
int16_t DrcReport_EntryErrorLevel(const DRCParam* param, int32_t level);
// The error-output level of the first entry whose level lies on the same
// layer and via layer as 'level' in the level table and is checked; 0 none.
int16_t DrcReport_LayerErrorLevel(DataPH* levels, const DRCParam* param, int32_t level);

// Report files named after the design: folder, a backslash unless the folder
// already ends in one (CP932-aware: the trail byte of "ソ" is none), the
// design's name and ".drc", ".net", ".idx", ".pin", ".dst" into the five
// output slots. A path that does not fit its slot is refused, never cut: the
// open error naming the path is shown, the slots stay as they were and 0 is
// returned; 1 otherwise.
int DrcReport_MakePaths(plat::Hwnd owner, DRCParam* param, const char* folder, const char* name);
