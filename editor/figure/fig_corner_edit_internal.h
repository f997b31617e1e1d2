// Inside the corner edits: the taper steps they call, replaceable so tests
// can make one refuse after the design has been changed (the library's
// steps never do), and the direction rule of the fillet arc.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/figures/figure_record.h"
#include "platform/msgbox.h"

struct DDMContext;

struct PdlCornerTaperSteps {
  int (*cornerMove)(DDMContext* ctx, EditSink& sink, QNFigRec* line, int firstEnd, FmtXY to);
  int (*cornerAdd)(DDMContext* ctx, EditSink& sink, QNFigRec* old, QNFigRec* half1, QNFigRec* half2,
                   FmtXY corner);
  int (*cornerDrop)(DDMContext* ctx, EditSink& sink, int ignored, QNFigRec* line1, QNFigRec* line2,
                    QNFigRec* joined, FmtXY p, FmtXY q, FmtXY corner);
  int (*chamfer)(DDMContext* ctx, EditSink& sink, QNFigRec* old, QNFigRec* shortened);
};

// The steps in use; a test sets a member and puts the library's back with
// PdlCornerTaperStepsReset.
PdlCornerTaperSteps& PdlCornerTaperStepsInUse();
void PdlCornerTaperStepsReset();

// The direction of the fillet arc about m from t1 to t2: counter-clockwise
// when the turn that way is below half a circle, clockwise from exactly half
// a circle on (the solvers never give that turn: it needs offset curves that
// only touch).
int16_t PdlFilletArcKind(FmtXY m, FmtXY t1, FmtXY t2);
