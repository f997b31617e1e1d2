// The net input's files (see the header).
//
// Netlists are read a byte at a time by the reader, so the handle keeps a
// read buffer of its own: one system call per buffer, not per byte.
#include "editor/nets/netin_file.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "editor/shell/editor_strings.h"
#include "platform/clock.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

// Gives the net input its file access: an open handle with a 64 KB read buffer, the log's path,
// path splitting and a time stamp. Reads are served from buf, which is refilled at fileOffset once
// next reaches filled, so buf holds the file bytes from fileOffset - filled up to fileOffset;
// telling and seeking rest on that rule. A handle comes from NetIn_OpenFile and must end in
// NetIn_CloseFile, which closes the descriptor and frees the handle.
struct NetInFile {
  int fd = -1;
  unsigned long long fileOffset = 0;  // where the next buffer fill reads
  size_t next = 0, filled = 0;
  char buf[65536];
};

namespace {

// The fixed field may lack a terminating zero, hence strnlen; a field of blanks alone gives an
// empty string.
std::string Field(const char* text, size_t bytes) {
  std::string s(text, strnlen(text, bytes));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Cuts the text to bytes - 1 and zero-fills the rest, so the field ends in a zero.
void CopyField(char* out, size_t bytes, const std::string& text) {
  std::memset(out, 0, bytes);
  std::memcpy(out, text.data(), std::min(text.size(), bytes - 1));
}

}  // namespace

NetInFile* NetIn_OpenFile(plat::Hwnd owner, const EnvPathFile& file, NetInOpen how) {
  // Joined without adding a separator: the folder must carry its own, as PathSplit leaves it.
  const std::string stored = Field(file.folder, sizeof file.folder) + Field(file.file, sizeof file.file);
  const std::string native = plat::NativePath(stored);
  const int fd = how == NetInOpen::kReadExisting ? plat::os::OpenRead(plat::ResolveExisting(native))
                                                 : plat::os::OpenReadWrite(native, true);
  if (fd < 0) {
    ErrMsgFormat(owner, errno, EDT_LoadString(EDS_NETIN_OPEN_CAPTION));
    return nullptr;
  }
  auto* f = new NetInFile;
  f->fd = fd;
  return f;
}

long long NetIn_ReadFile(plat::Hwnd owner, NetInFile* f, void* buf, size_t n) {
  if (!f) return -1;
  size_t done = 0;
  while (done < n) {
    if (f->next == f->filled) {
      const long long got = plat::os::ReadAt(f->fd, f->fileOffset, f->buf, sizeof f->buf);
      if (got < 0) {
        ErrMsgFormat(owner, errno, EDT_LoadString(EDS_NETIN_READ_CAPTION));
        return -1;
      }
      // The end of the file leaves a short count, such as 30 of 100 bytes asked for, and 0 only
      // when nothing was copied.
      if (got == 0) break;
      f->fileOffset += static_cast<unsigned long long>(got);
      f->next = 0;
      f->filled = static_cast<size_t>(got);
    }
    const size_t take = std::min(n - done, f->filled - f->next);
    std::memcpy(static_cast<char*>(buf) + done, f->buf + f->next, take);
    f->next += take;
    done += take;
  }
  return static_cast<long long>(done);
}

bool NetIn_CloseFile(plat::Hwnd owner, NetInFile* f) {
  if (!f) return true;
  const bool closed = plat::os::CloseFile(f->fd);
  // Taken before the delete, which may change errno, so the message shows the close's own error.
  const int error = errno;
  delete f;
  if (!closed) ErrMsgFormat(owner, error, EDT_LoadString(EDS_NETIN_CLOSE_CAPTION));
  return closed;
}

int NetIn_SkipLine(plat::Hwnd owner, NetInFile* f) {
  for (;;) {
    char c = 0;
    const long long got = NetIn_ReadFile(owner, f, &c, 1);
    if (got < 0) return -1;
    if (got == 0) return 1;
    if (c == '\n') return 0;
    if (c == '&') return 2;
  }
}

int NetIn_FileFd(const NetInFile* f) { return f ? f->fd : -1; }

void NetIn_Rewind(NetInFile* f) {
  if (f) f->fileOffset = 0, f->next = f->filled = 0;  // the file may have grown since: read it again
}

// Bytes buffered but not yet handed out are taken off: fileOffset 65536, filled 65536 and next 100
// give 100.
unsigned long long NetIn_Tell(const NetInFile* f) { return f ? f->fileOffset - (f->filled - f->next) : 0; }

void NetIn_Seek(NetInFile* f, unsigned long long position) {
  if (!f) return;
  // Inside the buffer: read on from there without reading the file again.
  const unsigned long long start = f->fileOffset - f->filled;
  if (position >= start && position <= f->fileOffset) {
    f->next = static_cast<size_t>(position - start);
    return;
  }
  // Marks the buffer empty, so the next read fills it from the new position.
  f->fileOffset = position, f->next = f->filled = 0;
}

EnvPathFile NetIn_LogPath(DDMContext* ctx) {
  EnvPathFile design{};
  if (const EnvPathFile* p = ctx ? ENV_GetPCBpathfile(DDM_Open_EnvironTable(ctx)) : nullptr) design = *p;
  std::string name = Field(design.file, sizeof design.file);
  // Cuts at the last dot only: "BOARD.V2.PCB" logs to "BOARD.V2.NIL".
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  EnvPathFile log{};
  CopyField(log.folder, sizeof log.folder, Field(design.folder, sizeof design.folder));
  CopyField(log.file, sizeof log.file, name.empty() ? "NETIN.NIL" : name + ".NIL");
  return log;
}

void PathSplit(EnvPathFile* out, const char* path) {
  std::memset(out, 0, sizeof *out);
  if (!path) return;
  const char* sep = nullptr;
  // A two-byte character's trail byte may be 0x5C: never a separator.
  for (const char* p = path; *p; ++p) {
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '\\' || *p == ':') sep = p;
  }
  // In "C:\PCB\A.NET" the last separator is at index 6, so the folder takes 7 bytes, "C:\PCB\",
  // and "A.NET" is the name.
  const size_t folder = sep ? static_cast<size_t>(sep - path) + 1 : 0;
  CopyField(out->folder, sizeof out->folder, std::string(path, folder));
  CopyField(out->file, sizeof out->file, std::string(path + folder));
}

void TimeStampString(char* buf, size_t size) {
  if (!buf || size == 0) return;
  const std::tm now = plat::ClockLocalTime();
  // strftime leaves the buffer's content undefined when it returns 0, hence the explicit empty
  // text.
  if (std::strftime(buf, size, "%Y/%m/%d   %H:%M", &now) == 0) buf[0] = '\0';
}
