// Replacing files through a temporary file beside them and a rename.
#include "platform/replace_file.h"

#include "platform/os_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace plat::os {
namespace {

std::atomic<unsigned> g_serial{0};
std::atomic<bool> g_syncFails{false};

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The hidden name every temporary file of 'target' starts with.
std::string TempPrefix(const std::string& target) {
  size_t slash = target.rfind('/');
  return slash == std::string::npos ? "." + target : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
}

std::string TempName(const std::string& prefix) {
  return prefix + "." + std::to_string(::getpid()) + "-" + std::to_string(g_serial.fetch_add(1));
}

// The process id a temporary name carries after 'prefix' ("<prefix>.<pid>-<n>"),
// or 0 when the name is not of that form.
long TempOwner(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '.')
    return 0;
  const std::string rest = name.substr(prefix.size() + 1);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) return 0;
  if (rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
    return 0;
  return std::strtol(rest.c_str(), nullptr, 10);
}

bool Running(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Copies the file 'from' into the open, empty file 'fd'.
bool CopyInto(const std::string& from, int fd) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::vector<char> buf(1 << 20);
  long long at = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (WriteAt(fd, at, buf.data(), size_t(n)) != n) {
      ok = false;
      break;
    }
    at += n;
  }
  int err = errno;
  ::close(in);
  errno = err;
  return ok;
}

// Flushes and closes a temporary file written in full (written), or drops it
// when anything failed, keeping the first failure's errno.
bool CloseTempOrDrop(int fd, const std::string& tmp, bool written) {
  int err = written ? 0 : errno;
  bool ok = SyncAndClose(fd) && written;
  if (written && !ok) err = errno;
  if (!ok) {
    Unlink(tmp);
    errno = err;
  }
  return ok;
}

}  // namespace

bool ReplaceFileContent(const std::string& target, std::string_view bytes) {
  std::string tmp;
  int fd = CreateTempBeside(target, &tmp);
  if (fd < 0) return false;
  bool ok = WriteAt(fd, 0, bytes.data(), bytes.size()) == static_cast<long long>(bytes.size());
  if (!CloseTempOrDrop(fd, tmp, ok)) return false;
  if (!RenameOver(tmp, target)) {
    int err = errno;
    Unlink(tmp);
    errno = err;
    return false;
  }
  return true;
}

int CreateTempBeside(const std::string& target, std::string* tmpPath) {
  IgnoreFileSizeSignal();
  const std::string prefix = TempPrefix(target);
  // A name of our own rather than mkstemp's, so the file is created with the
  // usual mode under the umask without touching the process-wide umask. The
  // name carries the process id, so a file left by a killed writer is known.
  for (int attempt = 0;; ++attempt) {
    std::string tmp = TempName(prefix);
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

namespace {

// The file a rename is about to replace, held open when the rename would
// free it: freeing a large file's blocks takes as long as writing them, and
// held open the rename leaves that to the last close. -1 when there is
// nothing to hold.
int HoldReplaced(const std::string& to) {
  const int fd = ::open(to.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) return fd;
  ::close(fd);
  return -1;
}

// The last close of a replaced file, off the caller's thread.
void ReleaseReplaced(int fd) {
  if (fd < 0) return;
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

}  // namespace

bool RenameOver(const std::string& from, const std::string& to) {
  const int held = HoldReplaced(to);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int err = errno;
    if (held >= 0) ::close(held);
    errno = err;
    return false;
  }
  int dir = ::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  ReleaseReplaced(held);
  return true;
}

bool LinkBeside(const std::string& from, const std::string& to, std::string* tmpPath) {
  const std::string prefix = TempPrefix(to);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tmp = TempName(prefix);
    if (::link(from.c_str(), tmp.c_str()) == 0) {
      *tmpPath = tmp;
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) return false;
    // File systems without hard links get a copy.
    int fd = CreateTempBeside(to, &tmp);
    if (fd < 0) return false;
    if (!CloseTempOrDrop(fd, tmp, CopyInto(from, fd))) return false;
    *tmpPath = tmp;
    return true;
  }
  errno = EEXIST;
  return false;
}

void RemoveStaleTempsBeside(const std::string& target) {
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string prefix = "." + (slash == std::string::npos ? target : target.substr(slash + 1));
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(dir)) {
    const long pid = TempOwner(e->d_name, prefix);
    if (pid > 0 && pid != ::getpid() && !Running(pid)) stale.push_back(folder + "/" + e->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : stale) Unlink(path);
}

}  // namespace plat::os
