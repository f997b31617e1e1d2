// The plane edit command: a plane picked, checked and loaded into the plane
// edit work, then changed one step at a time in the mode chosen on the plane
// edit panel; every change is registered at once and taken back when the
// registration refuses it. This header gives the frame the modes share: the
// call every mode gets, how a mode declares its steps, and the steps of the mode skeleton
// (finish, back, mode switch, registration after a change) and the modes
// declared on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/editops/edit_batch_plane.h"

struct StepCmd;
using FigCmd = StepCmd;
struct DinRequest;
struct PzbEditWork;

// The step of the command's own request, the plane pick.
inline constexpr int kPzbStepPick = 0;
// The step of request k (1 to 3) of the mode whose panel button is id: each
// mode's requests have steps of their own, so the answered request names the
// mode that answers it (a mode button answered there is that mode's to end).
constexpr int PzbModeStepOf(int id, int k) { return id * 4 + k; }

// One call of a mode: the command's requests, the answered request, the
// command's state the mode may change.
struct PzbModeCall {
  FigCmd& c;
  DinRequest* req;
  int mode;  // the mode's panel button
  int& modeChanged;
  int32_t& pickedPage;
  int& needPick;
  PlaneEditKind& held;  // the picked plane in the run's edit batch
  EditBatch& batch;     // that batch: the figure lines a void add consumes join it
  PzbEditWork& work;    // the run's plane edit work
  int Step(int k) const { return PzbModeStepOf(mode, k); }
};

// The plane under edit in the run's batch: the last to join it (a void add
// replaces the picked plane with a new one).
inline size_t PzbModePlane(const PzbModeCall& m) { return m.held.Count() - 1; }

// What a mode does on one kind of answer at one of its steps.
using PzbModeHook = std::function<void(PzbModeCall&)>;
// A panel answer: false lets it pass on to the menu.
using PzbModePanelHook = std::function<bool(PzbModeCall&)>;

// A mode's request k: its hooks by the kind of answer; a kind left empty
// passes on to the menu. The engine may not close the command there and a
// terminate waits.
struct PzbModeStep {
  int k = 1;
  PzbModeHook input{}, yes{}, no{}, finish{}, back{};
  PzbModePanelHook panel{};
};

// A mode: its panel button, its start on the plane just loaded and its steps.
struct PzbMode {
  int id = 0;
  PzbModeHook start{};
  std::vector<PzbModeStep> steps{};
};

// The modes, by the files that hold them.
std::vector<PzbMode> PzbVertexModes();
std::vector<PzbMode> PzbVoidModes();
PzbMode PzbMakeUpMode();

// Loads the page into the work again (a plane held is released
// first without repaint). 1, or 0 for a negative or missing page or a failed
// release or load.
int PzbEditRepick(PzbEditWork& w, int32_t page);

// True for the eleven mode buttons of the panel.
bool PzbEditIsModeButton(int id);

// The mode skeleton.
// The mode's done flag in the run.
using PzbModeDone = std::function<int&(PzbModeCall&)>;
// The start most modes make: the done flag cleared and the step-1 point
// request pushed with the prompt.
PzbModeHook PzbModeBegin(PzbModeDone done, int prompt);
// Step 1 as the skeleton has it, around the mode's pick: finish lets the
// plane go, back takes the last change back (see PzbModeBack) and a mode
// button switches.
PzbModeStep PzbModeFirstStep(PzbModeDone done, bool onlyWhenUndone, PzbModeHook input);
// The panel above step 1: a mode button repaints the marks (with clear:
// clears them with a repaint) and switches; any other control passes on.
PzbModePanelHook PzbModeSwitchAbove(PzbModeDone done, bool clear);
// Finish at step 1: the plane released, the mode's requests closed, a pick
// needed again (the command then reports the plane).
void PzbModeFinish(PzbModeCall& m);
// A mode button: the mode's requests closed, the plane released, the mode
// changed (the command reloads the plane for the new mode).
void PzbModeSwitch(PzbModeCall& m);
// Back at step 1: with *done set the last change is taken back and the plane
// registered again (only when the undo named a page when onlyWhenUndone).
void PzbModeBack(PzbModeCall& m, int* done, bool onlyWhenUndone);
// Registers the changed plane (edited mode); a refusal takes the change back
// at once, and with repaintOnRefusal the whole view is repainted. True when
// registered.
bool PzbModeRegister(PzbModeCall& m, int redraw, bool repaintOnRefusal);
// Registers the changed plane (edited mode), following it onto a new page;
// with redraw its area before and after is repainted. True when registered.
bool PzbModeStore(PzbModeCall& m, int redraw);
// The mode's requests above the command's own closed.
void PzbModeCloseAll(PzbModeCall& m);
// The point a corner goes to: the snapped point of the mode's request, or
// with the design's angle lock on and a locked or grid-rounded snap the point
// the corrector gives for 'from'. False when the corrector refuses.
bool PzbModeLockedPoint(const PzbModeCall& m, FmtXY from, bool (*correct)(const PzbEditWork&, FmtXY, FmtXY*),
                        FmtXY* out);
