// The lines of the error-file list.
#include "editor/figure/drc_err_list_model.h"

#include "editor/figure/drc_err_file.h"
#include "editor/shell/editor_strings.h"
#include "platform/os_file.h"
#include "platform/paths.h"

namespace {

void Box(plat::Hwnd owner, int text, int caption) {
  plat::MessageBox(owner, EDT_LoadString(text), EDT_LoadString(caption), plat::MB_OK);
}

void Add(DrcErrList* out, std::string line) {
  out->longest = std::max(out->longest, line.size());
  // Only a carriage return is cut: a line of a file with bare line feeds
  // keeps its last character.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  out->lines.push_back(std::move(line));
}

}  // namespace

int DrcErrList_Load(plat::Hwnd owner, const char* path, DrcErrList* out) {
  out->lines.clear();
  out->longest = 0;
  DrcErrFile file;
  file.fd = plat::os::OpenRead(plat::ResolveExisting(plat::NativePath(path ? path : "")));
  if (file.fd < 0) {
    Box(owner, EDS_LIST_ERRFILE_OPEN, EDS_LIST_ERRFILE_OPEN_CAPTION);
    return 0;
  }
  char line[kDrcErrListLineChars + 1];
  int result = 1;
  bool piece = false;  // the last line was cut at 256 characters
  for (;;) {
    const int n = DrcErrFile_ReadLine(owner, &file, kDrcErrListLineChars, line);
    if (n == -2) {
      Box(owner, EDS_LIST_ERRFILE_READ, EDS_LIST_ERRFILE_READ_CAPTION);
      result = 0;
      break;
    }
    if (n == -1) {
      if (line[0] != '\0') Add(out, line);
      break;
    }
    // The line feed right after a full piece ends that piece, not a new line.
    if (!(piece && n == 0)) Add(out, std::string(line, size_t(n)));
    piece = n == kDrcErrListLineChars;
  }
  plat::os::CloseFile(file.fd);
  return result;
}
