// The rules the Gerber dialogs share for composing a code string from
// words: the end-of-block word, appending while the string stays shorter
// than 30 bytes, and the letters an edit box refuses.
#pragma once
#include <cstddef>
#include <string>

namespace zev {

// The end-of-block word: "*", "$", the other text, "CR" and "LF", each
// when its switch is on, in that order.
std::string GbCodeEob(bool star, bool dollar, bool other, const std::string& otherText, bool cr, bool lf);

// Appends word to the code string in field (size bytes, Shift-JIS) when the
// result stays shorter than 30 bytes; otherwise shows text 2108 with the
// word and leaves the field as it was. True when appended.
bool GbCodeAppend(char* field, size_t size, const std::string& word);

// text without the refused letters (double-byte characters are kept whole);
// *removed tells whether any was taken out.
std::string GbCodeFilter(const std::string& text, const char* refused, bool* removed);

}  // namespace zev
