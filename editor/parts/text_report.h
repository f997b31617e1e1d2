// What the text check and the text list share: the texts of a level in page
// order, a text's string, the eight values of a text line, the proposed file
// name of an output, and creating an output file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/db/figures/text_record.h"

struct DDMContext;

// The highest level number the level flags cover (index 1..kTextLevelFlags).
inline constexpr int kTextLevelFlags = 256;

struct TextOnLevel {
  int16_t level;
  TextRec* text;
};
// The live texts of the level, page by page.
std::vector<TextOnLevel> TextReport_OnLevel(int16_t level);
// The texts of every level whose flag is 0 (excluded[k] for level k, k from
// 1), level by level.
std::vector<TextOnLevel> TextReport_Collect(const int32_t* excluded);
// Whether some level in use has flag 0.
bool TextReport_AnyLevel(const int32_t* excluded);
// The text's characters as Shift-JIS bytes.
std::string TextReport_String(const TextRec& t);
// "%s :%9.3f :%9.3f :%6.1f :%4d : %5d :%7.3f : %5d": string (with pad, "%-16s"),
// origin in mm from the grid origin, angle, mirror bit, level, height in mm,
// text-line number.
std::string TextReport_Values(const TextRec& t, int16_t level, bool pad = false);
// The design's folder (stored form), "" without an environment table.
std::string TextReport_DesignFolder();
// The design's folder and file name (or "*") with the extension (".log").
std::string TextReport_ProposedName(const char* extension);
// Opens a stored (Windows-form) path for writing, created anew; null when it
// cannot be created (errno says why).
std::FILE* TextReport_Create(const std::string& storedPath);
bool TextReport_Exists(const std::string& storedPath);
