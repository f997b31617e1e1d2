// What the routing commands share around one handler call: the active level
// and line, the pick tolerance, the angle lock of the settings bar, the
// error strip, the zoom onto the route, and the net notices to the other
// members.
#pragma once
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/editops/probe_step.h"
#include "platform/msgbox.h"

#include "editor/common/step_command.h"

struct DDMContext;
using FigCmd = StepCmd;
struct DinRequest;
struct SelCondition;
struct SelectObj;
struct SigPlaceTmp;

// A text of the source (UTF-8) as the design's texts are kept (CP932).
std::string RouteText(const char* utf8);

// The net taken (0xF00B0, 0xF00D0 with sub-mode 1, 0xF00B0) or given back
// (0xF00D0 with sub-mode 0), the net number as key.
void RouteNetNotice(int32_t net, bool take);

// The strings' reading a routing command keeps from one click's step to the
// next (probe_step.h): the command calls Begin() right before a step's
// append and End() on every answer that is not a click of its route (picks
// mark, commits, holds and rollbacks write the design).
ProbeStepSession& RouteSteps();
// At the end of an answer: when the command is still the current one and
// its top request is at routingStep (and is not a yes/no click), the
// reading is made for the click to come, so that the route's first step
// finds it too. Gives back 'result'.
int RouteStepsPrime(const FigCmd& c, int routingStep, int result);

// The routing commands' answers on the step base: the message strip
// cleared before each answer; an active line's change no step takes waits
// on while other answers pass to the menu.
void RouteClearStrip(StepCmd&, const StepAns&);
StepNext RouteLineStays(StepCmd&, const StepAns& a);
// Back at a command's pick: with a change to take back the take-back
// question (a click request at step), else the end.
StepNext RouteAskTakeBack(StepCmd& c, bool takeBack, int step);

// What the commands that route (step routingStep takes the route's points)
// share on the base: the strings' reading around each answer (before it the
// strip cleared and the reading ended unless the answer is a point of the
// route; after it the reading primed, RouteStepsPrime), the option panel,
// the data kind of signal routing shown again when finish or back only
// switched a coordinate mode off, other answers passed to the menu.
void RouteStepsAround(StepCommand& d, int routingStep);

// The net's name as the net-name fields show it, read from the open design
// (empty for a number below 1).
std::string RouteNetNameText(int32_t netNo);

// The helpers of a routing command's call (its design and view).
int16_t RouteActiveLevel(const StepCmd& c);
// The level made active; with contrast the view is drawn again. The button
// bar's level list follows.
void RouteSetLevel(const StepCmd& c, int16_t level, int32_t contrast);
bool RoutePlaneLevel(const StepCmd& c, int16_t level);
int32_t RouteActiveLineWidth(const StepCmd& c);
// The environment's angle-lock mode.
int RouteLockMode(const StepCmd& c);
// The settings bar's angle lock taken by the command (1) or given back.
void RouteLock(int on);
// 3 x 3 device pixels in design units.
FmtXY RouteTolerance(const StepCmd& c);
// The buffer's last point, else the fallback.
FmtXY RouteLastPoint(const StepCmd& c, const SigPlaceTmp* buffer, FmtXY fallback);
// The error's text in the message strip.
void RouteErrorStrip(const StepCmd& c, int error);
// A warning box (caption "警　告", OK).
void RouteWarn(const StepCmd& c, const char* utf8);
// The net's routing line number made the active line.
void RouteTakeNetLine(const StepCmd& c, int32_t net);
// What was picked: the string's level and line number (0 for rats), and
// whether it is a rats line.
int16_t RoutePickedLevel(const StepCmd& c, const SelectObj* sel);
int32_t RoutePickedLineNo(const StepCmd& c, const SelectObj* sel);
bool RoutePickedRats(const StepCmd& c, const SelectObj* sel);
// A line or rats caught at the point with the pick tolerance, as a list
// with an entry; null when nothing (the empty list freed).
SelectObj* RouteCatchLineOrRats(const StepCmd& c, SelCondition* cond, FmtXY at);
// The same at the request's cursor point (*at), whose item is dropped; an
// information beep when nothing is caught.
SelectObj* RoutePickLineOrRats(const StepCmd& c, SelCondition* cond, DinRequest* req, FmtXY* at);
// The logical net of the list's first entry, or -1.
int32_t RouteSelNet(const StepCmd& c, const SelectObj* sel);
// The view zoomed onto the box of the two points, margin 1.25.
void RouteZoom(const StepCmd& c, FmtXY a, FmtXY b);
// The attribute bar's contrast box set and the view drawn again.
void RouteShowContrast(const StepCmd& c, int32_t on);
// The panel's contrast followed: shown again when it differs from what the
// command shows (*shown).
void RouteFollowContrast(const StepCmd& c, int32_t* shown, int32_t wanted);
// The active level's change shown: with contrast the whole view drawn
// again; the button bar's level list follows.
void RouteShowLevel(int32_t contrast);
// The whole view drawn again as a net's highlight goes on or off: the
// highlight paints the net's pins alone, over what lies on them.
void RouteRedrawForHighlight();
// The end of an edit made by core calls that marked and reported what they
// changed by themselves: an edit batch that draws the whole view again.
void RouteRepaintWhole(const StepCmd& c);
