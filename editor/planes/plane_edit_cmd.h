// The plane edit command: a plane picked, checked and loaded into the plane
// edit work, then changed one step at a time in the mode chosen on the plane
// edit panel; every change is registered at once and taken back when the
// registration refuses it. This header gives the frame the modes share: the
// call every mode gets, the dispatch, and the steps of the mode skeleton
// (finish, back, mode switch, registration after a change).
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/editops/edit_batch_plane.h"

struct StepCmd;
using FigCmd = StepCmd;
struct DinRequest;
struct PzbEditWork;

// Steps of the command's requests: 0 the command's own pick, above it the
// running mode's.
inline constexpr int kPzbStepPick = 0, kPzbStep1 = 1, kPzbStep2 = 2, kPzbStep3 = 3;

// One call of a mode: the command's requests, the answered request, the
// command's state the mode may change.
struct PzbModeCall {
  FigCmd& c;
  DinRequest* req;
  int& modeChanged;
  bool start;
  int32_t& pickedPage;
  int& needPick;
  PlaneEditKind& held;  // the picked plane in the run's edit batch
  EditBatch& batch;     // that batch: the figure lines a void add consumes join it
  PzbEditWork& work;    // the run's plane edit work
};

// The plane under edit in the run's batch: the last to join it (a void add
// replaces the picked plane with a new one).
inline size_t PzbModePlane(const PzbModeCall& m) { return m.held.Count() - 1; }

// Runs the mode of the panel control id: 0, or 2 for an answer kind the mode
// does not handle; an unknown mode does nothing and gives 0.
int PzbEditModeDispatch(PzbModeCall& m, int mode);
// Loads the page into the work again (a plane held is released
// first without repaint). 1, or 0 for a negative or missing page or a failed
// release or load.
int PzbEditRepick(PzbEditWork& w, int32_t page);

// True for the eleven mode buttons of the panel.
bool PzbEditIsModeButton(int id);

// The mode skeleton.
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
// On the start call: the done flag cleared and the mode's step-1 point
// request pushed; true. False for an answer call.
bool PzbModeStarted(PzbModeCall& m, int* done, int prompt);
// Finish and back at step 1 and the mode buttons, as the skeleton has
// them; 2 for any other answer kind.
int PzbModeSkeleton(PzbModeCall& m, int* done, bool onlyWhenUndone);
// At a step above 1: a mode button repaints the marks (with clear: clears
// them with a repaint) and switches. False for any other answer.
bool PzbModeSwitchAbove(PzbModeCall& m, int* done, bool clear);
// The mode's requests above the command's own closed.
void PzbModeCloseAll(PzbModeCall& m);
// The point a corner goes to: the snapped point of the mode's request, or
// with the design's angle lock on and a locked or grid-rounded snap the point
// the corrector gives for 'from'. False when the corrector refuses.
bool PzbModeLockedPoint(const PzbModeCall& m, FmtXY from, bool (*correct)(const PzbEditWork&, FmtXY, FmtXY*),
                        FmtXY* out);
