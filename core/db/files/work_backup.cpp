// The safety copy of the work file that a failed save or a pack leaves.
#include <string>

#include "core/db/files/design_file_internal.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

// The work file copied to "backup.wps" in the program folder through a new
// file beside it, on disk before the rename. False when the copy, its flush or
// the rename failed (nothing left). The copy is taken from the mapped view, so
// the work file is not flushed first, and covers the used part only (the rest
// of the backup is a hole).
bool TPW_BackUpWorkFile(DDMContext* ctx) {
  const std::string target = plat::ProgramFolder() + kTpwBackupName;
  std::string tmp;
  int fd = plat::os::CreateTempBeside(target, &tmp);
  if (fd < 0) return false;
  plat::os::CloseFile(fd);
  plat::os::Unlink(tmp);  // the copy makes the file itself; the name is ours
  std::string name = tmp.substr(tmp.rfind('/') + 1);
  if (DDM_CopyWorkFile(ctx, plat::ProgramFolderWindows().c_str(), name.c_str()) &&
      plat::os::RenameOver(tmp, target)) {
    return true;
  }
  plat::os::Unlink(tmp);
  return false;
}
