// Reading a file line by line through a read-ahead buffer: the check's
// report file and the exchange files read their lines so.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

// An open file (fd) and where reading stands; the bytes read ahead are kept.
struct ByteLines {
  int fd = -1;
  uint64_t pos = 0;  // file offset of buffer[0]
  int32_t filled = 0;
  int32_t next = 0;
  char buffer[4096];
};

// Back to the start of the file.
void ByteLines_Rewind(ByteLines* r);
// Reads one line into buffer (room for maxLength + 1 bytes): a line feed, and
// with 'field' also ";", ends it and is not kept; at maxLength characters the
// line ends there. The count stored; -1 at the end of the file (what was read
// of an unended last line stays in the buffer); -2 after the system's text of
// a read error, shown with the caption.
int ByteLines_Read(plat::Hwnd owner, ByteLines* r, int maxLength, char* buffer, bool field, const char* caption);
