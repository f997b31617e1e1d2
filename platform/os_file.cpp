// System calls of the work file (open with an exclusive lock, space reserved
// at creation, shared mappings, disk free space), positioned reads and writes,
// and reading a small file whole.
#include "platform/os_file.h"
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat::os {
namespace {

// Repeats 'write_some(done)' (one write of the bytes from 'done' on) until n
// bytes are written; the count written (short when a write failed part way),
// or -1.
template <typename WriteSome>
long long WriteAll(size_t n, WriteSome write_some) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = write_some(done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return done ? static_cast<long long>(done) : -1;
    done += static_cast<size_t>(w);
  }
  return static_cast<long long>(done);
}

}  // namespace

int OpenLocked(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

namespace {
void (*g_beforeLock)() = nullptr;

// Puts the file 'tmp' under the name 'path' unless that name exists.
int LinkNoReplace(const std::string& tmp, const std::string& path) {
  if (::link(tmp.c_str(), path.c_str()) == 0) return 0;
  int rc = errno;
  if (rc != EPERM && rc != EOPNOTSUPP && rc != ENOSYS) return rc;
  // File systems without hard links.
  return ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}
}  // namespace

void SetBeforeWorkLockHook(void (*hook)()) { g_beforeLock = hook; }

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void IgnoreWriteSignals() {
  IgnoreFileSizeSignal();
  ::signal(SIGPIPE, SIG_IGN);
}

// The file is made, locked and sized under a temporary name and only then
// linked to its name, so whoever finds it under that name finds it locked.
int CreateLocked(const std::string& path, size_t size) {
  IgnoreFileSizeSignal();
  std::string tmp;
  int fd = CreateTempBeside(path, &tmp);
  if (fd < 0) return -1;
  if (g_beforeLock) g_beforeLock();
  int rc = ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? errno : ::posix_fallocate(fd, 0, static_cast<off_t>(size));
  if (rc == 0) rc = LinkNoReplace(tmp, path);
  ::unlink(tmp.c_str());  // after a rename the name is gone already
  if (rc != 0) {
    ::close(fd);
    errno = rc;
    return -1;
  }
  return fd;
}

bool Resize(int fd, size_t size) {
  IgnoreFileSizeSignal();
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
  int rc = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
  if (rc != 0) errno = rc;
  return rc == 0;
}

long long FileSize(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

bool CloseFile(int fd) {
  // After EINTR the descriptor is released all the same on Linux.
  return fd < 0 || ::close(fd) == 0 || errno == EINTR;
}

void* MapFile(int fd, size_t size) {
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : p;
}

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

void* MapMemory(size_t size) {
  // Mapped on a huge-page boundary and advised for huge pages: a store filled
  // at once (a design load) then takes one fault per 2 MB instead of per 4 kB.
  const size_t padded = size + kHugePage;
  void* p = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t raw = reinterpret_cast<uintptr_t>(p);
  const uintptr_t start = (raw + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
  const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t end = (start + size + page - 1) & ~(page - 1);
  if (start > raw) ::munmap(p, start - raw);
  if (raw + padded > end) ::munmap(reinterpret_cast<void*>(end), raw + padded - end);
  void* view = reinterpret_cast<void*>(start);
#ifdef MADV_HUGEPAGE
  ::madvise(view, size, MADV_HUGEPAGE);  // advice only: refused, the mapping works as before
#endif
  return view;
}

void PrefaultWrite(void* at, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (at && bytes) ::madvise(at, bytes, MADV_POPULATE_WRITE);  // a kernel without it faults on first use
#else
  (void)at;
  (void)bytes;
#endif
}

void Unmap(void* view, size_t size) {
  if (view) ::munmap(view, size);
}

bool Flush(void* view, size_t size) { return ::msync(view, size, MS_SYNC) == 0; }

bool FreeBytes(const std::string& path, unsigned long long* bytes) {
  struct statvfs st;
  if (::statvfs(path.c_str(), &st) != 0) return false;
  *bytes = static_cast<unsigned long long>(st.f_frsize) * st.f_bavail;
  return true;
}

int OpenRead(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

long long ReadAt(int fd, unsigned long long offset, void* buf, size_t n) {
  ssize_t r;
  do r = ::pread(fd, buf, n, static_cast<off_t>(offset));
  while (r < 0 && errno == EINTR);
  return r;
}

int OpenReadWrite(const std::string& path, bool fresh) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (fresh ? O_TRUNC : 0), 0644);
}

int CreateNew(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

long long Write(int fd, const void* buf, size_t n) {
  const char* p = static_cast<const char*>(buf);
  return WriteAll(n, [&](size_t done) { return ::write(fd, p + done, n - done); });
}

long long WriteAt(int fd, uint64_t offset, const void* buf, size_t n) {
  const char* p = static_cast<const char*>(buf);
  return WriteAll(n, [&](size_t done) { return ::pwrite(fd, p + done, n - done, static_cast<off_t>(offset + done)); });
}

bool Truncate(int fd, uint64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool Unlink(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool ReadWholeFile(const std::string& path, std::string* content) {
  int fd = OpenRead(path);
  if (fd < 0) return false;
  content->clear();
  char buf[4096];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(fd);
      return false;
    }
    if (r == 0) break;
    content->append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  return true;
}

}  // namespace plat::os

namespace plat::os {

bool FileStamp(const std::string& path, long long* size, long long* modifiedNs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *size = static_cast<long long>(st.st_size);
  *modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace plat::os
