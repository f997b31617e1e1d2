// Text files of the design rule check over the platform's file calls. Each
// handle is a descriptor of one open file; writes go to the current end of
// the file, so writers that open one file one after the other never overwrite
// each other's lines.
#include "editor/drc/drc_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/shell/editor_strings.h"
#include "platform/clock.h"
#include "platform/os_file.h"
#include "platform/paths.h"

struct DrcFileRec {
  int fd;
  unsigned long long readAt = 0;  // the position reads go on from
};

DrcHandle DrcFile_Open(plat::Hwnd owner, const char* path, bool fresh) {
  plat::os::IgnoreFileSizeSignal();
  const int fd = plat::os::OpenReadWrite(plat::NativePath(path != nullptr ? path : ""), fresh);
  if (fd < 0) {
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_DRC_FILE_OPEN_CAPTION));
    return nullptr;
  }
  return new DrcFileRec{fd};
}

int DrcFile_Create(plat::Hwnd owner, DrcHandle* out, const char* path) {
  *out = DrcFile_Open(owner, path, true);
  return *out != nullptr ? 1 : 0;
}

int DrcFile_OpenAlways(plat::Hwnd owner, DrcHandle* out, const char* path) {
  *out = DrcFile_Open(owner, path, false);
  return *out != nullptr ? 1 : 0;
}

int DrcFile_Write(plat::Hwnd owner, DrcHandle h, const char* text) {
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  if (n == 0) return 1;
  const long long end = h != nullptr ? plat::os::FileSize(h->fd) : -1;
  const long long wrote = end >= 0 ? plat::os::WriteAt(h->fd, static_cast<uint64_t>(end), text, n) : -1;
  if (wrote == static_cast<long long>(n)) return 1;
  plat::MessageBeep(plat::MB_ICONERROR);
  plat::MessageBox(owner, EDT_LoadString(EDS_DRC_FILE_WRITE_ERROR), "", plat::MB_OK | plat::MB_ICONERROR);
  return 0;
}

long long DrcFile_Read(plat::Hwnd owner, DrcHandle h, void* buffer, size_t count) {
  const long long got = h != nullptr ? plat::os::ReadAt(h->fd, h->readAt, buffer, count) : -1;
  if (got >= 0) {
    h->readAt += static_cast<unsigned long long>(got);
    return got;
  }
  ErrMsgFormat(owner, h != nullptr ? errno : EBADF, EDT_LoadString(EDS_DRC_FILE_ERROR_CAPTION));
  return -1;
}

int DrcFile_Close(plat::Hwnd owner, DrcHandle h) {
  if (h == nullptr) return 1;
  const bool closed = plat::os::CloseFile(h->fd);
  const int error = errno;
  delete h;
  if (closed) return 1;
  ErrMsgFormat(owner, error, EDT_LoadString(EDS_DRC_FILE_ERROR_CAPTION));
  return 0;
}

size_t DrcFile_TimeText(char* buf, size_t size) {
  const std::tm now = plat::ClockLocalTime();
  const size_t n = std::strftime(buf, size, "%Y/%m/%d   %H:%M:%S", &now);
  if (n == 0 && size > 0) buf[0] = '\0';
  return n;
}

void DrcFile_TrimRight(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  text[n] = '\0';
}
