// A text log the net and assign commands write line by line: the bytes as
// given (CP932), each line ended with CR LF, a missing file created only
// after the user agreed, and every write checked.
#pragma once
#include <string>
#include <string_view>

#include "platform/window_class.h"

struct TextLog;

// Opens the log at the stored path: appended to when it exists and 'append'
// is set, else emptied. A missing file is created only after the user said
// OK to "ログファイル(...)の新規作成を行いますか？" (under 'caption'). Null
// after Cancel, or when the file cannot be opened (the system's error text
// shown first).
TextLog* TextLog_Open(plat::Hwnd owner, const std::string& storedPath, bool append, const char* caption);
// Writes the line and CR LF. The first failed write shows the system's error
// text; from then on nothing more is written and false comes back.
bool TextLog_WriteLine(TextLog* log, std::string_view line);
// Closes and frees the log (null is allowed); a failed close is shown like a
// failed write unless an error was shown already.
void TextLog_Close(TextLog* log);
