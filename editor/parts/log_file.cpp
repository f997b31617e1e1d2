// Appending to an open log file.
#include "editor/parts/log_file.h"

#include <cerrno>
#include <cstring>

#include "core/base/heap/heap.h"

int LogFile_Append(plat::Hwnd owner, std::FILE* file, const char* text) {
  if (!file || !text) return 1;
  const size_t n = std::strlen(text);
  // Seeking first puts the text at the end wherever the position stood; flushing brings out a
  // buffered write's failure here, while errno still tells why.
  if (std::fseek(file, 0, SEEK_END) == 0 && std::fwrite(text, 1, n, file) == n && std::fflush(file) == 0) return 1;
  ErrMsgFormat(owner, errno, nullptr);
  return 0;
}
