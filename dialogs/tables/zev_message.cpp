// The dialog library's message boxes.
#include "dialogs/tables/zev_message.h"

#include "dialogs/zevdlg_strings.h"
#include "platform/msgbox.h"

namespace zev {
// ZevMessage picks its buttons by this test, so a question id added outside these ranges would get
// only OK and its caller could never see a Yes.
bool ZevMessageIsQuestion(int id) { return (id >= 2001 && id <= 2005) || (id >= 2119 && id <= 2121); }

std::string ZevMessageText(int id, std::string_view a1, std::string_view a2) {
  std::string text = ZevLoadString(id);
  // %1 first, then %2 in what remains, so a first argument holding "%2" stays as typed.
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = text.find('%', pos);
    // A "%" at the very end has no character after it; it is copied with the rest, and text[at +
    // 1] below stays in range.
    if (at == std::string::npos || at + 1 >= text.size()) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, at - pos);
    char c = text[at + 1];
    if (c == '1') {
      out.append(a1);
    } else if (c == '2') {
      out.append(a2);
    } else {
      // Other pairs are kept whole: "100%, %1" with a1 "A" gives "100%, A".
      out.append(text, at, 2);
    }
    pos = at + 2;
  }
  return out;
}

int ZevMessage(int id, std::string_view a1, std::string_view a2) {
  unsigned type = plat::MB_ICONEXCLAMATION | (ZevMessageIsQuestion(id) ? plat::MB_YESNO : plat::MB_OK);
  return plat::MessageBox(nullptr, ZevMessageText(id, a1, a2), kZevCaption, type);
}

}  // namespace zev
