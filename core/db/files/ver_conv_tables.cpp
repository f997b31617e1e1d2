// Conversion steps of the table and class pages, and the size repairs of the
// defined-via and level tables.
//
// NOTES ON THE DESIGN
//
// (1) The row count n of the level, defined-via and via tables is read from
//     the page and checked first: n >= 0 and rows 0..n lie within the data of
//     the page's version. A page that fails is skipped by the reader.
#include <algorithm>
#include <string>

#include "core/db/files/ver_conv_internal.h"
#include "platform/sjis.h"

namespace {

// ---- Level table -------------------------------------------------------------

constexpr uint32_t kLvHead = 18;
constexpr uint32_t kLvRow = 66;
constexpr uint32_t kLvValues = 1001;
// Two lists of 1001 two-byte values, 4004 bytes in all. The second list starts at byte 2002 of a
// preset.
constexpr uint32_t kLvListsBytes = 2 * 2 * kLvValues;  // level values, then colour values
constexpr uint32_t kLvNameBytes = 34;

int LvPresets(int v) { return v <= 3 ? 8 : v == 4 ? 14 : v == 5 ? 20 : 40; }
// A preset is the two lists, then LvPairs four-byte pairs, then the name: 4004 + 24 + 34 = 4062
// bytes, or 4004 + 12 + 34 = 4050 with three pairs.
uint32_t LvPresetBytes(int v) { return v >= 3 ? 4062 : 4050; }
uint32_t LvPairs(int v) { return v >= 3 ? 6 : 3; }
// Version 1 has its own start: 8 presets of 4050 bytes would put the rows at 32418, where version
// 2 has them, not at 32322. Its presets therefore can't be addressed with LvPresetBytes.
uint32_t LvRowsAt(int v) { return v == 1 ? 32322 : kLvHead + LvPresets(v) * LvPresetBytes(v); }

// n of a level page of version v, when rows 0..n lie in its data.
bool LvRows(const ConvBytes& d, int v, int32_t* n) {
  if (d.size() < kLvHead) return false;
  *n = RecGet<int32_t>(d.data(), 10);
  // The sum is done in 64 bits, so a huge n from the page can't wrap round and pass. Callers rely
  // on this check before they compute sizes in 32 bits.
  return *n >= 0 && LvRowsAt(v) + (int64_t{*n} + 1) * kLvRow <= static_cast<int64_t>(d.size());
}

// An empty preset has -1 as its first level value and 4 for every colour value; its pairs and name
// stay zero.
void LvEmptyPreset(char* p, int v) {
  std::memset(p, 0, LvPresetBytes(v));
  RecPut<int16_t>(p, 0, -1);
  for (uint32_t i = 0; i < kLvValues; ++i) RecPut<int16_t>(p, 2 * kLvValues + 2 * i, 4);
}

// The level table rebuilt in the layout of version 'to' from that of 'from':
// presets below 'keep' are carried (names only when keepNames), rows copied.
bool LvRebuild(ConvPage& p, int from, int to, int keep, bool keepNames, bool numberRows) {
  // The new table is built in a buffer of its own and swapped in last, so a failed check leaves
  // the page as it was and 'from' may equal 'to'. 'keep' must not exceed the presets that 'from'
  // really holds.
  int32_t n = 0;
  if (!LvRows(p.d, from, &n)) return false;
  uint32_t size = LvRowsAt(to) + (static_cast<uint32_t>(n) + 1) * kLvRow;
  ConvBytes out(size, 0);
  for (uint32_t i = 0; i < kLvHead; ++i) out[i] = p.d[i];
  // The size word has 16 bits and keeps only the low part: a version 5 table with n = 0 takes
  // 81324 bytes and stores 15788.
  RecPut<uint16_t>(out.data(), 0, static_cast<uint16_t>(size));
  for (int i = 0; i < LvPresets(to); ++i) {
    char* np = out.data() + kLvHead + i * LvPresetBytes(to);
    if (i >= keep) {
      LvEmptyPreset(np, to);
      continue;
    }
    const char* op = p.d.data() + kLvHead + i * LvPresetBytes(from);
    // Going from three pairs to six, the last three stay zero from the buffer's fill.
    std::memcpy(np, op, kLvListsBytes + 4 * LvPairs(from));
    if (keepNames) {
      // The name follows the pairs, so its offset differs between the versions: 4016 with three
      // pairs, 4028 with six.
      std::memcpy(np + kLvListsBytes + 4 * LvPairs(to), op + kLvListsBytes + 4 * LvPairs(from), kLvNameBytes);
    }
  }
  std::memcpy(out.data() + LvRowsAt(to), p.d.data() + LvRowsAt(from), (static_cast<size_t>(n) + 1) * kLvRow);
  if (numberRows) {
    for (int32_t r = 0; r <= n; ++r) RecPut<int16_t>(out.data() + LvRowsAt(to) + r * kLvRow, 0, static_cast<int16_t>(r));
  }
  p.d.swap(out);
  return true;
}

// Keeps no preset, since those of version 1 don't have the layout LvRebuild copies from; only the
// head and the rows survive.
bool Lv1To2(ConvPage& p) { return LvRebuild(p, 1, 2, 0, false, false); }
bool Lv2To3(ConvPage& p) { return LvRebuild(p, 2, 3, 8, false, false); }
bool Lv3To4(ConvPage& p) { return LvRebuild(p, 3, 4, 8, false, false); }
bool Lv4To5(ConvPage& p) { return LvRebuild(p, 4, 5, 14, true, false); }
bool Lv5To6(ConvPage& p) { return LvRebuild(p, 5, 6, 20, true, false); }

// ---- Defined-via and via tables -----------------------------------------------

constexpr uint32_t kDvRow = 426;
constexpr uint32_t kDvRowsAt = 358;

// The head grows from 322 to 358 bytes and n moves from byte 4 to byte 8. Bytes 20 to 51 of the
// new head stay zero.
bool Dv1To2(ConvPage& p) {
  if (p.d.size() < 322) return false;
  int32_t n = RecGet<int32_t>(p.d.data(), 4);
  if (n < 0 || 322 + (int64_t{n} + 1) * kDvRow > static_cast<int64_t>(p.d.size())) return false;
  ConvBytes out(kDvRow * static_cast<uint32_t>(n) + 788, 0);
  // The stored size leaves out the four zero bytes after the last row: for n = 0 the data has 788
  // bytes and the word says 784.
  RecPut<uint16_t>(out.data(), 0, static_cast<uint16_t>(kDvRow * static_cast<uint32_t>(n) + 784));
  RecPut<int32_t>(out.data(), 8, n);
  std::memcpy(out.data() + 12, p.d.data() + 8, 8);
  std::memcpy(out.data() + 52, p.d.data() + 16, 306);  // the 17 level entries
  std::memcpy(out.data() + kDvRowsAt, p.d.data() + 322, (static_cast<size_t>(n) + 1) * kDvRow);
  p.d.swap(out);
  return true;
}

constexpr uint32_t kViaRowsAt1 = 7768;
constexpr uint32_t kViaRowsAt2 = 7780;

bool ViaRows(const ConvBytes& d, uint32_t rowsAt, uint32_t row, int32_t* n) {
  if (d.size() < 8) return false;
  *n = RecGet<int32_t>(d.data(), 4);
  return *n >= 0 && rowsAt + (int64_t{*n} + 1) * row <= static_cast<int64_t>(d.size());
}

bool Via1To2(ConvPage& p) {
  int32_t n = 0;
  if (!ViaRows(p.d, kViaRowsAt1, 548, &n)) return false;
  // Drops whatever follows row n before the 12 bytes go into the head, which moves the rows from
  // 7768 to 7780.
  ConvResize(p.d, kViaRowsAt1 + (static_cast<size_t>(n) + 1) * 548);
  return ConvInsert(p.d, 28, 12);
}

bool Via2To3(ConvPage& p) {
  int32_t n = 0;
  if (!ViaRows(p.d, kViaRowsAt2, 548, &n)) return false;
  uint32_t size = 552 * static_cast<uint32_t>(n) + 8332;
  ConvBytes out(size, 0);
  std::memcpy(out.data(), p.d.data(), kViaRowsAt2);
  RecPut<uint16_t>(out.data(), 0, static_cast<uint16_t>(size));
  for (int32_t r = 0; r <= n; ++r) {
    // Each row grows by four bytes at its end, which stay zero. Row 1 moves from 8328 to 8332.
    std::memcpy(out.data() + kViaRowsAt2 + 552 * r, p.d.data() + kViaRowsAt2 + 548 * r, 548);
  }
  p.d.swap(out);
  return true;
}

// ---- Class pages and small pages ------------------------------------------------

bool Map1To2(ConvPage& p) { return ConvInsert(p.d, 8, 4) && (ConvResize(p.d, 188), true); }

bool Pdl1To2(ConvPage& p) { return ConvInsert(p.d, 20, 4) && (ConvResize(p.d, 82), true); }
// The resize comes first so that the range to be zeroed exists even in a short page.
bool Pdl2To3(ConvPage& p) { return ConvResize(p.d, 82), ConvZero(p.d, 54, 82), true; }
bool Pdl3To4(ConvPage& p) { return ConvResize(p.d, 86), true; }

// Only the first 20 bytes are carried over; the rest gets fixed defaults. A short or empty page is
// accepted, its missing bytes being zero.
bool Pzb1To2(ConvPage& p) {
  ConvBytes out(628, 0);
  if (!p.d.empty()) std::memcpy(out.data(), p.d.data(), std::min<size_t>(20, p.d.size()));
  const double values[] = {0.3, 0.3, 0.5, 0.5, -1.0};
  for (int i = 0; i < 5; ++i) RecPut<double>(out.data(), 20 + 8 * i, values[i]);
  std::string name = plat::ToSjis("設定なし");
  // At most 35 bytes, so byte 95 stays zero and terminates the name before the value at 96.
  std::memcpy(out.data() + 60, name.data(), std::min<size_t>(name.size(), 35));
  RecPut<double>(out.data(), 96, 5.0);
  RecPut<double>(out.data(), 104, 0.0);
  p.d.swap(out);
  return true;
}

bool Pzb2To3(ConvPage& p) {
  ConvResize(p.d, 628);
  RecPut<int32_t>(p.d.data(), 112, RecGet<int32_t>(p.d.data(), 112) & 0xF);
  ConvZero(p.d, 116, 628);
  return true;
}

bool Pds1To2(ConvPage& p) { return ConvResize(p.d, 4202), ConvResize(p.d, 4226), true; }
// Cutting to 4202 first discards the bytes that the step before added; the page then grows again
// without them.
bool Pds2To3(ConvPage& p) { return ConvResize(p.d, 4202), ConvResize(p.d, 4254), true; }
bool Pds3To4(ConvPage& p) {
  ConvResize(p.d, 4254);
  RecPut<int32_t>(p.d.data(), 4210, 0);
  ConvResize(p.d, 4342);
  RecPut<int32_t>(p.d.data(), 4274, 1);
  return true;
}
bool Pds4To5(ConvPage& p) { return ConvResize(p.d, 4342), ConvInsert(p.d, 4222, 4); }
bool Pds5To6(ConvPage& p) { return ConvResize(p.d, 4358), true; }

// Ten tolerances go in at 1348, moving the entry count to 1388, the capacity to 1392 and the
// entries to 1396. The capacity must be read before that, while it is still at 1352.
bool Drc1To2(ConvPage& p) {
  if (p.d.size() < 1356) return false;
  int32_t cap = RecGet<int32_t>(p.d.data(), 1352);
  if (cap < 0 || 1356 + int64_t{cap} * 6 > static_cast<int64_t>(p.d.size())) return false;
  // Clears the flags for defined vias, floating and broken (0x2000, 0x4000, 0x8000); the others
  // are kept.
  RecPut<uint32_t>(p.d.data(), 20, RecGet<uint32_t>(p.d.data(), 20) & ~0xE000u);
  ConvInsert(p.d, 1348, 40);
  for (int i = 0; i < 10; ++i) RecPut<int32_t>(p.d.data(), 1348 + 4 * i, 5000);
  ConvResize(p.d, 6 * static_cast<size_t>(cap) + 1396);
  return true;
}

// Steps stand in version order, entry i leading from version i + 1 to i + 2, so each chain's
// version number is one more than its count of steps.
constexpr ConvStep kLevelSteps[] = {Lv1To2, Lv2To3, Lv3To4, Lv4To5, Lv5To6};
constexpr ConvStep kDefViaSteps[] = {Dv1To2};
constexpr ConvStep kViaSteps[] = {Via1To2, Via2To3};
constexpr ConvStep kMapSteps[] = {Map1To2};
constexpr ConvStep kPdlSteps[] = {Pdl1To2, Pdl2To3, Pdl3To4};
constexpr ConvStep kPzbSteps[] = {Pzb1To2, Pzb2To3};
constexpr ConvStep kPdsSteps[] = {Pds1To2, Pds2To3, Pds3To4, Pds4To5, Pds5To6};
constexpr ConvStep kDrcSteps[] = {Drc1To2};

constexpr ConvChain kChains[] = {
    {0x2030, 6, kLevelSteps}, {0x2060, 2, kDefViaSteps}, {0x2070, 3, kViaSteps}, {0x20F0, 2, kMapSteps},
    {0x2310, 4, kPdlSteps},   {0x2330, 3, kPzbSteps},    {0x23B0, 6, kPdsSteps}, {0x23D0, 2, kDrcSteps},
};

}  // namespace

