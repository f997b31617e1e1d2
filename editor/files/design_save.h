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
// ".TP$2", the design file to ".TP$1", each only when the design file exists)
// and the new file renamed into place. No step leaves a version's name
// without a whole file; a version that cannot move fails the save with the
// design file as it was. Temporary files of earlier saves whose process is
// gone are removed first. The design path then names the file, cut at its
// extension. 1 on success; 0 with the design file as it was and the error
// shown (caption) otherwise.
int DesignSave_Write(plat::Hwnd owner, DDMContext* ctx, const EnvPathFile& block, const char* caption,
                     DdmProgress* progress);

// Tests: the steps of a save, in order, and a hook called after each (a test
// ends the process there to see what a kill at that step leaves).
enum : int {
  kDesignSaveWritten,        // the new file is whole under its temporary name
  kDesignSaveSecondLinked,   // a link to ".TP$1" beside ".TP$2"
  kDesignSaveSecondMoved,    // ".TP$2" is the old ".TP$1"
  kDesignSaveFirstLinked,    // a link to the design file beside ".TP$1"
  kDesignSaveFirstMoved,     // ".TP$1" is the old design file
  kDesignSaveRenamed,        // the design file is the new one
  kDesignSaveSteps
};
void DesignSave_TestStepHook(void (*hook)(int step));
