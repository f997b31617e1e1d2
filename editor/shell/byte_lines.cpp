// Line reading through a read-ahead buffer.
#include "editor/shell/byte_lines.h"

#include <cerrno>

#include "core/base/heap/heap.h"
#include "platform/os_file.h"

namespace {

// The next byte: 1, 0 at the end, -1 on a read error.
int NextByte(ByteLines* f, char* c) {
  if (f->next >= f->filled) {
    // Steps over the chunk just used up, so pos stays the offset of buffer[0]. At the end of the
    // file filled is 0, and further calls leave pos in place.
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

void ByteLines_Rewind(ByteLines* r) {
  r->pos = 0;
  r->filled = 0;
  r->next = 0;
}

int ByteLines_Read(plat::Hwnd owner, ByteLines* r, int maxLength, char* buffer, bool field, const char* caption) {
  int count = 0;
  buffer[0] = '\0';
  // Stopping at maxLength leaves the line feed unread: with maxLength 3, "abc" and its line feed
  // give 3, then an empty line with 0.
  while (count < maxLength) {
    char c = 0;
    const int got = NextByte(r, &c);
    if (got < 0) {
      ErrMsgFormat(owner, errno, caption);
      return -2;
    }
    if (got == 0) return -1;
    if (c == '\n' || (field && c == ';')) break;
    buffer[count++] = c;
    buffer[count] = '\0';
  }
  return count;
}