const ConvChain* ConvTableChain(uint32_t code) {
  for (const ConvChain& c : kChains) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// ---- Size repairs -----------------------------------------------------------------
// Each gives 1 when it rebuilt the data, 0 when the page is right, -1 when its
// rows do not fit its data.

int ConvRepairDefVia(ConvPage& p) {
  if (p.d.size() < 12) return -1;
  int32_t n = RecGet<int32_t>(p.d.data(), 8);
  // The right page size is 112 more than the data: 900 against 788 for n = 0.
  if (n >= 0 && p.h->pageSize == kDvRow * static_cast<int64_t>(n) + 900) return 0;
  if (n < 0 || kDvRowsAt + (int64_t{n} + 1) * kDvRow > static_cast<int64_t>(p.d.size())) return -1;
  ConvResize(p.d, kDvRow * static_cast<size_t>(n) + 788);
  ConvZero(p.d, kDvRowsAt + (static_cast<size_t>(n) + 1) * kDvRow, p.d.size());
  return 1;
}

// Works on the version 2 layout only. A page of the right size is still rebuilt when its last
// row's number is below 1, because the rebuild also numbers the rows from 0 to n.
int ConvRepairLevel(ConvPage& p) {
  int32_t n = 0;
  if (!LvRows(p.d, 2, &n)) return -1;
  bool sizeRight = p.h->pageSize == kLvRow * static_cast<int64_t>(n) + 32596;
  if (sizeRight && RecGet<int16_t>(p.d.data(), LvRowsAt(2) + n * kLvRow) >= 1) return 0;
  return LvRebuild(p, 2, 2, 8, true, true) ? 1 : -1;
}
