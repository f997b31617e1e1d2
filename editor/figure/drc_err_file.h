// Reading the text files of the design rule check and the mounter output line
// by line.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

// A file opened for reading by the caller (fd) and where reading stands; the
// bytes read ahead are kept here.
struct DrcErrFile {
  int fd = -1;
  uint64_t pos = 0;  // file offset of buffer[0]
  int32_t filled = 0;
  int32_t next = 0;
  char buffer[4096];
};

// Reads one line into buffer (room for maxLength + 1 bytes): a line feed ends
// it and is not kept; at maxLength characters the line ends there. The count
// stored; -1 at the end of the file (what was read of an unterminated last
// line stays in the buffer); -2 after the system's text of a read error.
int DrcErrFile_ReadLine(plat::Hwnd owner, DrcErrFile* file, int maxLength, char* buffer);
