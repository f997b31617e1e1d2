// The text list: every text of the listed levels, sorted by its padded key or
// not, one line each (CR LF) into a ".tes" file. The level flags (0 listed,
// 1 excluded, by level from 1) live as long as the program and are kept
// between openings of the dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/parts/text_report.h"
#include "platform/msgbox.h"

enum TextListSort : int { kTextListAscending = 1432, kTextListDescending = 1433, kTextListUnsorted = 1434 };

// The program's level flags of the list.
int32_t* TextList_LevelFlags();

// The key of a string: cut to at most 61 bytes at a character boundary, then
// blanks inserted in front of its first digit (or at its end when it has
// none) until it is 61 bytes long, so that numbers in designators compare by
// size (R2 before R10).
std::string TextList_PadKey(const std::string& text);
// Stable sort by the keys, compared as bytes.
void TextList_Sort(std::vector<TextOnLevel>& list, int sort);
// Writes the lines to the stored path; 1, or 0 (after its message) when the
// file cannot be created.
int pDT_TextListWriteFile(plat::Hwnd owner, const std::string& storedPath, const std::vector<TextOnLevel>& list);
// The whole output as the dialog's "出力" runs it, with its messages: 0 when the
// name is empty or the file could not be written, else 1.
int pDT_TextListofile(plat::Hwnd owner, const std::string& storedPath, const int32_t* excluded, int sort);
