// HPGL command output: the plot run's state, design points as plotter
// coordinate texts, the record writer every plot command goes through, the
// arc command, the current base size, the count table, the pen list, net pen
// look-ups and the segment angles of the point buffer.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dialogs/options/plot_param.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "platform/msgbox.h"

constexpr int kHpRecord = 128;     // characters of a record
constexpr int kHpPolyPoints = 201;  // points of the chain buffer
constexpr int32_t kHpUnit = 2500;  // design units of a plotter unit

struct HpPoint {
  int32_t x, y;
};

// One counted kind of element: kind 1 VIA or pin, 2 line, 3 text, 4 fill.
struct HpCountEntry {
  int16_t pen;
  int32_t sizeNo;
  int32_t count;
  int16_t kind;
};
// The count table of a run; it grows as a file needs.
struct PlotCountTbl {
  std::vector<HpCountEntry> entries;
};

// The state of a plot run: the output words it shares with the other
// outputs and its own, set for each output file when the file is begun. The
// run makes it and hands it to every step.
// Where an element's pen is kept for the drawing steps: its page kind,
// page serial and record index (planes: index 0). The design records are
// never written.
struct HpPenKey {
  int kind;
  int16_t serial;
  int32_t index;
  bool operator<(const HpPenKey& o) const {
    return std::tie(kind, serial, index) < std::tie(o.kind, o.serial, o.index);
  }
};

// The signal lines and arcs of one output level of the current file.
struct HpSignalLevel {
  int16_t level;
  DDMLHead* list;  // null when the level has none
};

struct HpRunState : OutRunState {
  std::string hpCmd;
  std::string hpXText, hpYText;
  double hpArcSweep = 0;
  int16_t hpRecordFill = 0;
  double hpScale = 1.0;
  int16_t hpMirror = 0;
  int32_t hpRotation = 0;
  int32_t hpOffsetX = 0, hpOffsetY = 0;
  int32_t hpOriginX = 0, hpOriginY = 0;
  int16_t hpPen = 0;
  std::vector<int16_t> hpPenList;
  int32_t hpHalfX = 0, hpHalfY = 0, hpHalfOff = 0;
  HpPoint hpPoly[kHpPolyPoints] = {};
  int16_t hpPolyLast = -1;
  // The pens of the current pass: 0 not plotted, p thin, p + 1000 wide.
  std::map<HpPenKey, int32_t> hpPassPens;
  // The signal lines of the current file's output levels, made at their
  // first use (HpSignalLists) and freed by HpSignalListsFree.
  bool hpSignalListsMade = false;
  std::vector<int16_t> hpSignalLevels;
  std::vector<HpSignalLevel> hpSignalLists;
};

void HpPointText(HpRunState& run, int32_t x, int32_t y);
// Writes text under the record rules of set: 1, or 0 after the write error
// (bit 0x8000). Empties hpCmd after success.
int HpWrite(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, const std::string& text);
void HpPA(HpRunState& run, int32_t x, int32_t y);
void HpAA(HpRunState& run, int32_t sx, int32_t sy, int32_t cx, int32_t cy, int penFlag);
// The sweep text of hpArcSweep ("360.00" or "360" for a full circle).
std::string HpSweepText(HpRunState& run, const char* fullCircle);
// The chord angle of an arc of radius r (design units, before scaling).
int HpChordAngle(HpRunState& run, double r);
void HpSizeSelect(HpRunState& run, const PlotSizeTbl* sizeTbl, int32_t sizeNo);
void HpCountAdd(HpRunState& run, PlotCountTbl* countTbl, int32_t sizeNo, int16_t kind);
void HpPenListAdd(HpRunState& run, int16_t pen);
void HpPenListSort(HpRunState& run);
// The net's pen in the list (plus 1000 with its flag), or 0.
int32_t HpNetPenLookup(const PlotNetTbl* netPens, int32_t net);

double HpSegSlope(HpRunState& run, int i);
double HpSegTurn(HpRunState& run, int i);
int HpSegBend(HpRunState& run, int i);
