// Replacing files through a temporary file beside them and a rename.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/os_file.h"

namespace plat::os {
namespace {

std::atomic<unsigned> g_serial{0};
std::atomic<bool> g_syncFails{false};

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReplaceFileContent(const std::string& target, std::string_view bytes) {
  std::string tmp;
  int fd = CreateTempBeside(target, &tmp);
  if (fd < 0) return false;
  bool ok = WriteAt(fd, 0, bytes.data(), bytes.size()) == static_cast<long long>(bytes.size());
  int err = ok ? 0 : errno;
  if (!SyncAndClose(fd) && ok) {
    ok = false;
    err = errno;
  }
  if (ok && !RenameOver(tmp, target)) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Unlink(tmp);
    errno = err;
  }
  return ok;
}

int CreateTempBeside(const std::string& target, std::string* tmpPath) {
  IgnoreFileSizeSignal();
  size_t slash = target.rfind('/');
  std::string prefix = slash == std::string::npos ? "." + target
                                                  : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
  // A name of our own rather than mkstemp's, so the file is created with the
  // usual mode under the umask without touching the process-wide umask.
  for (int attempt = 0;; ++attempt) {
    std::string tmp = prefix + "." + std::to_string(::getpid()) + "-" + std::to_string(g_serial.fetch_add(1));
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      if (tmpPath) *tmpPath = tmp;
      return fd;
    }
    if (errno != EEXIST || attempt >= 100) return -1;
  }
}

void SetSyncFailsForTests(bool on) { g_syncFails = on; }

bool SyncAndClose(int fd) {
  bool ok = ::fsync(fd) == 0;
  if (ok && g_syncFails) {
    ok = false;
    errno = EIO;
  }
  int saved = errno;
  if (::close(fd) != 0) return false;
  if (!ok) errno = saved;
  return ok;
}

bool RenameOver(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  int dir = ::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace plat::os
