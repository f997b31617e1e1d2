// Filling the display-only buffers of the corner add and corner delete: the
// drawn lines and arcs of a string (with its tapers) or of one taper appended
// to a buffer of the routing-buffer type. The buffer grows under the database
// lock and its work-list slot is told in the same step, so a repaint never
// meets a moved block and a failed growth leaves the old one whole in its
// slot, still the caller's.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"

struct DDMLHead;
struct NetGrpData;
struct SigStringData;
struct SigTaper;

// The buffer with the string's drawn lines and tapers appended; unchanged for
// a null buffer or string or a string that draws nothing; null when it cannot
// grow.
QNT_API SigPlaceTmp* DDM_SigLine_DispAppendString(DDMContext* ctx, SigPlaceTmp* buffer, const NetGrpData* grp,
                                                  SigStringData* string);
// The buffer with the taper's fan appended (a new buffer for null); the given
// buffer when the taper draws nothing; null when a block cannot be had.
QNT_API SigPlaceTmp* DDM_SigLine_TDData2Line(DDMContext* ctx, const SigTaper* taper, SigPlaceTmp* buffer);

// Appends the list's lines and arcs as items (reset: in place of the items
// held so far). The buffer, moved or not; null when it cannot grow.
SigPlaceTmp* SigDispAppendList(DDMContext* ctx, SigPlaceTmp* buffer, const DDMLHead* list, bool reset);
