// The whole-board design rule check: which groups of checks run, in which
// order, on which levels; what happens when a step fails or the user
// cancels; the run's own tables and the results handed back to the command.
//
// The check works layer by layer: the levels of one physical layer that a
// group selects are converted together, the passes compare the shapes, the
// layer's conflicts move into the error array and the layer's shapes are
// freed before the next layer. One run at a time, on the command thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct DataPH;
struct DRCParam;
class ProgressPort;

// The run's windows, replaceable for tests: the progress window, and the
// two small dialogs of the net-count warning (true: go on) and the stop
// notice. Both dialogs are centred on the view.
struct DrcRunUi {
  ProgressPort* (*start)(plat::Hwnd owner, const char* title, int flag);
  void (*end)();
  bool (*askManyNets)(plat::Hwnd view, const std::string& lines);
  void (*showStopped)(plat::Hwnd view);
};
// The windows in use; DrcRun_SetUi(nullptr) puts the program's back.
const DrcRunUi& DrcRun_Ui();
void DrcRun_SetUi(const DrcRunUi* ui);
// The program's dialogs (Qt, on the UI thread).
bool DrcRunDlg_AskManyNets(plat::Hwnd view, const std::string& lines);
void DrcRunDlg_ShowStopped(plat::Hwnd view);

// The run. 1: it reached its end, or stopped on a conversion failure or the
// user's cancel (the command offers the result list either way).
// kDrcRunStoppedAtLimit: the error array filled and the run stopped there,
// or the report reached the user's maximum of marks and lists only the
// findings before it; the findings listed are in the report and in
// *errorTotal. 0: it did
// not start or stopped before the check groups (report not creatable, the
// net-count warning refused, the fill checks stopped it), or a report line
// could not be written. *errorTotal is the errors the report counted;
// *figureLineWarning is raised by the figure-line conversion; *outlineError
// is 1 when the height check found a part outline that is not closed.
inline constexpr int32_t kDrcRunStoppedAtLimit = 2;
int32_t DrcRun_Execute(plat::Hwnd view, const DRCParam* param, int32_t* errorTotal, int32_t* figureLineWarning,
                       int32_t* outlineError);

// ---- The run's small functions --------------------------------------------------
// DrcLevelMarks: n + 1 marks, all clear.
void DrcRun_InitLevelMarks(int32_t n);
// Marks every level of the run's level table whose layer is the current
// level's layer.
void DrcRun_MarkLayerDone(DataPH* levels);
// The via-layer index of the first level after 'level' that is DRC-on, not
// marked, a resist level and on 'layer'; 0 when none.
int32_t DrcRun_FindResistViaLayer(DataPH* levels, int16_t layer, int16_t level);
// Numbers every live pin as its own physical net (state 1 for a negative pin
// number, else 2) and stores the number in the pin; sets the next new net
// number above the pins' logical nets (at least 20000).
void DrcRun_InitPinNetTable();
// The next net number the net files hand out (DrcNewNetNo).
int32_t DrcRun_NewNetNo();
// Deletes the rats of routed connections of every net group; 1.
int DrcRun_DeleteRoutedRats(plat::Hwnd view);
// Conflicts the error report counted.
int32_t DrcRun_GetConnectErrCount();
int32_t DrcRun_GetCrossErrCount();
int32_t DrcRun_GetTBranchErrCount();
// Adds a CP932 line to the run's message lines (written at the head of the
// error section of the report, before the findings) unless the run holds it
// already; true when added.
bool DrcRun_AddMessage(const std::string& text);
// The level marks (tests).
const std::vector<uint16_t>& DrcRun_LevelMarks();
