// Packing: the design rid of its deleted records, unreachable pages and
// unused shapes, its lists ordered and half-empty pages merged, and the whole
// page store rebuilt through a temporary design file.
#pragma once
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Packs the open design (the editor's compress command). Before anything
// changes, the work file is copied to "backup.wps" in the program folder (a
// store that cannot be copied is not packed: message, 0, design untouched).
// The progress sink gets the phase "削除データの処理中", steps 0..4 of 4, then
// the writer's and the reader's own messages. 1 when the design was packed
// and read back; 0 otherwise, with a message: when the temporary file cannot
// be written the store keeps the packed design; when it cannot be read back
// the store holds an empty design and the message names the kept temporary
// design file and "backup.wps".
QNT_API int DDM_pack(plat::Hwnd owner, DDMContext* ctx, DdmProgress* progress);
