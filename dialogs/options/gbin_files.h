// The Gerber input dialog's files: its parameter file (.gip: the 24 numbered
// values of one file's settings, then "//END"; every line beginning with "//"
// other than "//END" is passed over) and the listing of the folder's Gerber
// files.
#pragma once
#include <string>
#include <vector>

#include "dialogs/options/gb_in_param.h"

namespace zev {

enum GbInLoadResult : int { kGbInLoaded = 0, kGbInNotOpened = 1, kGbInLoadFailed = -1 };

// Writes the 24 values of 'set' to the stored path; false when nothing was
// written (No to 2001, or a failure shown).
bool GbInSaveParamFile(const GbInSet& set, const std::string& storedPath);
// Reads the 24 values into 'set' (its file name, level and carried word keep
// theirs). A file without "//END" after them gives 2105, a read error 2104:
// 'set' is then left as it was. 'quiet': nothing shown when the file cannot
// be opened.
GbInLoadResult GbInLoadParamFile(GbInSet* set, const std::string& storedPath, bool quiet = false);

// The names (Shift-JIS) of the writable files of 'storedFolder' whose names
// match 'filter' ("*" and "?", letters in either case), in name order; names
// the Shift-JIS form cannot hold, and the summaries of the Gerber runs, are
// left out. The folder is given in the stored (Windows) form, with or without
// its closing backslash.
std::vector<std::string> GbInListFolder(const std::string& storedFolder, const std::string& filter);

// Whether a Shift-JIS name matches a file-name pattern, letters in either case.
bool GbInNameMatches(const std::string& name, const std::string& pattern);

}  // namespace zev
