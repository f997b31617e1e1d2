// Two tests of CP932 texts that names are compared and shown by.
#pragma once

#include "core/qnt_api.h"

// Replaces the trailing blanks (0x20) of the zero-terminated text with zero
// bytes, back to the first other character; full-width blanks and other white
// space stay. Returns the text (null stays null).
QNT_API char* Moji_spacecut(char* text);

// 1 when the text holds a character other than the blank 0x20; 0 when it is
// empty, only blanks, or null.
QNT_API int Moji_DispStrCheck(const char* text);
