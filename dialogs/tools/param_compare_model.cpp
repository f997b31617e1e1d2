// The parameter comparison's model: the eight table comparisons over page
// data, the reading of the master file, and the dialog's state.
#include "dialogs/tools/param_compare_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/table_pattern.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/tools/compare_reports.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// ---- Bounded reads ---------------------------------------------------------

template <typename T>
T Read(const TableBytes& t, size_t at) {
  // The tests run in this order so the unsigned subtraction cannot wrap when the offset lies past
  // the end. memcpy is needed because 32-bit fields sit at unaligned offsets such as 14 and 26.
  T v{};
  if (t.data && at <= t.size && t.size - at >= sizeof v) std::memcpy(&v, t.data + at, sizeof v);
  return v;
}
int32_t I32(const TableBytes& t, size_t at) { return Read<int32_t>(t, at); }
uint32_t U32(const TableBytes& t, size_t at) { return Read<uint32_t>(t, at); }
uint16_t U16(const TableBytes& t, size_t at) { return Read<uint16_t>(t, at); }
int16_t I16(const TableBytes& t, size_t at) { return Read<int16_t>(t, at); }

// A table's rows: row i (from 1) at base + stride * i.
struct RowLayout {
  size_t base;
  size_t stride;
};

// Rows 0.. that lie wholly inside the data.
int64_t RowsIn(const TableBytes& t, RowLayout l) {
  // Gives the last usable row number, not a number of rows, as row 0 is taken off. With base 16
  // and stride 72, 160 bytes give 144 / 72 - 1 = 1: row 1 fills bytes 88 to 159.
  if (!t.data || t.size < l.base + l.stride) return 0;
  return static_cast<int64_t>((t.size - l.base) / l.stride) - 1;
}

// Row i of the table when 1 <= i <= rows and it lies inside the data, else
// an empty row (every field reads 0).
TableBytes Row(const TableBytes& t, RowLayout l, int64_t i, int64_t rows) {
  // The index is 64-bit, so an aperture number cast from a negative value arrives as a large
  // positive one and is rejected here. The view is one stride long, which keeps field reads out of
  // the next row.
  if (i < 1 || i > rows || i > RowsIn(t, l)) return {};
  return {t.data + l.base + l.stride * static_cast<size_t>(i), l.stride};
}

// The rows a loop over a count from a page visits: rows past both pages'
// data read as absent on both sides, so they cannot differ.
int64_t LoopRows(int64_t count, const TableBytes& a, RowLayout la, const TableBytes& b, RowLayout lb) {
  // The count comes straight from page data, so it may be negative or huge. A count of 500 over
  // pages whose last rows are 20 and 30 gives 30 turns.
  return std::clamp<int64_t>(count, 0, std::max(RowsIn(a, la), RowsIn(b, lb)));
}

constexpr RowLayout kApRows{kTszRowsOffset, kTszRowBytes};
// Rows 0 to 128 end at 40 + 129 * 60 = 7780, just where the via rows begin, so the two layouts
// must change together.
constexpr RowLayout kViaLayerRowsAt{40, 60};
constexpr RowLayout kViaRows{7780, 552};
constexpr RowLayout kHoleRows{kHoleRowsOffset, kHoleRowBytes};
constexpr RowLayout kDefViaRows{kDefViaRowsOffset, kDefViaRowBytes};
constexpr RowLayout kLineRows{16, 72};
constexpr RowLayout kTextLineRows{16, 68};
constexpr RowLayout kLevelRows{kLevelRowsOffset, kLevelRowBytes};
constexpr int kViaLayersCompared = 128;
constexpr int32_t kViaRowsCompared = 1023;
constexpr size_t kApRowsRoom = 6;

// Kinds that tell which side is zero: zeroMaster when the master's is 0,
// zeroCurrent when the current's is, else plain.
int32_t ZeroKind(int32_t m, int32_t c, int32_t plain, int32_t zeroCurrent, int32_t zeroMaster) {
  // The master is tested first. With kinds 11, 12, 13, master 0 against 500 gives 13, 500 against
  // 0 gives 12, and 500 against 300 gives 11.
  return m == 0 ? zeroMaster : c == 0 ? zeroCurrent : plain;
}

std::string Mm3(int32_t v) {
  char s[48];
  std::snprintf(s, sizeof s, "%.3f", v / kUnitsPerMm);
  return s;
}

