// Flash records from signal data: the pad a trace runs into, as a figure
// flash (kind 1344) carrying an aperture and a centre, made from a signal via
// on a level or from one end of a string segment with the aperture of its
// line row. The record is the caller's; nothing is stored in the design.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"

struct SelectObj;

// From the signal via of entry 0: the aperture of its via row on the level
// (-1 when the level has no via layer), its position, and the entry's
// physical-net word and net number. Returns out.
QNT_API QNFigRec* PDL_SigVia2Flash(QNFigRec* out, DDMContext* ctx, const SelectObj* sel, int16_t level);
// The same from a via record of the net group.
QNT_API QNFigRec* PDL_SigViaRec2Flash(QNFigRec* out, DDMContext* ctx, const NetGrpData* grp, const SigVia* via,
                                      int16_t level);
// From the string segment of entry 0: the aperture of the string's line row
// (0 when the row gives its width directly), centred on the segment's first
// end (end flag not 0) or its second, fillets resolved. Returns out.
QNT_API QNFigRec* DDM_SigTaper_SigLin2Flash(QNFigRec* out, DDMContext* ctx, const SelectObj* sel, int endFlag);
// The same from segment 'segment' of a string of the net group.
QNT_API QNFigRec* DDM_SigTaper_SigLinRec2Flash(QNFigRec* out, DDMContext* ctx, const NetGrpData* grp,
                                               const SigStringData* string, int32_t segment, int endFlag);
