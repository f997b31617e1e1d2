// The figure data a figure-line copy made, while it carries the copy mark
// (kSigCopyFigureMark): taken back whole, or kept as ordinary figure data.
#pragma once

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Deletes every marked figure line (status not negative, every bit of the
// mark set) on the levels of data type 2, with its figure tapers, and every
// figure via whose status is exactly the mark; each told deleted to the
// sink. The number of records deleted.
QNT_API int SigCopyFigUndo(EditSink& sink, DDMContext* ctx);
// Clears the mark: marked lines get status 0, marked vias lose the mark's
// bits; each told changed to the sink with its record. The number of
// records kept.
QNT_API int SigCopyFigKeep(EditSink& sink, DDMContext* ctx);
