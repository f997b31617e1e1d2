// Conversion steps of the record pages: figure records, texts, plane records,
// the signal data and the part and shape pages.
//
// NOTES ON THE DESIGN
//
// (1) Pages of fixed records: the header's record count and maximum are
//     checked first (0 <= count <= maximum, and the page holds its maximum of
//     old records); the new data holds maximum x new size bytes and the first
//     count records are converted.
// (2) Pages of variable records (16-byte head, {u16 length, u16 kind, body}
//     slots, closed by {4, 0xFFFF}): at most the header's maximum of slots are
//     converted, each slot's length must be that of the old layout and lie in
//     the page; the head is kept and the closing record written anew.
#include <algorithm>

#include "core/db/files/ver_conv_internal.h"

namespace {

constexpr uint16_t kSigEnd = 0xFFFF;

// ---- Fixed records -----------------------------------------------------------

using RecFn = bool (*)(const char* o, char* n);

bool FixedRecords(ConvPage& p, uint32_t oldRec, uint32_t newRec, RecFn fn) {
  int64_t max = p.h->max, cnt = p.h->cnt;
  if (max < 0 || cnt < 0 || cnt > max || max * oldRec > static_cast<int64_t>(p.d.size())) return false;
  ConvBytes out(static_cast<size_t>(max * newRec), 0);
  for (int64_t i = 0; i < cnt; ++i) {
    if (!fn(p.d.data() + i * oldRec, out.data() + i * newRec)) return false;
  }
  p.d.swap(out);
  return true;
}

int16_t FigKind(const char* r) { return RecGet<int16_t>(r, 4); }
bool IsFigKind(int16_t k) { return k == 1297 || k == 1313 || k == 1314 || k == 1328 || k == 1344; }

bool Fig1To2(ConvPage& p) {
  return FixedRecords(p, 52, 56, [](const char* o, char* n) {
    if (!IsFigKind(FigKind(o))) return false;
    std::memcpy(n, o, 48);
    RecPut<uint32_t>(n, 48, 0);  // the taper page link: the empty page number
    std::memcpy(n + 52, o + 48, 4);
    return true;
  });
}

bool Fig2To3(ConvPage& p) {
  return FixedRecords(p, 56, 60, [](const char* o, char* n) {
    int16_t k = FigKind(o);
    if (!IsFigKind(k)) return false;
    std::memcpy(n, o, 56);
    if (k == 1328) RecPut<int32_t>(n, 10, 0);
    if (k == 1328 || k == 1344) RecPut<int32_t>(n, 48, 0);
    return true;
  });
}

bool Text1To2(ConvPage& p) {
  return FixedRecords(p, 102, 194, [](const char* o, char* n) {
    std::memcpy(n, o, 64 + 34);
    std::memcpy(n + 190, o + 98, 4);
    return true;
  });
}

bool Text2To3(ConvPage& p) {
  return FixedRecords(p, 194, 196, [](const char* o, char* n) {
    std::memcpy(n, o, 64);
    std::memcpy(n + 68, o + 66, 124);  // the 62 text words
    std::memcpy(n + 192, o + 190, 4);
    return true;
  });
}

bool Text3To4(ConvPage& p) {
  return FixedRecords(p, 196, 200, [](const char* o, char* n) {
    std::memcpy(n, o, 196);
    return true;
  });
}

bool Plane1To2(ConvPage& p) {
  return FixedRecords(p, 36, 40, [](const char* o, char* n) {
    uint16_t k = RecGet<uint16_t>(o, 0);
    if (k == 273 || k == 274 || k == 305 || k == 306 || k == 8448 || k == 8704) std::memcpy(n, o, 36);
    return true;
  });
}

// ---- Variable records --------------------------------------------------------

using SlotFn = bool (*)(ConvPage& p, const char* o, uint32_t len, ConvBytes& out);

bool SigRecords(ConvPage& p, SlotFn fn) {
  if (p.d.size() < 16 || p.h->max < 0) return false;
  ConvBytes out(p.d.begin(), p.d.begin() + 16);
  size_t at = 16;
  for (int32_t i = 0; i < p.h->max; ++i) {
    if (at + 4 > p.d.size()) return false;
    uint16_t len = RecGet<uint16_t>(p.d.data(), at);
    if (RecGet<uint16_t>(p.d.data(), at + 2) == kSigEnd) break;
    if (len < 4 || len > p.d.size() - at) return false;
    if (!fn(p, p.d.data() + at, len, out)) return false;
    at += len;
  }
  char end[4];
  RecPut<uint16_t>(end, 0, 4);
  RecPut<uint16_t>(end, 2, kSigEnd);
  out.insert(out.end(), end, end + 4);
  p.d.swap(out);
  return true;
}

// Appends the slot with n zero bytes inserted at 'at' (or appended when at is
// the old length), its length word set to the new length.
bool Widen(const char* o, uint32_t len, uint32_t oldLen, uint32_t at, uint32_t n, ConvBytes& out) {
  if (len != oldLen) return false;
  size_t base = out.size();
  out.insert(out.end(), o, o + at);
  out.insert(out.end(), n, 0);
  out.insert(out.end(), o + at, o + len);
  RecPut<uint16_t>(out.data() + base, 0, static_cast<uint16_t>(len + n));
  return true;
}

bool Pins1To2(ConvPage& p) {
  return SigRecords(p, [](ConvPage&, const char* o, uint32_t len, ConvBytes& out) {
    return Widen(o, len, 74, 66, 4, out);
  });
}

bool Rats1To2(ConvPage& p) {
  return SigRecords(p, [](ConvPage&, const char* o, uint32_t len, ConvBytes& out) {
    size_t base = out.size();
    if (!Widen(o, len, 42, 26, 4, out)) return false;
    RecPut<uint16_t>(out.data() + base, 2, 3);
    return true;
  });
}

bool SigVias1To2(ConvPage& p) {
  return SigRecords(p, [](ConvPage&, const char* o, uint32_t len, ConvBytes& out) {
    return Widen(o, len, 32, 24, 4, out);
  });
}

bool Tapers1To2(ConvPage& p) {
  return SigRecords(p, [](ConvPage& pg, const char* o, uint32_t len, ConvBytes& out) {
    size_t base = out.size();
    if (!Widen(o, len, 70, 70, 4, out)) return false;
    RecPut<uint16_t>(out.data() + base, 2, pg.code == 0xA50E0 ? 14 : 13);
    return true;
  });
}

// A string's points: its slot count at +42 must fit the record.
bool StringSlots(const char* o, uint32_t len, uint32_t head, uint32_t point, uint32_t newHead, uint32_t newPoint,
                 int32_t* slots) {
  if (len < head) return false;
  *slots = RecGet<int32_t>(o, 42);
  if (*slots < 0 || head + int64_t{*slots} * point > len) return false;
  return newHead + int64_t{*slots} * newPoint <= 0x7FFF;  // the length is read as signed 16-bit
}

bool Strings1To2(ConvPage& p) {
  return SigRecords(p, [](ConvPage&, const char* o, uint32_t len, ConvBytes& out) {
    int32_t slots = 0;
    if (!StringSlots(o, len, 50, 20, 50, 22, &slots)) return false;
    size_t base = out.size();
    out.insert(out.end(), o, o + 50);
    for (int32_t i = 0; i < slots; ++i) {
      const char* op = o + 50 + 20 * i;
      char np[22] = {};
      std::memcpy(np, op, 4);
      std::memcpy(np + 6, op + 4, 12);
      out.insert(out.end(), np, np + 22);
    }
    RecPut<uint16_t>(out.data() + base, 0, static_cast<uint16_t>(50 + 22 * slots));
    return true;
  });
}

bool Strings2To3(ConvPage& p) {
  return SigRecords(p, [](ConvPage&, const char* o, uint32_t len, ConvBytes& out) {
    int32_t slots = 0;
    if (!StringSlots(o, len, 50, 22, 54, 26, &slots)) return false;
    size_t base = out.size();
    out.insert(out.end(), o, o + 50);
    out.insert(out.end(), 4, 0);
    for (int32_t i = 0; i < slots; ++i) {
      const char* op = o + 50 + 22 * i;
      char np[26] = {};
      std::memcpy(np, op, 22);
      RecPut<uint16_t>(np, 4, 0);
      out.insert(out.end(), np, np + 26);
    }
    RecPut<uint16_t>(out.data() + base, 0, static_cast<uint16_t>(54 + 26 * slots));
    return true;
  });
}

// ---- Part and shape pages (one record each) ------------------------------------

bool Shape1To2(ConvPage& p) {
  if (p.d.size() < 34) return false;
  ConvBytes out(90, 0);
  std::memcpy(out.data(), p.d.data(), 10);
  std::memcpy(out.data() + 66, p.d.data() + 10, 24);
  p.d.swap(out);
  return true;
}
bool Shape2To3(ConvPage& p) { return ConvInsert(p.d, 90, 4) && (ConvResize(p.d, 94), true); }

bool Sym1To2(ConvPage& p) { return ConvResize(p.d, 130), true; }
bool Sym2To3(ConvPage& p) {
  if (!ConvInsert(p.d, 42, 32)) return false;
  std::memcpy(p.d.data() + 42, p.d.data() + 10, 32);  // the corners, kept and copied
  ConvResize(p.d, 162);
  return true;
}
bool Sym3To4(ConvPage& p) { return ConvResize(p.d, 166), true; }
bool Sym4To5(ConvPage& p) {
  ConvResize(p.d, 178);
  ConvZero(p.d, 162, 170);
  return true;
}
bool Sym5To6(ConvPage& p) {
  ConvBytes out(178, 0);
  ConvResize(p.d, 178);
  std::memcpy(out.data(), p.d.data(), 96);
  std::memcpy(out.data() + 104, p.d.data() + 96, 66);
  p.d.swap(out);
  return true;
}

bool Part1To2(ConvPage& p) {
  if (!ConvInsert(p.d, 122, 32)) return false;
  std::memcpy(p.d.data() + 122, p.d.data() + 90, 32);
  return true;
}
bool Part2To3(ConvPage& p) { return ConvInsert(p.d, 192, 4); }
bool Index1To2(ConvPage& p) { return ConvInsert(p.d, 44, 34); }
bool Index2To3(ConvPage& p) { return ConvInsert(p.d, 116, 4); }
bool Net1To2(ConvPage& p) { return ConvInsert(p.d, 80, 10); }
bool Net2To3(ConvPage& p) { return ConvInsert(p.d, 80, 12); }
bool Net3To4(ConvPage& p) { return ConvInsert(p.d, 114, 4); }
bool Net4To5(ConvPage& p) { return ConvInsert(p.d, 118, 2); }

constexpr ConvStep kFigSteps[] = {Fig1To2, Fig2To3};
constexpr ConvStep kTextSteps[] = {Text1To2, Text2To3, Text3To4};
constexpr ConvStep kPlaneSteps[] = {Plane1To2};
constexpr ConvStep kShapeSteps[] = {Shape1To2, Shape2To3};
constexpr ConvStep kSymSteps[] = {Sym1To2, Sym2To3, Sym3To4, Sym4To5, Sym5To6};
constexpr ConvStep kPartSteps[] = {Part1To2, Part2To3};
constexpr ConvStep kIndexSteps[] = {Index1To2, Index2To3};
constexpr ConvStep kInfoSteps[] = {Index1To2};
constexpr ConvStep kNetSteps[] = {Net1To2, Net2To3, Net3To4, Net4To5};
constexpr ConvStep kPinSteps[] = {Pins1To2};
constexpr ConvStep kRatsSteps[] = {Rats1To2};
constexpr ConvStep kSigViaSteps[] = {SigVias1To2};
constexpr ConvStep kTaperSteps[] = {Tapers1To2};
constexpr ConvStep kStringSteps[] = {Strings1To2, Strings2To3};

constexpr ConvChain kChains[] = {
    {0x14000, 3, kFigSteps},   {0x24010, 3, kFigSteps},     {0x54050, 3, kFigSteps},  {0x54060, 3, kFigSteps},
    {0x740A0, 3, kFigSteps},   {0x840B0, 3, kFigSteps},     {0x840C0, 3, kFigSteps},  {0x34020, 4, kTextSteps},
    {0x54070, 4, kTextSteps},  {0x44030, 2, kPlaneSteps},   {0x54080, 2, kPlaneSteps}, {0x54040, 3, kShapeSteps},
    {0x64090, 6, kSymSteps},   {0x3000, 3, kPartSteps},     {0x3010, 3, kIndexSteps}, {0x3020, 2, kInfoSteps},
    {0x3030, 5, kNetSteps},    {0xA5000, 2, kPinSteps},     {0xA5020, 2, kRatsSteps}, {0xA5040, 2, kSigViaSteps},
    {0xA50D0, 2, kTaperSteps}, {0xA50E0, 2, kTaperSteps},   {0xA5030, 3, kStringSteps},
};

}  // namespace

const ConvChain* ConvRecordChain(uint32_t code) {
  for (const ConvChain& c : kChains) {
    if (c.code == code) return &c;
  }
  return nullptr;
}