// Does not test for room: a full list goes on counting and drops the entry. Comparisons that must
// fail on a full list test Room() before they add.
void AddIf(DiffList& list, bool differ, int32_t row, int32_t kind, int32_t m, int32_t c, int32_t e1 = 0,
           int32_t e2 = 0) {
  if (differ) list.Add({row, kind, m, c, e1, e2});
}

void FileOpenError(plat::Hwnd owner) {
  plat::MessageBox(owner, ZevLoadString(kStrPcFileOpenError), kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace

// ---- Lists and tables --------------------------------------------------------

void DiffList::Add(const ParamDiff& d) {
  // The count stops at INT32_MAX instead of overflowing.
  if (found_ < INT32_MAX) ++found_;
  if (entries_.size() < capacity_) entries_.push_back(d);
}

bool TableSwitchedOn(const CompareSwitches& sw, CompareTable t) {
  switch (t) {
    case kCmpVia: return sw[kSwVia];
    case kCmpApSize: return sw[kSwApSize];
    case kCmpLine:
    case kCmpPlaneLine:
    case kCmpTextLine: return sw[kSwLine];
    case kCmpHole: return sw[kSwHole];
    case kCmpDefVia: return sw[kSwDefVia];
    case kCmpLevel: return sw[kSwLevel];
    default: return false;
  }
}

int CompareTableOfCode(uint32_t code) {
  switch (code) {
    case kTpwCodeVia: return kCmpVia;
    case kTpwCodeApSize: return kCmpApSize;
    case kTpwCodeLine: return kCmpLine;
    case kTpwCodePlaneLine: return kCmpPlaneLine;
    case kTpwCodeTextLine: return kCmpTextLine;
    case kTpwCodeHole: return kCmpHole;
    case kTpwCodeDefVia: return kCmpDefVia;
    case kTpwCodeLevel: return kCmpLevel;
    default: return -1;
  }
}

// The entries are views into the store's pages, not copies, so they are valid just as long as
// those pages stay in place.
CurrentTables CurrentTablesOf(DDMContext* ctx) {
  CurrentTables t{};
  if (!ctx) return t;
  for (uint32_t code : {kTpwCodeVia, kTpwCodeApSize, kTpwCodeLine, kTpwCodePlaneLine, kTpwCodeTextLine, kTpwCodeHole,
                        kTpwCodeDefVia, kTpwCodeLevel}) {
    const void* data = TBL_FindTablePage(ctx, code);
    const DataPH* h = data ? DAM_GetPageHeader(data) : nullptr;
    // pageSize includes the header; the test keeps a smaller value from wrapping to a huge size.
    // CompareTableOfCode is used as an index unchecked, so each code in this loop needs its case
    // there.
    if (h && h->pageSize >= kDataPHBytes) t[CompareTableOfCode(code)] = {static_cast<const uint8_t*>(data), h->pageSize - kDataPHBytes};
  }
  return t;
}

// ---- The comparisons ------------------------------------------------------------

ParamComparison::ParamComparison()
    : lists_{DiffList(1000), DiffList(1000), DiffList(1000), DiffList(1000),
             DiffList(1000), DiffList(1000), DiffList(1000), DiffList(2000)} {}

void ParamComparison::Clear() {
  for (DiffList& l : lists_) l.Clear();
  apCopy_.clear();
}

bool ParamComparison::AnyDifference() const {
  return std::any_of(lists_.begin(), lists_.end(), [](const DiffList& l) { return l.Found() > 0; });
}

// Looks up both numbers and adds at most one entry for each of the six fields, without testing for
// room. The copy's count is still 0 when the aperture tables' counts differed, and then every
// master number reads as an absent row.
void ParamComparison::CompareApRows(DiffList& list, uint32_t m, uint32_t c, const std::array<int32_t, 6>& kinds,
                                    int32_t row, int32_t extra1, int32_t extra2) {
  const TableBytes copy{apCopy_.data(), apCopy_.size()};
  const TableBytes mr = Row(copy, kApRows, m, I32(copy, 4));
  const TableBytes cr = Row(currentAp_, kApRows, c, I32(currentAp_, 4));
  // The columns follow the order of 'kinds'. The last takes bits 2 to 4 of the word at 8: 0x0D
  // gives 3.
  const int32_t fields[2][6] = {
      {U16(mr, 14), I32(mr, 16), I32(mr, 20), I32(mr, 24), I32(mr, 28), static_cast<int32_t>(U32(mr, 8) >> 2 & 7)},
      {U16(cr, 14), I32(cr, 16), I32(cr, 20), I32(cr, 24), I32(cr, 28), static_cast<int32_t>(U32(cr, 8) >> 2 & 7)}};
  for (int f = 0; f < 6; ++f) {
    if (kinds[f] != 0) AddIf(list, fields[0][f] != fields[1][f], row, kinds[f], fields[0][f], fields[1][f], extra1, extra2);
  }
}

// Pairs the layer rows first, then compares each via's words through those pairs, because one
// layer may sit in different slots in the two tables.
bool ParamComparison::CompareVia(const TableBytes& master, const TableBytes& current) {
  DiffList& list = lists_[kCmpVia];
  auto layer = [](const TableBytes& t, int i) { return I16(Row(t, kViaLayerRowsAt, i, kViaLayersCompared), 10); };
  auto type = [](const TableBytes& t, int i) {
    return static_cast<int32_t>(U32(Row(t, kViaLayerRowsAt, i, kViaLayersCompared), 4) & 0xF);
  };
  // Pair the via layers: by layer number and data type, up to the current
  // table's first empty row.
  std::vector<std::pair<int, int>> pairs;
  bool paired = false;
  for (int i = 1; i <= kViaLayersCompared && !paired; ++i) {
    for (int j = 1; j <= kViaLayersCompared; ++j) {
      // At the current table's first empty row, master row i has no partner. If it is empty too,
      // pairing is finished; otherwise one entry ends the comparison. With master layers 1, 2 and
      // current layers 1, 3 of equal types, row 1 pairs with row 1, then row 2 reaches empty row 3
      // and adds {0, 2, 2, 3, 0, 0}.
      if (layer(current, j) == 0) {
        if (layer(master, i) == 0) {
          paired = true;
          break;
        }
        if (list.Room() < 1) return false;
        list.Add({0, 2, i, j, 0, 0});
        return true;
      }
      if (layer(master, i) == layer(current, j) && type(master, i) == type(current, j)) {
        pairs.emplace_back(i, j);
        break;
      }
    }
  }
  const int32_t rowsM = I32(master, 4), rowsC = I32(current, 4);
  // Unequal counts add no entry here: the loop covers the via numbers both tables count, and a
  // negative count gives no turns.
  const int32_t n = std::clamp(std::min(rowsM, rowsC), 0, kViaRowsCompared);
  for (int32_t v = 1; v <= n; ++v) {
    const TableBytes mr = Row(master, kViaRows, v, rowsM), cr = Row(current, kViaRows, v, rowsC);
    const uint16_t modeM = U16(mr, 12), modeC = U16(cr, 12);
    if (modeM == 0 || modeC == 0) continue;
    const int32_t drillM = I32(mr, 14), drillC = I32(cr, 14);
    if (drillM != drillC) {
      if (list.Room() < 1) return false;
      list.Add({v, ZeroKind(drillM, drillC, 11, 12, 13), drillM, drillC, 0, 0});
    }
    // The high byte alone counts: 0x0102 equals 0x0105, while 0x0102 against 0x0202 adds kind 31
    // with 0x0100 and 0x0200.
    if ((modeM & 0xFF00) != (modeC & 0xFF00)) {
      if (list.Room() < 1) return false;
      list.Add({v, 31, modeM & 0xFF00, modeC & 0xFF00, 0, 0});
    }
    for (const auto& [i, j] : pairs) {
      const uint32_t wordM = U32(mr, 24 + 4 * static_cast<size_t>(i));
      const uint32_t wordC = U32(cr, 24 + 4 * static_cast<size_t>(j));
      const auto m = static_cast<int32_t>(wordM), c = static_cast<int32_t>(wordC);
      // A differing word gives one entry and skips the aperture rows. Those are compared under
      // equal words, where the same number may still stand for different sizes in the two designs.
      if (wordM != wordC) {
        if (list.Room() < 1) return false;
        list.Add({v, ZeroKind(m, c, 21, 22, 23), m, c, layer(master, i), type(master, i)});
        continue;
      }
      // The word's top bits carry flags and the pad kind: the row is its number.
      if (!HasApCopy() || list.Room() < kApRowsRoom) return false;
      // The row field takes the whole word, flags included; the via number and the master's layer
      // row go into the extras. The room test asks for six places whatever the outcome, so at 995
      // of 1000 entries the comparison fails even if the rows are equal.
      CompareApRows(list, wordM & kViaAptNumberMask, wordC & kViaAptNumberMask, {14, 15, 16, 17, 18, 19}, m, v, i);
    }
  }
  return true;
}

// Lists the differences and, in the same pass, fills the copy in which the via, defined-via and
// line comparisons look up master rows, so this page must be compared before theirs.
bool ParamComparison::CompareApSize(const TableBytes& master, const TableBytes& current) {
  DiffList& list = lists_[kCmpApSize];
  const int32_t n = I32(master, 4), nc = I32(current, 4);
  // The copy has room for the master's rows as far as its page holds them.
  const int64_t rows = std::clamp<int64_t>(n, 0, RowsIn(master, kApRows));
  // Allocated before the counts are compared, so HasApCopy() holds even after a count difference
  // and later pages do not fail for want of a copy.
  apCopy_.assign(static_cast<size_t>(rows) * kTszRowBytes + kTszFixedBytes, 0);
  if (n != nc) {
    list.Add({0, kDiffRowCount, n, nc, 0, 0});
    return true;
  }
  std::memcpy(apCopy_.data() + 4, &n, sizeof n);
  const int64_t loop = LoopRows(n, master, kApRows, current, kApRows);
  for (int64_t k = 1; k <= loop; ++k) {
    const auto i = static_cast<int32_t>(k);
    const TableBytes mr = Row(master, kApRows, i, n), cr = Row(current, kApRows, i, nc);
    // The loop can run past the master's last row when the current page is longer; the tests keep
    // the copying inside both buffers.
    if (mr.data && i <= rows) std::memcpy(apCopy_.data() + kTszRowsOffset + kTszRowBytes * k, mr.data, kTszRowBytes);
    const int32_t oxM = I32(mr, 16), oxC = I32(cr, 16), oyM = I32(mr, 20), oyC = I32(cr, 20);
    AddIf(list, oxM != oxC, i, ZeroKind(oxM, oxC, 11, 12, 13), oxM, oxC);
    AddIf(list, oyM != oyC, i, ZeroKind(oyM, oyC, 21, 22, 23), oyM, oyC);
    // One word holds two fields: 0x0E gives 3 in bits 2 to 4 (kind 43) and 2 in bits 0 and 1 (kind
    // 44).
    const uint32_t fM = U32(mr, 8), fC = U32(cr, 8);
    AddIf(list, (fM >> 2 & 7) != (fC >> 2 & 7), i, 43, fM >> 2 & 7, fC >> 2 & 7);
    AddIf(list, (fM & 3) != (fC & 3), i, 44, fM & 3, fC & 3);
    AddIf(list, U16(mr, 14) != U16(cr, 14), i, 45, U16(mr, 14), U16(cr, 14));
    AddIf(list, I16(mr, 12) != I16(cr, 12), i, 46, I16(mr, 12), I16(cr, 12));
    for (const auto& [at, kind] : {std::pair{24, 47}, std::pair{28, 48}, std::pair{64, 49}}) {
      AddIf(list, I32(mr, at) != I32(cr, at), i, kind, I32(mr, at), I32(cr, at));
    }
  }
  return true;
}

// Rows are matched by number alone, so unequal counts end the comparison with a single entry. A
// full list does not stop it.
bool ParamComparison::CompareHole(const TableBytes& master, const TableBytes& current) {
  DiffList& list = lists_[kCmpHole];
  const int32_t n = I32(master, 4), nc = I32(current, 4);
  if (n != nc) {
    list.Add({0, kDiffRowCount, n, nc, 0, 0});
    return true;
  }
  const int64_t loop = LoopRows(n, master, kHoleRows, current, kHoleRows);
  for (int64_t k = 1; k <= loop; ++k) {
    const auto i = static_cast<int32_t>(k);
    const TableBytes mr = Row(master, kHoleRows, i, n), cr = Row(current, kHoleRows, i, nc);
    AddIf(list, U16(mr, 14) != U16(cr, 14), i, 13, U16(mr, 14), U16(cr, 14));
    AddIf(list, U16(mr, 16) != U16(cr, 16), i, 14, U16(mr, 16), U16(cr, 16));
    // Sizes count as equal when they print alike.
    AddIf(list, Mm3(I32(mr, 24)) != Mm3(I32(cr, 24)), i, 15, I32(mr, 24), I32(cr, 24));
    AddIf(list, Mm3(I32(mr, 28)) != Mm3(I32(cr, 28)), i, 16, I32(mr, 28), I32(cr, 28));
    const uint32_t wM = U32(mr, 18), wC = U32(cr, 18);
    AddIf(list, (wM & 0xFF) != (wC & 0xFF), i, 17, wM & 0xFF, wC & 0xFF);
    AddIf(list, (wM >> 8 & 0xF) != (wC >> 8 & 0xF), i, 18, wM >> 8 & 0xF, wC >> 8 & 0xF);
  }
  return true;
}

// The master's count drives the loop. With 5 master rows and 3 current ones, rows 4 and 5 are
// compared against zeros, and their non-zero words become entries in place of a count entry.
bool ParamComparison::CompareDefVia(const TableBytes& master, const TableBytes& current) {
  DiffList& list = lists_[kCmpDefVia];
  const int32_t n = I32(master, 8), nc = I32(current, 8);
  const int64_t loop = LoopRows(n, master, kDefViaRows, current, kDefViaRows);
  for (int64_t k = 1; k <= loop; ++k) {
    const auto i = static_cast<int32_t>(k);
    // Rows past the open design's count are absent, whatever lies there.
    const TableBytes mr = Row(master, kDefViaRows, i, n), cr = Row(current, kDefViaRows, i, nc);
    for (int32_t l = 1; l <= 16; ++l) {
      for (int32_t p = 0; p < 4; ++p) {
        // l starts at 1, so the groups of four words run from offset 154 (l 1, p 0) to 406 (l 16,
        // p 3), behind the 32 words at 10 to 137.
        const size_t at = 138 + 16 * static_cast<size_t>(l) + 4 * static_cast<size_t>(p);
        const int32_t m = I32(mr, at), c = I32(cr, at);
        if (m != c) {
          if (list.Room() < 1) return false;
          list.Add({i, 13, m, c, l, p});
          continue;
        }
        if (!HasApCopy() || list.Room() < kApRowsRoom) return false;
        // The number goes in without a mask, unlike in CompareVia. The entry keeps l but not p.
        CompareApRows(list, static_cast<uint32_t>(m), static_cast<uint32_t>(c), {15, 16, 17, 18, 19, 20}, i, m, l);
      }
    }
    for (int32_t d = 0; d < 32; ++d) {
      const size_t at = 10 + 4 * static_cast<size_t>(d);
      if (I32(mr, at) == I32(cr, at)) continue;
      if (list.Room() < 1) return false;
      list.Add({i, 14, I32(mr, at), I32(cr, at), d, 0});
    }
  }
  return true;
}

// The copy is required first, so a line page ahead of the aperture-size page fails the reading
// whatever it holds. A full list does not fail it.
bool ParamComparison::CompareLineFamily(LineKind kind, const TableBytes& master, const TableBytes& current) {
  if (!HasApCopy()) return false;
  const CompareTable table = kind == LineKind::kLine ? kCmpLine : kind == LineKind::kPlane ? kCmpPlaneLine : kCmpTextLine;
  DiffList& list = lists_[table];
  // The wrong stride would shift row 1 by 4 bytes and row 10 by 40.
  const RowLayout rows = kind == LineKind::kText ? kTextLineRows : kLineRows;
  const int32_t n = I32(master, 4), nc = I32(current, 4);
  if (n != nc) {
    list.Add({0, kDiffRowCount, n, nc, 0, 0});
    return true;
  }
  const int64_t loop = LoopRows(n, master, rows, current, rows);
  for (int64_t k = 1; k <= loop; ++k) {
    const auto i = static_cast<int32_t>(k);
    const TableBytes mr = Row(master, rows, i, n), cr = Row(current, rows, i, nc);
    const int32_t apM = I32(mr, 4), apC = I32(cr, 4);
    AddIf(list, apM != apC, i, 13, apM, apC);
    // Runs even when the numbers differ, so one changed number can add up to four entries: kind 13
    // and kinds 14 to 16. The zeros leave out the inner sizes and the class.
    CompareApRows(list, static_cast<uint32_t>(apM), static_cast<uint32_t>(apC), {14, 15, 16, 0, 0, 0}, i, 0, 0);
    // Kind 17 depends on the table: two bits of the word at 36 for lines, the whole value at 26
    // for text lines.
    if (kind == LineKind::kLine) {
      AddIf(list, (U32(mr, 36) & 3) != (U32(cr, 36) & 3), i, 17, U32(mr, 36) & 3, U32(cr, 36) & 3);
    } else if (kind == LineKind::kText) {
      AddIf(list, I32(mr, 26) != I32(cr, 26), i, 17, I32(mr, 26), I32(cr, 26));
      AddIf(list, I32(mr, 30) != I32(cr, 30), i, 18, I32(mr, 30), I32(cr, 30));
    }
  }
  return true;
}

bool ParamComparison::CompareLine(const TableBytes& master, const TableBytes& current) {
  return CompareLineFamily(LineKind::kLine, master, current);
}
bool ParamComparison::ComparePlaneLine(const TableBytes& master, const TableBytes& current) {
  return CompareLineFamily(LineKind::kPlane, master, current);
}
bool ParamComparison::CompareTextLine(const TableBytes& master, const TableBytes& current) {
  return CompareLineFamily(LineKind::kText, master, current);
}

bool ParamComparison::CompareLevel(const TableBytes& master, const TableBytes& current) {
  DiffList& list = lists_[kCmpLevel];
  const int32_t n = I32(master, 10), nc = I32(current, 10);
  if (n != nc) {
    list.Add({0, kDiffRowCount, n, nc, 0, 0});
    return true;
  }
  const int64_t loop = LoopRows(n, master, kLevelRows, current, kLevelRows);
  for (int64_t k = 1; k <= loop; ++k) {
    const auto i = static_cast<int32_t>(k);
    const TableBytes mr = Row(master, kLevelRows, i, n), cr = Row(current, kLevelRows, i, nc);
    // Packed words: code 0x35 splits into 3 (kind 15) and 5 (kind 22), flags 6 into 2 (kind 16)
    // and 1 (kind 17).
    const uint32_t codeM = U32(mr, 20), codeC = U32(cr, 20), flagM = U32(mr, 24), flagC = U32(cr, 24);
    AddIf(list, I16(mr, 10) != I16(cr, 10), i, 13, I16(mr, 10), I16(cr, 10));
    AddIf(list, (codeM >> 4 & 0xF) != (codeC >> 4 & 0xF), i, 15, codeM >> 4 & 0xF, codeC >> 4 & 0xF);
    AddIf(list, (flagM & 3) != (flagC & 3), i, 16, flagM & 3, flagC & 3);
    AddIf(list, (flagM >> 2 & 1) != (flagC >> 2 & 1), i, 17, flagM >> 2 & 1, flagC >> 2 & 1);
    AddIf(list, I32(mr, 28) != I32(cr, 28), i, 18, I32(mr, 28), I32(cr, 28));
    AddIf(list, I16(mr, 32) != I16(cr, 32), i, 19, I16(mr, 32), I16(cr, 32));
    AddIf(list, I32(mr, 2) != I32(cr, 2), i, 21, I32(mr, 2), I32(cr, 2));
    AddIf(list, (codeM & 0xF) != (codeC & 0xF), i, 22, codeM & 0xF, codeC & 0xF);
  }
  return true;
}

bool ParamComparison::ComparePage(uint32_t code, const TableBytes& master, const CurrentTables& current) {
  const int t = CompareTableOfCode(code);
  // Success, because false would end the reading over a page that is merely not compared.
  if (t < 0) return true;
  currentAp_ = current[kCmpApSize];
  const TableBytes& cur = current[t];
  switch (t) {
    case kCmpVia: return CompareVia(master, cur);
    case kCmpApSize: return CompareApSize(master, cur);
    case kCmpLine: return CompareLine(master, cur);
    case kCmpPlaneLine: return ComparePlaneLine(master, cur);
    case kCmpTextLine: return CompareTextLine(master, cur);
    case kCmpHole: return CompareHole(master, cur);
    case kCmpDefVia: return CompareDefVia(master, cur);
    default: return CompareLevel(master, cur);
  }
}

// ---- The reading -------------------------------------------------------------

namespace {

TpwReadRequest MasterRequest(ParamComparison& cmp, const CurrentTables& current, plat::Hwnd owner) {
  cmp.Clear();
  TpwReadRequest r;
  r.owner = owner;
  r.codes = {kTpwCodeLevel, kTpwCodeApSize, kTpwCodeHole, kTpwCodeDefVia,
             kTpwCodeVia,   kTpwCodeLine,   kTpwCodePlaneLine, kTpwCodeTextLine};
  // cmp and current are captured by reference and must outlive the reading; both callers pass the
  // request straight to the reader.
  r.onPage = [&cmp, &current](const TpwPage& p) { return cmp.ComparePage(p.code, {p.data, p.bytes}, current); };
  return r;
}

}  // namespace

TpwReadResult ReadMasterFile(ParamComparison& cmp, const std::string& masterStored, const CurrentTables& current,
                             plat::Hwnd owner) {
  const TpwReadResult r = TpwRead_File(masterStored, MasterRequest(cmp, current, owner));
  // The copy serves one reading; the lists stay for the reports.
  cmp.DropApCopy();
  return r;
}

TpwReadResult ReadMasterBytes(ParamComparison& cmp, const uint8_t* bytes, size_t size, const CurrentTables& current) {
  const TpwReadResult r = TpwRead_Bytes(bytes, size, MasterRequest(cmp, current, nullptr));
  cmp.DropApCopy();
  return r;
}

// ---- The dialog's state --------------------------------------------------------

ParamCompareModel::ParamCompareModel(const EnvPathFile& path, DDMContext* ctx, plat::Hwnd owner)
    : folder_(path.folder, strnlen(path.folder, sizeof path.folder)), ctx_(ctx), owner_(owner) {
  // strnlen bounds each field by its array, so text without a terminator is not read past the end.
  // No separator is added, so the folder must end in one.
  currentPath_ = folder_ + std::string(path.file, strnlen(path.file, sizeof path.file)) + ".tpw";
}

// The old results do not belong to the newly chosen file, so their buttons go off until a
// comparison finds a difference. The list lines stay.
void ParamCompareModel::MasterChosen(const std::string& stored) {
  masterText = plat::DisplayPath(stored);
  resultsEnabled_ = false;
  compareEnabled_ = true;
}

std::string ParamCompareModel::TempCsvPath() { return plat::ProgramFolder() + "cpparatemp.csv"; }

CompareReportInput ParamCompareModel::ReportInput() const {
  // Takes taken_, not boxes, so a report keeps the switches of its comparison even if check boxes
  // changed since. It points at cmp_ and must not outlive the model.
  return {&cmp_, taken_, masterText, plat::DisplayPath(currentPath_), plat::ClockLocalTime()};
}

ParamCompareModel::CompareResult ParamCompareModel::Compare() {
  if (masterText.empty() || currentPath_.empty()) return CompareResult::kNothing;
  // A failed reading leaves the last results as they were: the list, the
  // buttons and the reports they write still belong together.
  ParamComparison next;
  // The temporary table views live until this full expression ends, which spans the reading. All
  // eight tables are requested whatever the boxes say.
  const TpwReadResult r = ReadMasterFile(next, plat::WindowsPath(masterText), CurrentTablesOf(ctx_), owner_);
  if (r != TpwReadResult::kOk) {
    FileOpenError(owner_);
    return CompareResult::kFailed;
  }
  cmp_ = std::move(next);
  taken_ = boxes;
  compared_ = true;
  listLines_ = CompareSummaryLines(cmp_, taken_);
  if (cmp_.AnyDifference()) resultsEnabled_ = true;
  // A failed write brings up the box but still counts as done, since the results are already in
  // the model.
  if (!plat::os::ReplaceFileContent(TempCsvPath(), CompareCsvReport(ReportInput()))) FileOpenError(owner_);
  return CompareResult::kDone;
}

void ParamCompareModel::ShowErrors() {
  if (compared_) listLines_ = CompareErrorLines(cmp_, taken_);
}

bool ParamCompareModel::SaveReport(const std::string& stored) {
  // back() is undefined on an empty string, hence the first test. Case matters: "diff.csv" gives
  // the CSV report, "diff.CSV" the log.
  const bool csv = !stored.empty() && stored.back() == 'v';
  const CompareReportInput in = ReportInput();
  if (!plat::os::ReplaceFileContent(plat::NativePath(stored), csv ? CompareCsvReport(in) : CompareLogReport(in))) {
    FileOpenError(owner_);
    return false;
  }
  return true;
}

}  // namespace zev
