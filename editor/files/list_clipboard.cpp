// Putting a name from the lists on the clipboard.
#include "editor/files/list_clipboard.h"

#include <cstring>
#include <string>

#include "platform/clipboard.h"
#include "platform/sjis.h"

// Walks the Shift-JIS text by whole characters to a cut of at most 127 bytes, then hands it on as
// clipboard text.
void ListClipboard_Put(const char* sjis) {
  constexpr size_t kMax = 127;
  const size_t n = strnlen(sjis, kMax + 1);
  size_t len = 0;
  while (len < n && len < kMax) {
    const size_t step = plat::SjisIsLeadByte(uint8_t(sjis[len])) ? 2 : 1;
    if (len + step > kMax) break;
    len += step;
  }
  // A lead byte ending the text counts as two, taking len one past n.
  plat::SetClipboardText(plat::FromSjis(std::string(sjis, std::min(len, n))));
}
