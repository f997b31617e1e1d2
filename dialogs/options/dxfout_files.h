// The DXF output dialog's parameter file (.dop): the time line, then for
// each of the ten rows its file name and its eight levels, one a line, then
// "//END". Lines beginning with "//" other than "//END" are comments.
#pragma once
#include <string>

#include "dialogs/options/options_dialogs.h"

namespace zev {

enum DxfOutLoadResult : int { kDxfOutLoaded = 0, kDxfOutNotOpened = 1, kDxfOutLoadFailed = -1 };

// Writes the ten rows to the stored path; false when nothing was written
// (No to 2001, or a failure shown).
bool DxfOutSaveFile(const DxfOutParam& p, const std::string& storedPath);

// Reads the rows from the stored path into the record. "//END" before a row
// ends the load there (later rows keep theirs). A file that ends before its
// end marker, or has no "//END" after the tenth row, gives 2105; a read
// error 2104: the rows read so far stay, the others keep theirs.
DxfOutLoadResult DxfOutLoadFile(DxfOutParam* p, const std::string& storedPath);

}  // namespace zev
