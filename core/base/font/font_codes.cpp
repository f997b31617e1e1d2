// Character codes: byte strings to and from the font's 16-bit codes, and the
// character check the value-input box calls for every typed character.
#include "core/base/font/font.h"
#include "platform/sjis.h"

int Char2Short(uint16_t* codes, const char* bytes, int byte_count) {
  int n = 0;
  for (int i = 0; i < byte_count; ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    // A lead byte without its trail byte inside the count stays a code of its own.
    if (plat::SjisIsLeadByte(b) && i + 1 < byte_count) {
      codes[n++] = static_cast<uint16_t>(b * 256 + static_cast<unsigned char>(bytes[++i]));
    } else {
      codes[n++] = b;
    }
  }
  return n;
}

int Short2Char(char* bytes, const uint16_t* codes, int count) {
  int n = 0;
  for (int i = 0; i < count && codes[i] != 0; ++i) {
    if (codes[i] > 0xFF) bytes[n++] = static_cast<char>(codes[i] >> 8);
    bytes[n++] = static_cast<char>(codes[i] & 0xFF);
  }
  bytes[n] = '\0';
  return n;
}

int FNT_CharLimitCheck(int code, int mode) {
  switch (mode) {
    case 0: return 1;
    case 1: return code < 128 ? 1 : 0;
    case 2: return FNT_GetFontInformation(code) ? 1 : 0;
    default: return 0;
  }
}
