// Export files written through a temporary file beside the target.
#include "editor/exchange/exchange_work_file.h"

#include <cerrno>

#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

bool ExchangeWorkFile::Begin(const std::string& target) {
  Drop();
  target_ = plat::ResolveExisting(plat::NativePath(target));
  plat::os::RemoveStaleTempsBeside(target_);
  std::string temp;
  const int fd = plat::os::CreateTempBeside(target_, &temp);
  if (fd < 0) return false;
  plat::os::CloseFile(fd);
  temp_ = temp;
  // The writers reach the file through its stored path; the target's folder
  // came from one, so the way back is exact.
  if (!plat::TryWindowsPath(temp_, &stored_) || plat::NativePath(stored_) != temp_) {
    Drop();
    errno = EINVAL;
    return false;
  }
  return true;
}

bool ExchangeWorkFile::Commit() {
  if (temp_.empty()) {
    errno = ENOENT;
    return false;
  }
  const int fd = plat::os::OpenRead(temp_);
  bool ok = fd >= 0 && plat::os::SyncAndClose(fd);
  ok = ok && plat::os::RenameOver(temp_, target_);
  if (!ok) {
    const int error = errno;
    Drop();
    errno = error;
    return false;
  }
  temp_.clear();
  stored_.clear();
  return true;
}

void ExchangeWorkFile::Drop() {
  if (!temp_.empty()) plat::os::Unlink(temp_);
  temp_.clear();
  stored_.clear();
}
