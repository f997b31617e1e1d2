// Gerber code templates, coordinates and records (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Code conversion covers every 7-bit character: EBCDIC is code page 037
//     (the EOB's CR is 0x0D and its LF 0x25), parity is computed for any
//     character. A byte that has no code (above 0x7F) is left out, so a
//     converted text never holds a zero byte and is written by its length.
// (2) A template item list holds six items and three text parts; what comes
//     after either is full is ignored.
// (3) The records' CR LF are never converted.
#include "editor/plot/gb_codes.h"

#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/grid/grid.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/plot/out_run_state.h"

namespace {

constexpr uint8_t kCp037[128] = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
    0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
    0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
    0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xBA, 0xE0, 0xBB, 0xB0, 0x6D,
    0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07,
};

// The character with bit 7 set where that gives the parity asked for.
uint8_t WithParity(uint8_t c, bool even) {
  const bool evenNow = std::popcount(static_cast<unsigned>(c)) % 2 == 0;
  return evenNow == even ? c : static_cast<uint8_t>(c | 0x80);
}

void CopyPart(char* dst, const std::string& src) { std::snprintf(dst, 255, "%s", src.c_str()); }

size_t BuildCodeTextTo(const GbCodeTemplate& t, const char* eob, const char* x, size_t xn, const char* y, size_t yn,
                       char* out);

}  // namespace

void GbBuildEob(const GbOutSet* s, char* eob) {
  std::string e;
  if (s->eobStar) e += '*';
  if (s->eobDollar) e += '$';
  if (s->eobOther) e += std::string(s->eobOtherText, strnlen(s->eobOtherText, 3));
  if (s->eobCR) e += '\r';
  if (s->eobLF) e += '\n';
  std::snprintf(eob, 8, "%s", e.c_str());
}

void GbTemplateParse(const char* text, const char* eob, GbCodeTemplate* out) {
  std::memset(out, 0, sizeof *out);
  const size_t eobLen = std::strlen(eob);
  bool coord = false, d = false;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c == 'X' || c == 'x' || c == 'Y' || c == 'y') coord = true;
    if (c == 'D' || c == 'd') d = true;
    if (eobLen && std::strncmp(p, eob, eobLen) == 0 && coord && !d) out->eobBeforeD = 1;
  }
  int n = 0, groups = 0;
  bool lastX = false;
  std::string run;
  const auto flushRun = [&]() -> bool {
    if (run.empty()) return true;
    const int part = groups + 1;
    if (n >= 6 || part > 3) return false;
    out->items[n++] = static_cast<int16_t>(part);
    CopyPart(out->parts[part - 1], run);
    out->partLen[part - 1] = static_cast<uint8_t>(strnlen(out->parts[part - 1], sizeof out->parts[0]));
    run.clear();
    return true;
  };
  for (const char* p = text; *p; ++p) {
    if (*p != 'X' && *p != 'Y') {
      run += *p;
      lastX = false;
      continue;
    }
    if (!flushRun() || n >= 6) return;
    // An X and a Y next to each other are one group.
    if (!(*p == 'Y' && lastX)) ++groups;
    lastX = *p == 'X';
    out->items[n++] = *p == 'X' ? kGbItemX : kGbItemY;
  }
  flushRun();
}

void GbApertureTemplateParse(const char* text, GbApertureTemplate* out) {
  std::memset(out, 0, sizeof *out);
  out->digits = -1;
  std::string before, after;
  bool seenD = false;
  for (const char* p = text; *p; ++p) {
    if (!seenD && *p == 'D') {
      seenD = true;
      if (p[1] == '-') {
        out->digits = -1;
        p += p[2] ? 2 : 1;
      } else if (p[1] >= '0' && p[1] <= '9') {
        out->digits = static_cast<int16_t>(p[1] - '0');
        ++p;
      }
      continue;
    }
    if (seenD && *p == 'D') break;
    (seenD ? after : before) += *p;
  }
  int n = 0;
  if (!before.empty()) {
    out->items[n++] = 1;
    CopyPart(out->parts[0], before);
  }
  if (seenD) out->items[n++] = kGbItemD;
  if (!after.empty()) {
    out->items[n++] = 2;
    CopyPart(out->parts[1], after);
  }
}

void GbTemplatesParse(const GbOutSet* s, GbCodeTbl* codes) {
  GbTemplateParse(s->flashCode, codes->eob, &codes->flash);
  GbTemplateParse(s->lineOpenCode, codes->eob, &codes->draw);
  GbTemplateParse(s->lineCloseCode, codes->eob, &codes->move);
  GbApertureTemplateParse(s->apertureCode, &codes->aperture);
}

