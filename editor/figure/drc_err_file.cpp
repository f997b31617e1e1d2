// Line reading of check and output text files.
#include "editor/figure/drc_err_file.h"

#include <cerrno>

#include "core/base/heap/heap.h"
#include "editor/shell/editor_strings.h"
#include "platform/os_file.h"

namespace {

// The next byte: 1, 0 at the end, -1 on a read error.
int NextByte(DrcErrFile* f, char* c) {
  if (f->next >= f->filled) {
    f->pos += uint64_t(f->filled);
    const long long n = plat::os::ReadAt(f->fd, f->pos, f->buffer, sizeof f->buffer);
    if (n < 0) return -1;
    f->filled = int32_t(n);
    f->next = 0;
    if (n == 0) return 0;
  }
  *c = f->buffer[f->next++];
  return 1;
}

}  // namespace

int DrcErrFile_ReadLine(plat::Hwnd owner, DrcErrFile* file, int maxLength, char* buffer) {
  int count = 0;
  buffer[0] = '\0';
  while (count < maxLength) {
    char c = 0;
    const int r = NextByte(file, &c);
    if (r < 0) {
      ErrMsgFormat(owner, errno, EDT_LoadString(EDS_LIST_DRC_CAPTION));
      return -2;
    }
    if (r == 0) return -1;
    if (c == '\n') break;
    buffer[count++] = c;
    buffer[count] = '\0';
  }
  return count;
}
