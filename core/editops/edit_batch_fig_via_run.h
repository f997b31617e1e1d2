// Figure vias a run deletes or gives back itself beside the batch that holds
// its lines (the layer change's end vias, placed or deleted by its plan),
// each told as the run leaves it: deleted (by its element number) or given
// back (updated with its record), under level 0 as vias are told. A via the
// run stores is told registered by the store. The run's repaint stays its
// batch's.
#pragma once
#include "core/db/figures/figure_record.h"
#include "core/qnt_api.h"

QNT_API void FigViaRunDeleted(const QNFigRec& via);
QNT_API void FigViaRunChanged(const QNFigRec& via);