std::string GbBuildCodeText(const GbCodeTemplate& t, const char* eob, const std::string& xText,
                            const std::string& yText) {
  std::string out(3 * sizeof t.parts[0] + xText.size() + yText.size() + std::strlen(eob) + 2, '\0');
  out.resize(BuildCodeTextTo(t, eob, xText.data(), xText.size(), yText.data(), yText.size(), out.data()));
  return out;
}

void GbRepeat_Init(OutRunState& r, const GbOutSet* s) {
  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0);
  r.gbGridOriginX = r.gbRepeatOriginX = origin.x;
  r.gbGridOriginY = r.gbRepeatOriginY = origin.y;
  r.gbOffsetX = s->offsetX;
  r.gbOffsetY = s->offsetY;
  r.panelColumn = r.panelRow = 0;
  r.walkBack = 0;
}

int GbRepeat_Next(OutRunState& r, const GbOutSet* s) {
  r.panelColumn = static_cast<uint8_t>(r.panelColumn + 1);
  if (r.panelColumn > s->repeatCountX) {
    r.panelColumn = 0;
    r.walkBack = !r.walkBack;
    r.panelRow = static_cast<uint8_t>(r.panelRow + 1);
  }
  if (r.panelRow > s->repeatCountY) return 1;
  const int32_t column = r.walkBack ? s->repeatCountX - r.panelColumn : r.panelColumn;
  r.gbRepeatOriginX = r.gbGridOriginX - column * s->repeatPitchX;
  r.gbRepeatOriginY = r.gbGridOriginY - r.panelRow * s->repeatPitchY;
  r.gbOffsetX = s->offsetX;
  r.gbOffsetY = s->offsetY;
  return 0;
}

int GbSelectDcode(OutRunState& run, OutHandle handle, plat::Hwnd owner, const GbOutSet* s, const GbApertureTemplate& a,
                  const char* eob) {
  const int d = std::abs(static_cast<int>(run.gbCurDcode));
  char dText[16];
  if (a.digits == 2) std::snprintf(dText, sizeof dText, "D%02d", d);
  else if (a.digits == 3) std::snprintf(dText, sizeof dText, "D%03d", d);
  else if (a.digits == 4) std::snprintf(dText, sizeof dText, "D%04d", d);
  else std::snprintf(dText, sizeof dText, "D%d", d);
  std::string text;
  for (int16_t item : a.items) {
    if (item == 1) text += a.parts[0];
    else if (item == 2) text += a.parts[1];
    else if (item == kGbItemD) text += dText;
  }
  return GbWriteText(run, handle, owner, s, text + eob);
}

void GbMirror(int16_t mirror, int32_t* x, int32_t* y) {
  if (mirror == 1 || mirror == 3) *y = -*y;
  if (mirror == 2 || mirror == 3) *x = -*x;
}

void GbRotate(int32_t rotation, int32_t* x, int32_t* y) {
  const int32_t ox = *x, oy = *y;
  if (rotation == 1) *x = -oy, *y = ox;
  else if (rotation == 2) *x = -ox, *y = -oy;
  else if (rotation == 3) *x = oy, *y = -ox;
}

void GbOffset(const OutRunState& run, int32_t* x, int32_t* y) {
  *x -= run.gbOffsetX;
  *y -= run.gbOffsetY;
}

void GbScale(int32_t scale, int16_t fileFormat, int32_t* x, int32_t* y) {
  // At full scale every coordinate comes back as it was, but the lowest,
  // which the clamp below raises by one.
  if ((fileFormat == 1 || scale == 100000) && *x != INT32_MIN && *y != INT32_MIN) return;
  const double f = fileFormat == 1 ? 100000.0 : scale;
  const auto one = [f](int32_t v) {
    double d = v * f / 100000.0;
    d += d >= 0 ? 0.000001 : -0.000001;
    if (d > 2147483647.0) d = 2147483647.0;
    if (d < -2147483647.0) d = -2147483647.0;
    return static_cast<int32_t>(d);
  };
  *x = one(*x);
  *y = one(*y);
}

int32_t GbToInch(int16_t unit, int32_t v) { return unit == 1 ? static_cast<int32_t>(v / 25.4) : v; }

