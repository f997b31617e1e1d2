// The blank cutting of text_checks.h for texts the caller may not change.
#pragma once
#include <string>

// A copy of the text (null: empty) without its trailing blanks.
std::string MojiTrimmed(const char* text);
