// The figure data a figure-line copy made, while it carries the copy mark
// (kSigCopyFigureMark): taken back whole, or kept as ordinary figure data.
#pragma once

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Deletes every marked figure line (status not negative, every bit of the
// mark set) on the levels of data type 2, with its figure tapers, and every
// figure via whose status is exactly the mark; each reported deleted. The
// number of records deleted.
QNT_API int SigCopyFigUndo(plat::Hwnd owner, DDMContext* ctx);
// Clears the mark: marked lines get status 0, marked vias lose the mark's
// bits; each reported updated with its record. The number of records kept.
QNT_API int SigCopyFigKeep(plat::Hwnd owner, DDMContext* ctx);
