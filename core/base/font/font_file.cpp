// Reading "text.fnt": the font file's tokens, the decoding of a triple into a
// glyph and the loading of the whole file into the font table.
//
// NOTES ON THE DESIGN
// (1) The file is Shift-JIS text of whitespace-separated tokens taken three at
//     a time: character code, x string, y string. It is read in text mode, so
//     a 0x1A byte ends it.
// (2) Tokens are read into bounded buffers. A longer token is consumed whole
//     (so the following triples stay in step) and its triple is refused with
//     the same boxes a malformed triple gets; nothing is ever written past a
//     buffer.
// (3) At most kFntMaxEntries triples are read, good or bad; the rest of the
//     file is ignored.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr int kIdsMissingFile = 1500;
constexpr int kIdsReadCaption = 1501;
constexpr int kIdsPointCount = 1502;
constexpr int kIdsBadChar = 1503;
constexpr int kIdsFontCaption = 1504;
constexpr int kTextModeEnd = 0x1A;

// A token of at most cap bytes; length counts every byte the file held.
template <size_t cap>
struct Token {
  char text[cap + 1];
  size_t length;
  bool fits() const { return length <= cap; }
};

// The next token of the file; false at the end of the file.
template <size_t cap>
bool ReadToken(FILE* f, Token<cap>* t) {
  int c;
  do {
    c = std::getc(f);
  } while (c != EOF && c != kTextModeEnd && std::isspace(c));
  if (c == EOF || c == kTextModeEnd) return false;
  t->length = 0;
  for (; c != EOF && c != kTextModeEnd && !std::isspace(c); c = std::getc(f)) {
    if (t->length < cap) t->text[t->length] = static_cast<char>(c);
    ++t->length;
  }
  t->text[t->length < cap ? t->length : cap] = '\0';
  if (c == kTextModeEnd) std::ungetc(c, f);
  return true;
}

void FontBox(const std::string& text) {
  plat::MessageBox(nullptr, text, QNT_LoadString(kIdsFontCaption), plat::MB_OK | plat::MB_ICONSTOP);
}

void ShowPointCountError(const char* code, size_t nx, size_t ny) {
  char text[512];
  std::snprintf(text, sizeof text, QNT_LoadString(kIdsPointCount), plat::FromSjis(code).c_str(), static_cast<int>(nx),
                static_cast<int>(ny));
  FontBox(text);
}

void ShowBadCharError(const char* code, const char* xs, const char* ys) {
  std::string text = QNT_LoadString(kIdsBadChar);
  std::string c = plat::FromSjis(code), x = plat::FromSjis(xs), y = plat::FromSjis(ys);
  char buf[2048];
  std::snprintf(buf, sizeof buf, text.c_str(), c.c_str(), x.c_str(), y.c_str());
  FontBox(buf);
}

// "bl" is the space, "BL" the ideographic space; one byte gives its value,
// more give the first two bytes as a 16-bit code.
int CodeOfToken(const char* t) {
  if (std::strcmp(t, "bl") == 0) return 0x20;
  if (std::strcmp(t, "BL") == 0) return 0x8140;
  auto b0 = static_cast<unsigned char>(t[0]);
  if (t[0] == '\0' || t[1] == '\0') return b0;
  return b0 * 256 + static_cast<unsigned char>(t[1]);
}

// '0'-'9' give 0-9, ':'-'@' 10-16 and 'A'-'W' 10-32; -1 outside '0'-'W'.
int CoordOfChar(char c) {
  if (c < '0' || c > 'W') return -1;
  return c < 'A' ? c - 48 : c - 55;
}

}  // namespace

int FNT_DecodeStrokeChars(const char* xs, const char* ys, FontGlyph* glyph) {
  for (int i = 0; i < glyph->count; ++i) {
    char cx = xs[i], cy = ys[i];
    if (cx == '-' || cy == '-') {
      if (cx != cy) return 0;
      glyph->points[i] = {kFntPenLift, kFntPenLift};
      continue;
    }
    int x = CoordOfChar(cx), y = CoordOfChar(cy);
    if (x < 0 || y < 0) return 0;
    glyph->points[i] = {x, y};
  }
  return 1;
}

namespace {

// A glyph of the strings' nx and ny bytes (a zero byte inside them is a bad
// character); a glyph needs at least one point, its first giving the advance.
FontGlyph* ParseLine(const char* code, const char* xs, size_t nx, const char* ys, size_t ny) {
  if (nx != ny) {
    ShowPointCountError(code, nx, ny);
    return nullptr;
  }
  if (nx == 0) {
    ShowBadCharError(code, xs, ys);
    return nullptr;
  }
  auto* glyph =
      static_cast<FontGlyph*>(MemAlloc(nullptr, sizeof(FontGlyph) + sizeof(FontPoint) * nx, "FNT_ParseFontLine"));
  if (!glyph) return nullptr;
  glyph->code = CodeOfToken(code);
  glyph->count = static_cast<int32_t>(nx);
  if (!FNT_DecodeStrokeChars(xs, ys, glyph)) {
    ShowBadCharError(code, xs, ys);
    MemFree(nullptr, glyph, "FNT_ParseFontLine");
    return nullptr;
  }
  return glyph;
}

}  // namespace

FontGlyph* FNT_ParseFontLine(const char* code, const char* xs, const char* ys) {
  return ParseLine(code, xs, std::strlen(xs), ys, std::strlen(ys));
}

int FntReadFontPath(const std::string& native_path) {
  FntClearTable();
  FILE* f = std::fopen(native_path.c_str(), "rb");
  if (!f) {
    plat::MessageBox(nullptr, QNT_LoadString(kIdsMissingFile), QNT_LoadString(kIdsReadCaption),
                     plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  Token<kFntCodeTokenMax> code;
  Token<kFntStrokeTokenMax> xs, ys;
  for (int triple = 0; triple < kFntMaxEntries; ++triple) {
    if (!ReadToken(f, &code) || !ReadToken(f, &xs) || !ReadToken(f, &ys)) break;
    if (!xs.fits() || !ys.fits()) {
      ShowPointCountError(code.text, xs.length, ys.length);
      continue;
    }
    if (!code.fits()) {
      ShowBadCharError(code.text, xs.text, ys.text);
      continue;
    }
    if (FontGlyph* glyph = ParseLine(code.text, xs.text, xs.length, ys.text, ys.length)) FntAppend(glyph);
  }
  std::fclose(f);
  return 1;
}

int FNT_Initialize() { return FntReadFontPath(plat::ProgramFolder() + "text.fnt"); }

// Outside tools find the font in the same program folder as the editor.
int FNT_ReadFontFile() { return FntReadFontPath(plat::ProgramFolder() + "text.fnt"); }
