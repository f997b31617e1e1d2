// Putting a name from the lists on the clipboard.
#pragma once

// The Shift-JIS text, at most 127 bytes (a double-byte character is not
// split), as clipboard text.
void ListClipboard_Put(const char* sjis);
