// The lines of a text file for the error-file list (dialog 223): what the
// mounter output wrote about parts without a mounter origin.
#pragma once
#include <string>
#include <vector>

#include "platform/msgbox.h"

inline constexpr int kDrcErrListLineChars = 256;

struct DrcErrList {
  std::vector<std::string> lines;  // Shift-JIS, without line ends
  size_t longest = 0;              // characters of the longest line read
};

// Reads every line of the file (stored path): a line feed ends a line, one
// carriage return before it is cut, a last line without a line feed is kept,
// a line longer than 256 characters comes in pieces of 256. A file that
// cannot be opened shows "ファイルがオープンできません。" and gives no lines;
// a read error shows "ファイルが読み込みエラーです。" and keeps the lines
// read. 1 when the whole file was read, else 0.
int DrcErrList_Load(plat::Hwnd owner, const char* path, DrcErrList* out);
