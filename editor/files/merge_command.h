// The merge commands' option record (the merge panel's values): one for the
// program, kept from one merge to the next.
#pragma once
#include "core/exchange/merge_info.h"
#include "platform/msgbox.h"

TpwMergeOptions* MERGE_Options();
// What the panel's controls show and allow (editor/files/merge_panel_model.h).
struct MergePanelState;
MergePanelState* MERGE_PanelState();

// The rename list the TPW merge shows after a merge that changed assign
// names; replaceable for tests (null: dialog 419).
using MergeRenameDialogFn = int (*)(plat::Hwnd owner, const MergeRenameList* list);
void MERGE_SetRenameDialog(MergeRenameDialogFn dialog);
