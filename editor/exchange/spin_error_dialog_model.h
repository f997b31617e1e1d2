// The import's error display (dialog 223) without its window: the lines of
// "SpIn.sum" as the list shows them and the list's horizontal extent.
#pragma once
#include <string>
#include <vector>

#include "platform/msgbox.h"

inline constexpr int kSpinErrorLineChars = 256;

struct SpinErrorList {
  std::vector<std::string> lines;  // CP932, without line ends
  size_t longest = 0;              // characters of the longest line shown
  // The list's horizontal extent for an average character width.
  int Extent(int averageCharWidth) const { return int(longest) * averageCharWidth; }
};

// Reads the summary (stored path) in lines of up to 256 characters: each line
// ended by a line feed is shown without its carriage return; a last line
// without a line feed is not shown. A file that cannot be opened shows
// "ファイルがオープンできません。", a read error "ファイルが読み込みエラーです。"
// (caption "ＤＲＣエラー"), keeping the lines read. 1 when the whole file was
// read, else 0.
int SpinErrorList_Load(plat::Hwnd owner, const char* path, SpinErrorList* out);
