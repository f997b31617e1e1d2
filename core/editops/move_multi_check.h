// The pre-move check of the multi-part move: whether the caught elements,
// moved by a vector or turned about a centre, stay inside the work area and
// keep clear of the pins, vias and line ends that stay where they are.
#pragma once
#include <cstdint>

#include "core/base/progress/progress.h"
#include "core/db/store/design_context.h"
#include "core/editops/move_multi_obj.h"
#include "core/qnt_api.h"

// Results of DDM_MoveSymMulti_Check: from -9 to -1 refusals, from -12 to -10
// warnings the designer may accept.
enum : int {
  kMoveCheckClear = 1,
  kMoveCheckOutside = -1,      // the moved rectangle leaves the work area
  kMoveCheckPinNet = -4,       // onto a pin of another net (or a moved via onto a pin)
  kMoveCheckViaNet = -5,       // onto a via of another net (or a moved via onto a via)
  kMoveCheckLineNet = -6,      // a pin onto a line end of another net
  kMoveCheckNoRoom = -9,       // an obstacle list could not grow
  kMoveCheckPin = -10,         // onto a pin without a net conflict
  kMoveCheckVia = -11,         // onto a via without a net conflict
  kMoveCheckLine = -12,        // onto a line end without a net conflict
};

// Checks the destination: angle 0.0 moves by (x2 - x1, y2 - y1), any other
// angle turns about (x1, y1) by that many degrees. The port shows the phase
// text, then (0, parts) and (i, parts) for each caught part. Changes nothing.
QNT_API int DDM_MoveSymMulti_Check(ProgressPort* port, DDMContext* ctx, const MoveSymMultiObj* obj, double angle,
                                   int32_t x1, int32_t y1, int32_t x2, int32_t y2);
