// Invariant checks: TOLVA_INVARIANT(cond, text) states an invariant of a
// module at the point that keeps it (the numbered invariants in a module's
// opening notes).
//
// The checks are switched on at run time: the test programs switch them on
// in their main, and TOLVA_CHECKS=1 in the environment switches them on in
// the program. Switched off (the program's default) a check costs one relaxed
// load and never evaluates its condition, so only cheap conditions belong in
// one: no check walks a whole store.
#pragma once

namespace plat {

bool InvariantChecksOn();
void SetInvariantChecks(bool on);

// Called when a check fails; the default prints the place and the text to
// standard error and aborts. A test may install one that throws instead.
using InvariantFailureHandler = void (*)(const char* file, int line, const char* text);
void SetInvariantFailureHandler(InvariantFailureHandler handler);
void InvariantFailed(const char* file, int line, const char* text);

}  // namespace plat

#define TOLVA_INVARIANT(cond, text)                                            \
  do {                                                                         \
    if (::plat::InvariantChecksOn() && !(cond)) ::plat::InvariantFailed(__FILE__, __LINE__, text); \
  } while (0)
