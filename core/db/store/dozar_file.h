// Keys of "dozar.are", the program's small settings file of "%key:value" lines.
// One reader for every key, so all read it alike: the file is read in text
// mode (CR LF as LF, reading stops at 0x1A), a last line without a line end
// counts, and a value is the rest of its line without the line end.
#pragma once
#include <string>

#include "core/qnt_api.h"

// The value of the last line of 'content' that begins with 'key' (ASCII
// letters compared without regard to case); false when no line has it.
QNT_API bool DozarFindValue(const std::string& content, const char* key, std::string* value);

// The same for the file "dozar.are" in native folder 'folder' (ending in '/');
// false also when the file cannot be read.
QNT_API bool DozarReadValue(const std::string& folder, const char* key, std::string* value);

// Appends the line 'line' (CR LF added) to "dozar.are" in 'folder', through a
// temporary file beside it and a rename, creating the file when missing.
// False, with the file as it was, when that fails.
QNT_API bool DozarAppendLine(const std::string& folder, const std::string& line);
