/*
 * Composes and cleans the short Shift-JIS code strings of the Gerber dialogs, keeping double-byte
 * characters whole when filtering and fields zero-terminated when appending.
 */
#include "dialogs/options/gb_code_words.h"

#include <cstring>

#include "dialogs/tables/zev_message.h"
#include "platform/sjis.h"

namespace zev {

std::string GbCodeEob(bool star, bool dollar, bool other, const std::string& otherText, bool cr, bool lf) {
  std::string eob;
  if (star) eob += "*";
  if (dollar) eob += "$";
  if (other) eob += otherText;
  if (cr) eob += "CR";
  if (lf) eob += "LF";
  return eob;
}

bool GbCodeAppend(char* field, size_t size, const std::string& word) {
  const std::string text = std::string(field, strnlen(field, size)) + word;
  // 29 bytes is the longest result: 27 bytes plus "D03" makes 30 and is refused.
  if (text.size() >= 30) {
    ZevMessage(kMsgNoMoreInput, plat::FromSjis(word));
    return false;
  }
  std::memset(field, 0, size);
  text.copy(field, size - 1);
  return true;
}

std::string GbCodeFilter(const std::string& text, const char* refused, bool* removed) {
  std::string kept;
  *removed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A trail byte can equal an ASCII letter such as 'X', so the pair is copied unexamined; i++
    // skips its second byte.
    if (plat::SjisIsLeadByte(c) && i + 1 < text.size()) {
      kept.append(text, i++, 2);
    } else if (c != '\0' && std::strchr(refused, c)) {
      *removed = true;
    } else {
      kept.push_back(static_cast<char>(c));
    }
  }
  return kept;
}

}  // namespace zev
