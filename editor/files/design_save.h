// Writing the open design as a design file with two older versions kept
// beside it: the base name with ".TP$1" (the previous version) and ".TP$2"
// (the one before).
#pragma once
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "platform/msgbox.h"

struct EnvPathFile;

// Writes the design under a temporary name in the target's folder; only when
// that succeeded are the older versions moved on (".TP$2" dropped, ".TP$1" to
// ".TP$2", the design file to ".TP$1", each only when it exists and never over
// another file) and the new file renamed into place. The design path then
// names the file, cut at its extension. 1 on success; 0 with every file as it
// was and the error shown (caption) otherwise.
int DesignSave_Write(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile& block, const char* caption,
                     DdmProgress* progress);
