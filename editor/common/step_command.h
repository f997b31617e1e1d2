// The one frame of the interactive commands and the base they declare their
// steps on: a command names its steps (what each does on an input, a click,
// a panel change ...) and the base answers the rest of the engine's protocol
// the way the commands share it (finish, back, terminate, close, a panel's
// mode change, the end of the command).
//
// What the base does for a step that leaves an answer to it:
//   finish     the coordinate-input modes switched off when one was on (and
//              nothing more); else the step's leave, and the command ends.
//   back       the same mode check; else the step's leave, and the command
//              ends at its bottom request or goes back one request.
//   terminate  the modes switched off, the step's leave, the command ends.
//   close      the engine may close the command at its bottom request only.
//   yes        nothing (a step that asks for a click says what a left click does).
//   no         on a step with a yes: as back without the mode check (the
//              question declined); else nothing.
//   panel      a command with modes restarts in the panel's mode now (the
//              step's leave first); else nothing. The active line's change
//              goes to the step's panel hook too, else as the others.
//   others     the command's other hook; without one, or when it says
//              kPass, the handler gives the command's pass-on result (0:
//              wait on).
// Ending closes every request of the command, runs its finish, hides its
// option panel when it has one and ends it.
#pragma once
#include <concepts>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_table.h"
#include "editor/shell/prompt_numbers.h"
#include "platform/msgbox.h"

struct DDMContext;

// A running command within one call of its handler: its design, its view
// and the requests it has open.
struct StepCmd {
  const FuncTblRec* row;
  int& depth;  // requests the command has open, kept between its calls
  DDMContext* ctx;
  plat::Hwnd view;
  DinRequest* given = nullptr;  // the call's request: at the start, the one that brought the command's data

  // A request of the type with the prompt (a PromptNo) and step, its value word (1: angle lock), a
  // rubber list (taken over), rubber and base points at 'at' and an item
  // record for value requests (taken over). False when it could not be
  // pushed (the rubber freed; the items are freed with a request the stack
  // could not take).
  bool Push(int type, int prompt, int step, int value = 0, RubberList* rubber = nullptr,
            const FmtXY* at = nullptr, void* items = nullptr);
  // Closes the top request; the prompt below shows.
  void CloseTop();
  // Closes every request but the command's first.
  void CloseDownToFirst();
  // Closes every request of the command.
  void CloseAll();
  // Closes every request, hides the option panel when the command showed
  // one and ends the command. 0, the handler's result.
  int End(bool panel);
  void Beep(unsigned kind) const;
  // The rubber list of the request replaced (the old one freed).
  static void SetRubber(DinRequest* req, RubberList* list);
  // Rubber and base points of the request.
  static void SetRubberPoint(DinRequest* req, FmtXY at);
};

// A command that leaves the button bar's data kind as it is.
inline constexpr int kStepKeepDataKind = -1;

// What a step's hook leaves the base to do.
enum class StepNext {
  kStay,     // the command waits on
  kEnd,      // the command ends
  kRestart,  // every request closed, the command starts again in the mode now
  kPass,     // the command waits on; the handler gives the command's passOn
};

// The answer a hook is called with.
struct StepAns {
  DinRequest* req;
  int kind;  // DIN_ANS_...
  int step;  // the request's step
  int mode;  // the running mode (1 for a command without modes)
  int Value() const;  // the answer's value word
};

using StepHook = std::function<StepNext(StepCmd&, const StepAns&)>;

// The hook of an answer the step lets pass (the command waits on).
StepNext StepStay(StepCmd&, const StepAns&);

// The hook of a question declined: the top request closed, the command
// waits on.
StepNext StepCloseTop(StepCmd& c, const StepAns&);

// The hook of an answer that ends the command.
StepNext StepEnd(StepCmd&, const StepAns&);

// A back (or finish) at a request with points already given (a box's first
// corner, a polygon's points): the last one dropped and the command waits
// on; with none given the command ends.
StepNext StepDropPointOrEnd(StepCmd&, const StepAns& a);

// A hook that makes the command's Run of the call (Run{c}, or Run{c,
// extra...} for a command of several kinds), hands it to body with the
// answer, and waits on.
template <typename Run, typename Body, typename... Extra>
StepHook StepWith(Body body, Extra... extra) {
  return [body, extra...](StepCmd& c, const StepAns& a) {
    Run r{c, extra...};
    body(r, a);
    return StepNext::kStay;
  };
}

// The same where body says what comes next.
template <typename Run, typename Body, typename... Extra>
StepHook StepAs(Body body, Extra... extra) {
  return [body, extra...](StepCmd& c, const StepAns& a) {
    Run r{c, extra...};
    return body(r, a);
  };
}

// A hook that runs a method of the command's Run of the call on the
// answer's request, or without it, and waits on (its result is not used).
template <typename Run, typename R, typename... Extra>
StepHook StepOn(R (Run::*method)(DinRequest*), Extra... extra) {
  return StepWith<Run>([method](Run& r, const StepAns& a) { (r.*method)(a.req); }, extra...);
}
template <typename Run, typename R, typename... Extra>
StepHook StepOn(R (Run::*method)(), Extra... extra) {
  return StepWith<Run>([method](Run& r, const StepAns&) { (r.*method)(); }, extra...);
}

// The step number of a declaration that answers every step of its modes
// no declaration names (a command that tells its steps apart itself).
inline constexpr int kStepAny = -1;

