// Holds told together: a command that holds a box of records through the
// edit batch tells each hold as the batch touches it, and the members then
// redraw once for all of them, as they do after one picked record's hold.
#pragma once
#include "core/qnt_api.h"

// The members' redraw request, sent now: after the holds of a box of
// records, or at a command's end when the holds it told went before.
QNT_API void EditBatch_RedrawRequest();
