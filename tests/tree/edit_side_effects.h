// What core code does to the design's other members and to the view by
// itself, outside the edit batch: the calls that report to the member
// client, mark records in use and paint. Core mutators hand these to an edit
// sink instead, so the counts may only go down.
#pragma once
#include <filesystem>

namespace tree {

struct EditSideEffects {
  int memberReports = 0;  // TZMC_UpdateData and TZMC_UpdateData2
  int inUseMarks = 0;     // the core's in-use marking calls, DDM_...Inuse / DDM_...InUse
  int paints = 0;         // VPT_SendPaint, VPT_Invalidate, DDM_Paint..., DDM_...Repaint...
};

// The calls named so (definitions and declarations are none) in core/ under root, comments and
// string literals left out, without the batch (core/editops/edit_batch*),
// the member client's own folder (core/concurrent/) and the few calls that
// draw no design record (each allowed with why).
EditSideEffects CountEditSideEffects(const std::filesystem::path& root);

}  // namespace tree