// One step: its request's step number, the modes it belongs to and its
// hooks; a hook left empty has the base's answer.
struct StepDecl {
  int step = 0;  // or kStepAny
  int mode = 0;        // 0: every mode
  StepHook input{};      // the input is complete
  StepHook yes{};        // a left click on a click request
  StepHook no{};         // a right click on it
  StepHook finish{};     // after the mode check
  StepHook back{};       // after the mode check
  StepHook terminate{};  // after the modes were switched off
  StepHook panel{};      // an option-panel control (and the active line) changed
  std::function<void(StepCmd&, const StepAns&)> leave{};  // what the step holds let go
  int closable = -1;   // may the engine close the command here: -1 at its bottom request only
  std::function<bool(StepCmd&)> mayClose{};  // when set, the answer to the close instead
  bool finishBacks = false;  // finish goes back as back does
};

// A question (a click request over the command's others) that only its
// answers leave: finish and back wait and the engine may not close the
// command there; a right click closes it unless 'no' says otherwise. A
// terminate has the base's answer.
StepDecl StepQuestion(int step, StepHook yes, StepHook no = StepCloseTop);

// A step whose every answer goes to one hook (a command that answers through
// a table of its own): the base answers only the engine's close question,
// by 'closable', and switches a coordinate-input mode off at a terminate.
StepDecl StepEveryAnswer(int step, const StepHook& hook, int closable);

// The mode a command's panel says now: read from the settings alone, or with
// the command's design (a panel that keeps its words in the design).
class StepModeNow {
 public:
  StepModeNow() = default;
  template <typename F>
    requires std::invocable<F&, StepCmd&>
  StepModeNow(F f) : read_(std::move(f)) {}
  template <typename F>
    requires(std::invocable<F&> && !std::invocable<F&, StepCmd&>)
  StepModeNow(F f) : read_([f](StepCmd&) { return f(); }) {}
  explicit operator bool() const { return static_cast<bool>(read_); }
  int operator()(StepCmd& c) const { return read_(c); }

 private:
  std::function<int(StepCmd&)> read_;
};

struct StepCommand {
  std::vector<StepDecl> steps;
  // The first request pushed, for the mode now (a failed start returns
  // kEnd).
  std::function<StepNext(StepCmd&, int mode)> start;
  // The mode now, as the command's panel says; null for one mode.
  StepModeNow mode;
  // Before the first start (a panel shown, switches set).
  std::function<void(StepCmd&)> begin;
  // Before the command ends.
  std::function<void(StepCmd&)> finish;
  // An answer no step's hook names (DIN_ANS_CHAR, DIN_ANS_AUTOSCALE, ...).
  StepHook other;
  bool panel = false;       // the command shows an option panel, hidden at the end
  bool modesFirst = true;   // finish and back first switch the coordinate-input modes off
  int passOn = 0;           // the handler's result for an answer nobody takes (FUNC_NO_MENU_SELECT: the menu's)
  int dataKind = BAR_DATA_LINES;  // the button bar's data kind while the command runs (or kStepKeepDataKind)
  bool cursorJump = true;   // the start puts the pointer back into the view
  // Optional; left empty or false they change nothing.
  // Before every answer's hook (a message strip cleared, a reading ended).
  std::function<void(StepCmd&, const StepAns&)> before;
  // The handler's result of an answer passes through it (a reading made
  // for the next step once the command settled).
  std::function<int(StepCmd&, int result)> after;
  // A panel change the step has no panel hook for, in place of the base's
  // answer (a setting the command follows in every step).
  StepHook panelChange;
  // When finish or back only switched a coordinate-input mode off: the
  // button bar shows the command's data kind again, or the answer goes on
  // to the step as if no mode had been on.
  bool modesOffShowsData = false;
  bool modesOffGoesOn = false;
};

// The mode the command runs in (1 for a command without modes).
int StepMode(const StepCmd& c);

// The command's handler on the base: the start (flag 0) and each answer.
int StepCommandCall(const FuncTblRec* row, int flag, DinRequest* req, const StepCommand& cmd);

// A command whose answers go to its run, made anew for each call: what it
// does on each kind, with the request's step. Its finish and back switch a
// coordinate-input mode off themselves, and a run that ends the command
// closes its requests itself.
struct StepRunAnswers {
  std::function<void(int step, DinRequest* req)> input, finish, back;
  std::function<void(int step, bool yes)> click;  // a left (yes) or right click
  std::function<void(int step)> panel;
  std::function<void(int step, DinRequest* req)> terminate;
};
// The call's answers handed to use while the run lives.
using StepRun = std::function<void(StepCmd&, DinRequest*, const std::function<void(const StepRunAnswers&)>& use)>;
// Such a command on the base: its steps, those at which the engine may close
// it, its start (once its run has begun) and its run. Any other answer, and
// the active line's change, pass on to the menu selection; the button bar's
// data kind is left as it is and the pointer stays where it is.
StepCommand StepRunCommand(const std::vector<int>& steps, std::function<bool(StepCmd&, int step)> closable,
                           std::function<void(StepCmd&)> start, StepRun run);

// One call of a command's handler without step declarations: the command
// begins (when the function stack is full nothing else happens), the button
// bar shows the data kind, start runs, and the pointer goes back into the
// view unless start already ended the command (or jump is false); an answer
// runs with its request busy. The requests it has open are counted in its
// run, or in *depth when given.
int StepFrameCall(const FuncTblRec* row, int flag, DinRequest* req, const std::function<int(StepCmd&)>& start,
                  const std::function<int(StepCmd&, DinRequest*)>& answer, int dataKind = BAR_DATA_LINES,
                  int* depth = nullptr, bool jump = true);

// Finish and back first switch off a coordinate-input mode that was on;
// true when one was (the key does nothing more).
bool StepModesWereOn();

// Hides the option panel on the UI thread.
void StepPanelHide();
