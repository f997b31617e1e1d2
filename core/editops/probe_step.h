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
// the record at its opening (tests/core/editops/probe_step_audit.h).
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

// The audit: called with a description when a scope closes over string
// records that changed inside it; null (the default) turns it off.
using ProbeStepAuditFn = void (*)(const char* what);
QNT_API void ProbeStepSetAudit(ProbeStepAuditFn fn);