int32_t GbRoundDigits(int16_t decDigits, int32_t v) {
  int64_t w = v > 0 ? (int64_t{v} + 5) / 10 * 10 : (int64_t{v} - 5) / 10 * 10;
  // Constant divisors: a division by a table entry cost more than the rest
  // of a coordinate.
  switch (decDigits) {
    case 0: return static_cast<int32_t>(w / 100000);
    case 1: return static_cast<int32_t>(w / 10000);
    case 2: return static_cast<int32_t>(w / 1000);
    case 3: return static_cast<int32_t>(w / 100);
    case 4: return static_cast<int32_t>(w / 10);
    default: return static_cast<int32_t>(w);
  }
}

void GbToIncremental(const OutRunState& run, int16_t coordMode, int32_t* x, int32_t* y) {
  if (coordMode != 1) return;
  *x -= run.gbLastX;
  *y -= run.gbLastY;
}

namespace {

constexpr int kGbNumberRoom = 24;

// The number of decimal digits of v.
int DigitCount(unsigned long long v) {
  int n = 1;
  for (; v >= 10000; v /= 10000) n += 4;
  return v >= 1000 ? n + 3 : v >= 100 ? n + 2 : v >= 10 ? n + 1 : n;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The 'digits' decimal digits of v at out, two at a time from the last.
inline void WriteDigits(char* out, int digits, unsigned long long v) {
  char* k = out + digits;
  while (v >= 100) {
    const unsigned pair = unsigned(v % 100) * 2;
    v /= 100;
    *--k = kDigitPairs[pair + 1];
    *--k = kDigitPairs[pair];
  }
  if (v >= 10) {
    *--k = kDigitPairs[v * 2 + 1];
    *--k = kDigitPairs[v * 2];
  } else {
    *--k = char('0' + v);
  }
}

// The text of one coordinate into out (room for kGbNumberRoom characters);
// its length, or -1 when it has more digits than the format holds. Written
// in place: a board writes millions of these.
int FormatNumberTo(const GbOutSet* s, int32_t v, char* out) {
  const int total = s->intDigits + s->decDigits;
  const unsigned long long mag = static_cast<unsigned long long>(std::llabs(static_cast<long long>(v)));
  const int digits = DigitCount(mag);
  int n = digits;
  // Filled with leading zeros to the total digits (at least two).
  const int width = total < 2 ? 2 : total;
  int lead = s->zeroSuppress != 1 && n < width ? width - n : 0;
  if (s->zeroSuppress == 2) {
    for (unsigned long long m = mag; n > 1 && m % 10 == 0; m /= 10) --n;
    // A zero is all zeros: one is left of them.
    if (mag == 0) lead = 0;
  }
  if (lead + n > total || 1 + lead + digits > kGbNumberRoom) return -1;
  int k = 0;
  if (v < 0) out[k++] = '-';
  for (int i = 0; i < lead; ++i) out[k++] = '0';
  WriteDigits(out + k, digits, mag);
  return k + n;
}

// Which of X and Y the omission setting leaves out.
void OmitFlags(const OutRunState& r, const GbOutSet* s, int32_t x, int32_t y, bool* dropX, bool* dropY) {
  *dropX = *dropY = false;
  if (s->xyOmit == 0 || !r.gbWritten) return;
  if (s->coordMode == 1) {
    if (x == 0 && y == 0) return;
    *dropX = x == 0;
    *dropY = y == 0;
    return;
  }
  if (x == r.gbLastX && y == r.gbLastY) return;
  *dropX = x == r.gbLastX;
  *dropY = y == r.gbLastY;
}

// Copies n bytes (at most 24) without a library call: a command is a few
// short pieces.
inline char* Put(char* out, const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = text[i];
  return out + n;
}

// The command text of a template into out, which has room for the three
// parts, three coordinates and the EOB; its length.
size_t BuildCodeTextTo(const GbCodeTemplate& t, const char* eob, const char* x, size_t xn, const char* y, size_t yn,
                       char* out) {
  char* k = out;
  for (int i = 0; i < 6; ++i) {
    const int16_t item = t.items[i];
    if (item == kGbItemEnd) {
      if (i > 0)
        for (const char* e = eob; *e; ++e) *k++ = *e;
      return size_t(k - out);
    }
    if (item == kGbItemX) {
      if (xn) *k++ = 'X', k = Put(k, x, xn);
    } else if (item == kGbItemY) {
      if (yn) *k++ = 'Y', k = Put(k, y, yn);
    } else if (item >= 1 && item <= 3) {
      const size_t n = t.partLen[item - 1];
      if (n > 24) {
        std::memcpy(k, t.parts[item - 1], n);
        k += n;
      } else {
        k = Put(k, t.parts[item - 1], n);
      }
    }
  }
  return size_t(k - out);
}

}  // namespace

int GbFormatNumber(OutRunState& run, const GbOutSet* s, int32_t v, std::string* out) {
  char text[kGbNumberRoom];
  const int n = FormatNumberTo(s, v, text);
  if (n < 0) {
    GbReportError(run, kGbErrDigits);
    return 0;
  }
  out->assign(text, static_cast<size_t>(n));
  return 1;
}

void GbOmitXY(const OutRunState& run, const GbOutSet* s, int32_t x, int32_t y, std::string* xText, std::string* yText) {
  bool dropX = false, dropY = false;
  OmitFlags(run, s, x, y, &dropX, &dropY);
  if (dropX) xText->clear();
  if (dropY) yText->clear();
}

int GbOutCoord(OutRunState& r, OutHandle handle, plat::Hwnd owner, const GbOutSet* s, const GbCodeTemplate& t,
               const char* eob, int32_t x, int32_t y) {
  x -= r.gbRepeatOriginX;
  y -= r.gbRepeatOriginY;
  GbMirror(s->mirror, &x, &y);
  GbRotate(s->rotation, &x, &y);
  GbOffset(r, &x, &y);
  GbScale(s->scale, s->fileFormat, &x, &y);
  x = GbRoundDigits(s->decDigits, GbToInch(s->unit, x));
  y = GbRoundDigits(s->decDigits, GbToInch(s->unit, y));
  GbToIncremental(r, s->coordMode, &x, &y);
  // Made in buffers of its own: a board writes millions of these.
  char xText[kGbNumberRoom], yText[kGbNumberRoom];
  const int xn = FormatNumberTo(s, x, xText), yn = FormatNumberTo(s, y, yText);
  if (xn < 0 || yn < 0) {
    GbReportError(r, kGbErrDigits);
    return 0;
  }
  bool dropX = false, dropY = false;
  OmitFlags(r, s, x, y, &dropX, &dropY);
  if (s->coordMode == 1) {
    r.gbLastX += x;
    r.gbLastY += y;
  } else {
    r.gbLastX = x;
    r.gbLastY = y;
  }
  // Six items: at most three parts and coordinates of 17 characters, and the EOB.
  char text[3 * sizeof t.parts[0] + 3 * (1 + sizeof xText) + 16];
  const size_t n = BuildCodeTextTo(t, eob, xText, dropX ? 0 : size_t(xn), yText, dropY ? 0 : size_t(yn), text);
  if (!GbWriteBytes(r, handle, owner, s, text, n)) return 0;
  r.gbWritten = 1;
  return 1;
}

std::string GbConvertCode(const GbOutSet* s, const std::string& text) {
  if (s->charCode == 1 && s->parity == 0) return text;
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c > 0x7F) continue;
    out += static_cast<char>(s->charCode == 0 ? kCp037[c] : WithParity(c, s->parity == 1));
  }
  return out;
}

