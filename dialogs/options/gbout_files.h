// The Gerber output dialog's parameter file (.gbp: the format and codes of
// every setting) and level file (.gbl: the output files with their GB names,
// VIA levels and output levels). The level file decides how many settings
// exist; the parameter file only fills settings that exist.
//
// A value read outside the range its page offers makes the file malformed
// (2105): the section it is in leaves its setting as it was, and the load
// ends there.
#pragma once
#include <string>

#include "dialogs/options/gb_out_param.h"

namespace zev {

inline constexpr int kGbMaxSettings = 99;
// Composed code strings are kept shorter than this many bytes.
inline constexpr int kGbCodeLimit = 30;

// Load results.
enum GbLoadResult : int { kGbLoaded = 0, kGbNotOpened = 1, kGbLoadFailed = -1 };

// Whether a setting's values lie inside the ranges the pages offer.
bool GbSetInRange(const GbOutSet& set);

// Saves the format of settings 1 to the setting count to the stored path.
// False when nothing was written (No to 2001, or a failure shown).
bool GbSaveParamFile(const GbOutParam& p, const std::string& storedPath);
// Loads a parameter file into the existing settings; 'quiet' shows nothing
// when the file cannot be opened (the dialog's silent load at its start).
GbLoadResult GbLoadParamFile(GbOutParam* p, const std::string& storedPath, bool quiet = false);

// Saves settings 1 to the setting count's file rows to the stored path.
bool GbSaveLevelFile(const GbOutParam& p, const std::string& storedPath);
// Loads a level file: rows from the first, adding settings (copies of the
// previous one) up to the file's sections, at most 99.
GbLoadResult GbLoadLevelFile(GbOutParam* p, const std::string& storedPath);

// Makes setting k (0-based) exist: the setting count becomes k + 1 and entry k
// a copy of entry k - 1. False when k is past the 99th setting, and (with the
// heap's message, nothing changed) when the record has no block to grow.
bool GbEnsureSetting(GbOutParam* p, int k);

}  // namespace zev
