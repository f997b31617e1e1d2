// The lines of the import's summary for its error display.
//
// Only a carriage return is cut from a line: the summary is written with CR
// LF, and a line of a file with bare line feeds keeps its last character.
#include "editor/exchange/spin_error_dialog_model.h"

#include <algorithm>

#include "editor/figure/drc_err_file.h"
#include "editor/shell/editor_strings.h"
#include "platform/os_file.h"
#include "platform/paths.h"

namespace {

void Box(plat::Hwnd owner, int text) {
  plat::MessageBox(owner, EDT_LoadString(text), EDT_LoadString(EDS_SPIN_DRC_ERROR_CAPTION), plat::MB_OK);
}

}  // namespace

int SpinErrorList_Load(plat::Hwnd owner, const char* path, SpinErrorList* out) {
  out->lines.clear();
  out->longest = 0;
  DrcErrFile file;
  file.fd = plat::os::OpenRead(plat::ResolveExisting(plat::NativePath(path ? path : "")));
  if (file.fd < 0) {
    Box(owner, EDS_SPIN_FILE_OPEN_ERROR);
    return 0;
  }
  char line[kSpinErrorLineChars + 1];
  int result = 1;
  for (;;) {
    const int n = DrcErrFile_ReadLine(owner, &file, kSpinErrorLineChars, line);
    if (n == -2) {
      Box(owner, EDS_SPIN_FILE_READ_ERROR);
      result = 0;
      break;
    }
    if (n == -1) break;
    std::string text(line, size_t(n));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    out->longest = std::max(out->longest, text.size());
    out->lines.push_back(std::move(text));
  }
  plat::os::CloseFile(file.fd);
  return result;
}