int GbWriteText(OutRunState& run, OutHandle handle, plat::Hwnd owner, const GbOutSet* s, const std::string& text) {
  return GbWriteBytes(run, handle, owner, s, text.data(), text.size());
}

int GbWriteBytes(OutRunState& r, OutHandle handle, plat::Hwnd owner, const GbOutSet* s, const char* text, size_t n) {
  std::string converted;
  if (!(s->charCode == 1 && s->parity == 0)) {
    converted = GbConvertCode(s, std::string(text, n));
    text = converted.data();
    n = converted.size();
  }
  if (s->recordLen != 0 && static_cast<int32_t>(n) + r.gbRecordFill > s->recordLen && !GbEndRecord(r, handle, owner, s))
    return 0;
  if (n != 0 && !OutWriteBytes(r, owner, handle, text, n, 0)) return 0;
  if (s->recordLen != 0) r.gbRecordFill += static_cast<int32_t>(n);
  return 1;
}

int GbEndRecord(OutRunState& r, OutHandle handle, plat::Hwnd owner, const GbOutSet* s) {
  if (s->recordLen == 0) return 1;
  const char pad = static_cast<char>(s->charCode == 0 ? 0x40 : s->parity == 0 ? 0x20 : WithParity(0x20, s->parity == 1));
  std::string bytes(static_cast<size_t>(r.gbRecordFill < s->recordLen ? s->recordLen - r.gbRecordFill : 0), pad);
  bytes += "\r\n";
  if (!OutWriteBytes(r, owner, handle, bytes.data(), bytes.size(), 0)) return 0;
  r.gbRecordFill = 0;
  return 1;
}
