// Moving the inner part of a caught chain to another net: the features the
// chain carries (fillets, chamfers, tapers) and the re-creation of its inner
// rats, segments and vias in the new net.
#pragma once
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Feature codes of a chain, by the point that carries them.
enum : int {
  kNetChangeNoFeature = 0,
  kNetChangeFillet = 1,    // a fillet corner
  kNetChangeChamfer = 2,   // a chamfer mark
  kNetChangeTaper = 3,     // a line taper
  kNetChangeArcTaper = 4,  // an arc taper mark
};

// The feature code the chain's string segments leave (each segment k looks
// at point k + 1, and segment 0 then at point 0; a point with a feature sets
// the code, the last one found wins) and the counts of string segments, vias
// and rats: of the inner entries only, of all with countAll 1. 0 with the
// counts as far as they got when a data page is missing.
QNT_API int SigNetChangeCheckChain(DDMContext* ctx, int countAll, const SelectObj* chain, int32_t* lines,
                                   int32_t* vias, int32_t* rats);

// Re-creates the chain's inner entries (the first and last skipped) in net
// newNet: each rats as a new rats between its two ends with the new net's
// rats level and line, each segment k as a new two-point string from point
// k + 1 to point k (its line number and level, physical net -1), then each
// via as a copy with the hidden bit cleared; every record with a new element
// number, registered and told added to the sink. 'inner' is not read; 'points' (from
// DDM_SigChainInnerList) is freed. 1 when everything was re-created; 0 when
// a page or the new net is missing or a record could not be stored: then
// nothing re-created stays (each removal told deleted) and the chain is as it
// was.
QNT_API int SigNetChangeRemake(DDMContext* ctx, EditSink& sink, const SelectObj* chain, SelectObj* inner,
                               int32_t newNet, SigPoint* points);
