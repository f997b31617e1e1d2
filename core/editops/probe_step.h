// One routing step's reading of the design's signal strings.
//
// A routing step asks what lies at a point several times (start, end, bend,
// connection) and runs the real-time check once per appended item; each of
// these used to read every string record of every net. While a
// ProbeStepScope is open on a thread, the point probe, the via probe and the
// real-time check of that thread take the strings from one reading, made at
// the first probe inside the scope and made again whenever a page of the
// store moved; every other record (vias, pins, figures, fills, tables) is
// still read live.
//
// The scope may only enclose code that writes no string record of a net page
// (its points, level, status or rectangle, nor the records of a string page)
// while no other thread writes them either: the command thread is the only
// one that edits signal data. A routing step is such code: it appends to its
// own buffer, renumbers vias and pins and paints. The test programs install
// an audit that compares every string record at the closing of a scope with
// the record at its opening (tests/core/editops/probe_step_audit.h), and a
// kept reading (below) at every opening that uses it.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

class QNT_API ProbeStepScope {
 public:
  explicit ProbeStepScope(DDMContext* ctx);
  ~ProbeStepScope();
  ProbeStepScope(const ProbeStepScope&) = delete;
  ProbeStepScope& operator=(const ProbeStepScope&) = delete;

 private:
  bool outer_;
};

// A routing command's hold on one reading across its steps. While a session
// is open on a thread, the reading a step made is kept for the next step of
// that thread instead of being made again, as long as the design's contexts
// show that nobody else can have written: no context opened or closed by
// another thread during the step, the session's context the only one open
// on the store, and between the steps
// nothing but the closing of that context and the opening of the next
// handler call's (every write to the design goes through an open context;
// loading, closing and page moves also change the page store's move epoch,
// which drops the reading as before).
//
// The holder calls Begin() right before each step that may use the kept
// reading (a step without it makes a reading of its own), and End() before
// it writes a string record (commit, marks of a pick, registration) or runs
// anything that may. The audit checks a kept reading against the design at
// every step that uses it.
class QNT_API ProbeStepSession {
 public:
  ProbeStepSession() = default;
  ~ProbeStepSession();
  ProbeStepSession(const ProbeStepSession&) = delete;
  ProbeStepSession& operator=(const ProbeStepSession&) = delete;
  // Opens the session on the calling thread when it is not (another session
  // of the thread ends) and lets the thread's next step use the kept
  // reading.
  void Begin();
  // Drops the kept reading and closes the session; a no-op when not open on
  // the calling thread.
  void End();
  // Begin, and the reading made now (or the kept one taken on) and kept for
  // the next step: a command primes at the end of an answer that leaves it
  // waiting for a step, so that the step finds the reading made.
  void Prime(DDMContext* ctx);
};

// The audit: called with a description when a scope closes over string
// records that changed inside it; null (the default) turns it off.
using ProbeStepAuditFn = void (*)(const char* what);
QNT_API void ProbeStepSetAudit(ProbeStepAuditFn fn);
