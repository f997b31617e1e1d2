// Making figure tapers where a figure line ends on a pad (a pin, a figure
// via, or the end of a wider figure line).
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// What the taper maker is told about the line.
struct FigTaperLineRef {
  int16_t level;
  int32_t net;  // the line record's net field
  QNFigRec* line;
};

// Makes and stores one taper at the line's first point (atFirst) or second
// point on the pad flash (a kind-1344 record: aperture and centre), with a
// new element number, and tells it added to the sink; an arc's 0x20000 mark
// is cleared (and the arc told changed). The stored taper, or null when the
// line is at least as wide as the pad or the store fails.
QNT_API FigTaperRec* DDM_FigTaperMakeOne(DDMContext* ctx, EditSink& sink, int32_t wholeLine, int32_t length,
                                         const FigTaperLineRef* ref, const QNFigRec* flash, int atFirst);
// One taper where exactly one end of the line lies in the pad; refused (0)
// when both or neither do, the end already has a taper or an arc-taper
// mark, or the line never takes tapers. The new taper is told to the sink
// and shown. 1 made (or no line given).
QNT_API int DDM_FigTaperAppendSingle(DDMContext* ctx, EditSink& sink, int32_t wholeLine, int32_t length, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int16_t level, QNFigRec* line,
                                     const QNFigRec* flash);
