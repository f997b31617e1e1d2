// Table file layouts: how each table kind's header and rows are assembled.
//
// NOTES ON THE DESIGN
// (1) A line is the first cell, then each written column's cell followed by
//     the separator; its last byte becomes CR LF. Lines are growable strings:
//     a ".VA2" row of hundreds of levels is longer than any fixed buffer.
// (2) Widths of the formats are byte widths of CP932 text: the titles and
//     code texts are written here in UTF-8 and converted once per file.
// (3) The tables are only read. Columns that are never written (shape
//     codes, display and switch columns) have no cell and are skipped
//     whatever their flag says.
#include "editor/exchange/table_layouts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/exchange/table_print_files.h"
#include "platform/sjis.h"

namespace {

using plat::ToSjis;
// Copies a name field of at most n bytes. strnlen stops at n, so a field filled to its last byte
// without a terminator is not read past its end; a null pointer gives an empty string.
std::string Text(const char* s, size_t n) { return s ? std::string(s, strnlen(s, n)) : std::string(); }

// Indexed by table kind, so the order here must follow the kind numbers. Entries 9 to 11 repeat 1
// to 3 because those kinds are second forms of the hole, size and via tables.
const char* const kFirstTitles[kTableKinds] = {
    "レベル番号", "ホール番号", "基準サイズ番号", "ＶＩＡ番号", "定義ＶＩＡ番号", "ＶＩＡレイヤ番号",
    "ライン番号", "塗り込みライン番号", "文字ライン番号", "ホール番号", "基準サイズ番号", "ＶＩＡ番号"};

// A code of 16 or more yields one blank, which the column format then pads to a full empty cell,
// so later columns keep their place.
const char* LevelUsage(uint32_t code) {
  static const char* const t[16] = {"ＱＮ論理層", "図形層", "配線層", "レジスト層", "ペースト層", "シルク層",
                                    "寸法線層", "外形層", "エリア指定層", "シールド層", "部品層", "ワーク層",
                                    "システム層", "ポイント層", "ラッツ層", "配線層２"};
  return code < 16 ? t[code] : " ";
}
// The codes have gaps: 3 and 7 to 14 fall to the default and print as a blank cell.
const char* LevelKind(uint32_t code) {
  switch (code) {
    case 0: return "全層共通";
    case 1: return "表面";
    case 2: return "裏面";
    case 4: return "内層ベタ表面";
    case 5: return "内層表面";
    case 6: return "内層裏面";
    case 15: return "面種別";
    default: return " ";
  }
}
// Two ranges carry a number in their offset: 770 - 768 = 2 gives テスト端子２, and 1039 - 1024 = 15
// gives ダミーＶＩＡ１５. The bases 768 and 1024 themselves lie outside the ranges and print blank, so the
// empty digits[0] is never used.
std::string ViaSetMode(uint16_t mode) {
  static const char* const digits[16] = {"", "１", "２", "３", "４", "５", "６", "７", "８", "９",
                                         "１０", "１１", "１２", "１３", "１４", "１５"};
  if (mode == 256) return "自動設定";
  if (mode == 512) return "通常";
  if (mode >= 769 && mode <= 783) return std::string("テスト端子") + digits[mode - 768];
  if (mode >= 1025 && mode <= 1039) return std::string("ダミーＶＩＡ") + digits[mode - 1024];
  return " ";
}
const char* SizeShape(uint32_t code) {
  static const char* const t[9] = {"円", "角", "円中抜き", "角中抜き", "円サーマル（９０度）", "角サーマル（９０度）",
                                   "円サーマル（４５度）", "角サーマル（４５度）", "異形"};
  return code < 9 ? t[code] : " ";
}
const char* SizeUsage(uint32_t code) {
  static const char* const t[3] = {"ライン", "フラッシュ", "共用"};
  return code < 3 ? t[code] : " ";
}
const char* SizeClass(uint32_t code) {
  static const char* const t[4] = {"設定なし", "ランド", "サーマル", "クリア"};
  return code < 4 ? t[code] : " ";
}
// The shape sits in bits 8 to 11 of the type and the kind in its low byte. A type of 0x0201
// therefore prints 長穴 here and スルー from HoleKind.
const char* HoleShape(uint32_t type) {
  const uint32_t s = (type >> 8) & 0xF;
  return s == 0 ? "円" : s == 1 ? "角" : s == 2 ? "長穴" : " ";
}
const char* HoleKind(uint32_t type) {
  const uint32_t k = type & 0xFF;
  return k == 1 ? "スルー" : k == 2 ? "ノンスルー" : k == 3 ? "ダミー" : " ";
}

// The formats that follow the decimals digit.
struct DecimalFormats {
  // Takes two doubles. The comma inside is part of the format and does not follow the separator
  // option; the pair counts as one column with one flag.
  const char* holeCell;
  const char* holeTitle;
  const char* holeTitleFmt;
  const char* sizeCell;
  const char* outerTitle;
  const char* innerTitle;
  const char* sizeTitleFmt;
  const char* lineCell;
  const char* lineTitle;
  const char* lineTitleFmt;
  const char* widthCell;
};
// The row index is the number of decimals minus 1. Within a row each cell format is as wide in
// CP932 bytes as its title: with one decimal the hole cell is 8 + 1 + 8 = 17 bytes, matched by
// %17s. Changing a width means changing cell, title and title format together.
const DecimalFormats kDecimals[5] = {
    {"  %6.1f,  %6.1f", "サイズＸ,サイズＹ", "%17s", "%6.1f,%6.1f", "外形Ｘ,外形Ｙ", "内径Ｘ,内径Ｙ", "%13s", "  %6.1f",
     "ライン幅", "%8s", "    %6.1f"},
    {" %7.2f, %7.2f", "サイズＸ,サイズＹ", "%17s", "%7.2f,%7.2f", " 外形Ｘ, 外形Ｙ", " 内径Ｘ, 内径Ｙ", "%15s", " %7.2f",
     "ライン幅", "%8s", "   %7.2f"},
    {"%8.3f,%8.3f", "サイズＸ,サイズＹ", "%17s", "%8.3f,%8.3f", "  外形Ｘ,  外形Ｙ", "  内径Ｘ,  内径Ｙ", "%17s", "%8.3f",
     "ライン幅", "%8s", "  %8.3f"},
    {"%9.4f,%9.4f", " サイズＸ, サイズＹ", "%19s", "%9.4f,%9.4f", "   外形Ｘ,   外形Ｙ", "   内径Ｘ,   内径Ｙ", "%19s",
     "%9.4f", " ライン幅", "%9s", " %9.4f"},
    {"%10.5f,%10.5f", "  サイズＸ,  サイズＹ", "%21s", "%10.5f,%10.5f", "    外形Ｘ,    外形Ｙ",
     "    内径Ｘ,    内径Ｙ", "%21s", "%10.5f", "  ライン幅", "%10s", "%10.5f"},
};

// The value is made a double before dividing, so fractions of a millimetre survive for the decimal
// formats.
double Mm(int32_t v) { return double(v) / kUnitsPerMm; }

// One column: its title (UTF-8), the header format, and its cell of a row
// (CP932); no cell for a column that is never written. A column whose cells
// end in their own separators takes none from the line.
struct Column {
  std::string title;
  // The width counts CP932 bytes, so it must be applied to the converted title, not to the UTF-8
  // one.
  std::string headerFormat;
  // Receives the table row index taken from Layout::rows, not the number printed in the first
  // cell. An empty function marks a column that Assemble skips.
  std::function<std::string(int32_t)> cell;
  bool ownSeparators = false;
  // Set for titles built from names already stored in CP932 or converted beforehand; converting
  // them again would garble them.
  bool titleIsSjis = false;
};

struct Layout {
  // Must produce a cell as wide as the kind's entry in kFirstTitles, for example 6 blanks and %4d
  // for the 10 bytes of レベル番号.
  std::string firstFormat;
  std::function<int32_t(int32_t)> firstValue;
  // One-based table rows in output order. The layout builders filter here, so a cell function may
  // rely on the checks made when its row was added.
  std::vector<int32_t> rows;
  // A column's position is its index in the flags array. Some positions are also addressed by
  // number in Assemble and TableLayout_Body, so inserting or moving a column changes what those
  // refer to.
  std::vector<Column> columns;
};

std::string Fmt(const std::string& format, const std::string& s) { return TablePrint_Format(format.c_str(), s.c_str()); }

// Writes the header and then the rows, calling the cell functions as it goes. o.flags needs an
// entry for each column of the layout. A layout without rows still gives its header line.
std::string Assemble(const Layout& l, int kind, const TableLayoutOptions& o) {
  const std::string sep(1, o.separator);
  auto written = [&](size_t c) { return o.flags[c] != 0 && l.columns[c].cell; };
  // The first column has no flag and is written for every kind.
  std::string out = ToSjis(kFirstTitles[kind]) + sep;
  for (size_t c = 0; c < l.columns.size(); ++c) {
    if (!written(c)) continue;
    const Column& col = l.columns[c];
    // Conversion comes before padding: 形状 is 6 bytes in UTF-8 but 4 in CP932, so %4s fits only the
    // converted text.
    out += Fmt(col.headerFormat, col.titleIsSjis ? col.title : ToSjis(col.title)) + sep;
  }
  // The by-level header also drops the comma its level names end with.
  const bool dropComma = kind == kTblViaLevels && written(5) && !l.columns[5].title.empty();
  // At this point the header ends with a separator. The by-level via title also ends with a comma
  // after its last name, so "TOP,L2," plus the separator loses two bytes and becomes "TOP,L2".
  // This works because column 5 is the last one of that layout.
  out.resize(out.size() - (dropComma ? 2 : 1));
  out += "\r\n";
  for (int32_t r : l.rows) {
    std::string line = TablePrint_Format(l.firstFormat.c_str(), int(l.firstValue(r))) + sep;
    for (size_t c = 0; c < l.columns.size(); ++c) {
      if (!written(c)) continue;
      line += l.columns[c].cell(r);
      // A cell with its own separators already ends in one; adding another here would create an
      // empty field.
      if (!l.columns[c].ownSeparators) line += sep;
    }
    // Whichever column came last, the line now ends in exactly one surplus separator, which makes
    // room for the line end.
    if (!line.empty()) line.pop_back();
    out += line + "\r\n";
  }
  return out;
}

// The arguments go to a printf-style format, so callers cast numbers to int to match %d and pass
// strings as c_str().
template <typename... A>
std::string S(const char* format, A... a) {
  return TablePrint_Format(format, a...);
}
// Converts first so that the format pads by CP932 bytes. ネガ takes 4 bytes there and %-6s adds two
// blanks; its 6 UTF-8 bytes would get none and the column would shift after conversion.
std::string Padded(const char* format, const char* utf8) { return S(format, ToSjis(utf8).c_str()); }

// ---- Kind 0 ------------------------------------------------------------------------

std::string DefViaLevelName(DDMContext* dc, DataPH* levels, int16_t k) {
  // The name is reached in three steps: level row to via layer index, via layer row to defined-via
  // level number, that number to its name. A step that leads nowhere returns an empty string,
  // which the caller pads to a blank cell.
  const int32_t v = TLV_GetViaLayerIdx(levels, k);
  // Via layer rows are used from 1 to kViaLayerRows - 1; 0 means the level has no via layer.
  if (v <= 0 || v >= kViaLayerRows) return "";
  void* vias = DDM_Open_ViaTable(dc);
  ViaLayerRec* row = vias ? TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(vias), v) : nullptr;
  const int32_t d = row ? TVT_GetViaLayerDefViaLevNo(row) : 0;
  // Returns before the name table is opened, so this path has nothing to close.
  if (d <= 0) return "";
  auto* names = static_cast<DefViaLevelNames*>(DDM_OpenDefViaLevelTable(dc));
  if (!names) return "";
  // The number is one-based and the array zero-based: d = 1 reads entries[0]. It is checked
  // against both the stored count and the array's capacity. Text makes a copy, so the name remains
  // usable after the table is closed on the next line.
  std::string n = d <= names->count && d <= kDefViaLevels - 1 ? Text(names->entries[d - 1].name, 16) : "";
  DDM_CloseDefViaLevelTable(dc, names);
  return n;
}

// The cell functions keep the table pointer and read from it later, while Assemble runs, so the
// table must stay valid until then.
Layout Levels(DDMContext* dc) {
  Layout l;
  DataPH* t = DDM_Open_LevelTable(dc);
  l.firstFormat = "      %4d";
  l.firstValue = [t](int32_t n) { return LevRec_GetNo(t, n); };
  // With no level table the row list stays empty; no cell function is called and the null pointer
  // is never used for a cell.
  for (int32_t n = 1; t && n <= TLV_Get_Level_DispNum(t); ++n) l.rows.push_back(n);
  // Several of the level accessors take a 16-bit row number, others the full one.
  auto k = [](int32_t n) { return static_cast<int16_t>(n); };
  // The colour goes through uint16_t so that values above 32767 do not print as negative. A
  // nonzero DRC mode prints ＯＦＦ and zero prints ＯＮ.
  l.columns = {
      {"レイヤー", "%8s", [=](int32_t n) { return S("    %4d", int(TLV_Get_Layer(t, n))); }},
      {"VIAﾚｲﾔ", "%6s", [=](int32_t n) { return S("   %3d", int(TLV_GetViaLayerIdx(t, k(n)))); }},
      {"レベル名", "%-32s", [=](int32_t n) { return S("%-32s", Text(TLV_Get_LevelName(t, k(n)), 32).c_str()); }},
      {"用途", "%-12s", [=](int32_t n) { return Padded("%-12s", LevelUsage(TLV_GetLevCode_DatType(t, k(n)))); }},
      {"種別", "%-12s", [=](int32_t n) { return Padded("%-12s", LevelKind(TLV_GetLevCode_LevType(t, k(n)))); }},
      {"色", "%5s", [=](int32_t n) { return S("%5d", int(uint16_t(TLV_Get_DispColor(t, k(n))))); }},
      {"Ｐ／Ｎ", "%6s", [=](int32_t n) { return Padded("%-6s", TLV_GetPosiNega(t, k(n)) ? "ネガ" : "ポジ"); }},
      {"ＤＲＣ", "%6s", [=](int32_t n) { return Padded("%-6s", TLV_Get_DrcMode(t, k(n)) ? "ＯＦＦ" : "ＯＮ"); }},
      {"ルール", "%6s", [=](int32_t n) { return S("   %3d", int(TLV_Get_DrcRule(t, k(n)))); }},
      {"ＤＢ変換", "%8s", [=](int32_t n) { return S("  %6d", int(LevRec_GetDBcno(t, n))); }},
      {"ペアレベル", "%10s", [=](int32_t n) { return S("      %4d", int(TLV_GetSwapLevel(t, k(n)))); }},
      {"定義VIA層名", "%12s", [=](int32_t n) { return DefViaLevelName(dc, t, k(n)); }},
  };
  return l;
}

// ---- Kinds 1 and 9 ---------------------------------------------------------------------

Layout Holes(DDMContext* dc, const DecimalFormats& d, bool sizedOnly) {
  Layout l;
  l.firstFormat = "      %4d";
  l.firstValue = [dc](int32_t n) { return THL_GetHoleNo(dc, THL_Get_HoleTblRec(dc, n)); };
  for (int32_t n = 1; n <= THL_Get_HoleTbl_DispNum(dc); ++n) {
    const HoleTblRec* r = THL_Get_HoleTblRec(dc, n);
    // Rows without a record are left out, which lets the shape and kind cells dereference rec(n)
    // without a check of their own.
    if (!r) continue;
    const FmtXY s = THL_GetHoleSize(dc, r);
    // Dropped only when both dimensions are zero; a hole with one nonzero dimension stays in the
    // list.
    if (sizedOnly && s.x == 0 && s.y == 0) continue;
    l.rows.push_back(n);
  }
  auto rec = [dc](int32_t n) { return THL_Get_HoleTblRec(dc, n); };
  // Copies just the format pointer for the lambda. It points to a string literal, so it stays
  // valid after this function returns.
  const char* cell = d.holeCell;
  // Position 7 is the shape code, which has no cell; TableLayout_Body clears that flag by number
  // for the second hole file.
  l.columns = {
      {d.holeTitle, d.holeTitleFmt,
       [=](int32_t n) {
         const FmtXY s = THL_GetHoleSize(dc, rec(n));
         return S(cell, Mm(s.x), Mm(s.y));
       }},
      {"形状", "%4s", [=](int32_t n) { return Padded("%-4s", HoleShape(rec(n)->type)); }},
      {"種別", "%-10s", [=](int32_t n) { return Padded("%-10s", HoleKind(rec(n)->type)); }},
      {"Ｆレイヤ", "%8s", [=](int32_t n) { return S("    %4d", int(THL_GetFromLayer(dc, rec(n)))); }},
      {"Ｔレイヤ", "%8s", [=](int32_t n) { return S("    %4d", int(THL_GetToLayer(dc, rec(n)))); }},
      {"ツール", "%6s", [=](int32_t n) { return S("%6d", int(THL_GetHoleToolNo(dc, rec(n)))); }},
      {"ＤＢ変換", "%8s", [=](int32_t n) { return S("  %6d", int(THL_GetHoleDBcno(dc, rec(n)))); }},
      {"形状コード", "%10s", nullptr},
      {"名称", "%-16s", [=](int32_t n) { return S("%-16s", Text(THL_GetHoleName(dc, rec(n)), 16).c_str()); }},
      {"色", "%5s", [=](int32_t n) { return S("%5d", int(THL_GetHoleColor(dc, rec(n)))); }},
  };
  return l;
}

// ---- Kinds 2 and 10 --------------------------------------------------------------------

Layout Sizes(DDMContext* dc, const DecimalFormats& d, bool usedOnly) {
  Layout l;
  DataPH* t = DDM_Open_APSizeTable(dc);
  auto rec = [t](int32_t n) { return TSZ_Get_TszTblRec(t, n); };
  l.firstFormat = "           %3d";
  l.firstValue = [=](int32_t n) { return TszRec_GetNo(rec(n)); };
  // Holds the usage marks, computed once per row because finding them scans five tables. They are
  // shared because the cell function outlives this call and is copied along with its layout.
  auto marks = std::make_shared<std::vector<std::string>>();
  const int32_t count = t ? TSZ_Get_TszTbl_DispNum(t) : 0;
  // One slot more than there are rows, so the marks can be indexed by the one-based row number;
  // slot 0 stays unused.
  marks->resize(size_t(count) + 1);
  for (int32_t n = 1; n <= count; ++n) {
    if (!rec(n)) continue;
    (*marks)[size_t(n)] = BaseSizeUsageMarks(dc, TszRec_GetNo(rec(n)));
    // With usedOnly set, a base size that none of the scanned tables refers to gets no row.
    if (usedOnly && (*marks)[size_t(n)].empty()) continue;
    l.rows.push_back(n);
  }
  const char* cell = d.sizeCell;
  // Position 8 is the shape code without a cell; TableLayout_Body clears its flag by number for
  // the second size file.
  l.columns = {
      {d.outerTitle, d.sizeTitleFmt,
       [=](int32_t n) {
         const FmtXY s = TSZ_Get_OutWidthXY(rec(n));
         return S(cell, Mm(s.x), Mm(s.y));
       }},
      {d.innerTitle, d.sizeTitleFmt,
       [=](int32_t n) {
         const FmtXY s = TSZ_Get_InsideWidthXY(rec(n));
         return S(cell, Mm(s.x), Mm(s.y));
       }},
      {"形状", "%-20s", [=](int32_t n) { return Padded("%-20s", SizeShape(TSZ_Get_ShpCode(rec(n)))); }},
      {"使途", "%-10s", [=](int32_t n) { return Padded("%-10s", SizeUsage(TSZ_Get_Expenditure(rec(n)))); }},
      {"種別", "%-8s", [=](int32_t n) { return Padded("%-8s", SizeClass(TSZ_Get_Classification(rec(n)))); }},
      {"Ｄコード", "%8s", [=](int32_t n) { return S("    %4d", int(TszRec_GetDcode(rec(n)))); }},
      {"設定状況", "%8s", [=](int32_t n) { return S("%-8s", (*marks)[size_t(n)].c_str()); }},
      {"ＤＢ変換", "%8s", [=](int32_t n) { return S("  %6d", int(TszRec_GetField4(rec(n)))); }},
      {"形状コード", "%10s", nullptr},
      {"名称", "%-16s", [=](int32_t n) { return S("%-16s", Text(TszRec_GetName(rec(n)), 16).c_str()); }},
  };
  return l;
}

// ---- Kinds 3 and 11 --------------------------------------------------------------------

Layout Vias(DDMContext* dc, const TableLayoutOptions& o, bool byLevel) {
  Layout l;
  void* vias = DDM_Open_ViaTable(dc);
  auto rec = [vias](int32_t n) { return TVT_Get_QNViaTblRec(vias, n); };
  l.firstFormat = "     %5d";
  l.firstValue = [=](int32_t n) { return ViaRec_GetNo(rec(n)); };
  for (int32_t n = 1; vias && n <= TVT_Get_ViaTbl_UseNum(vias); ++n) {
    const QNViaTblRec* r = rec(n);
    if (!r) continue;
    // The sum of the hole number and all aperture numbers tells whether the row holds anything; a
    // sum of zero leaves it out. It is 64-bit so that adding many 32-bit numbers cannot overflow.
    int64_t sum = TVT_Get_DrlNo(r);
    for (int32_t v = 1; v < kViaLayerRows; ++v) sum += TVT_Get_AptNo(r, v);
    if (sum != 0) l.rows.push_back(n);
  }
  // The aperture column: one cell per via layer in use or per listed level,
  // each as wide as its name.
  struct Slot {
    // The index passed to TVT_Get_AptNo. In the by-level form two levels may share a via layer and
    // then show the same aperture numbers.
    int32_t viaLayer;
    // The byte length of the name as it stands in the title, so numbers line up beneath it.
    int width;
  };
  auto slots = std::make_shared<std::vector<Slot>>();
  std::string title;
  // Both branches fill title and slots in step, one slot per name. This one puts commas between
  // the names, while the by-level one ends each name with a comma and leaves the last for Assemble
  // to remove.
  if (!byLevel) {
    ViaLayerRec* rows = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
    for (int32_t v = 1; rows && v < kViaLayerRows; ++v) {
      ViaLayerRec* r = TVT_GetViaLayerRec(rows, v);
      // A via layer row with level 0 is not in use and gets neither a name nor a cell.
      if (!r || ViaLayerRec_GetLevel(r) == 0) continue;
      const std::string name = Text(TVT_GetViaLayerViaLevName(r), 32);
      if (!slots->empty()) title += ",";
      title += name;
      slots->push_back({v, int(name.size())});
    }
  } else {
    DataPH* levels = DDM_Open_LevelTable(dc);
    for (const ViaLevel& lv : ViaLevelsCollect(dc)) {
      const std::string name = Text(TLV_Get_LevelName(levels, lv.level), 32);
      title += name + ",";
      slots->push_back({lv.viaLayer, int(name.size())});
    }
  }
  const char sep = o.separator;
  // Two positions are fixed by code elsewhere: colour must stay at 3, which TableLayout_Body
  // switches off for the by-level file, and the aperture column at 5, which Assemble tests for the
  // trailing comma.
  l.columns = {
      {"ﾎｰﾙ番号", "%7s", [=](int32_t n) { return S("   %4d", int(TVT_Get_DrlNo(rec(n)))); }},
      {"定義VIA", "%7s", [=](int32_t n) { return S("   %4d", int(TVT_Get_DefViaNo(rec(n)))); }},
      {"DB変換", "%6s", [=](int32_t n) { return S("%6d", int(ViaRec_GetField4(rec(n)))); }},
      {"色", "%5s", [=](int32_t n) { return S("%5d", int(ViaRec_GetField22(rec(n)))); }},
      {"種別", "%-18s", [=](int32_t n) { return S("%-18s", ToSjis(ViaSetMode(TVT_Get_SetMode(rec(n)))).c_str()); }},
      {title, "%" + std::to_string(title.size()) + "s",
       [=](int32_t n) {
         std::string cells;
         // %*d takes the width from the slot: under a name of 3 bytes aperture 12 prints as " 12".
         // A number longer than the name is not cut but widens its cell.
         for (const Slot& s : *slots) cells += S("%*d", s.width, int(TVT_Get_AptNo(rec(n), s.viaLayer))) + sep;
         return cells;
       },
       true, true},
  };
  return l;
}

// ---- Kind 4 --------------------------------------------------------------------------------

Layout DefVias(DDMContext* dc, const TableLayoutOptions& o) {
  Layout l;
  void* t = DDM_Open_DefViaTable(dc);
  auto rec = [t](int32_t n) { return TDV_Get_DefViaTblRec(t, n); };
  l.firstFormat = "          %4d";
  l.firstValue = [=](int32_t n) { return TDV_GetDefViaNo(rec(n)); };
  for (int32_t n = 1; t && n <= TDV_Get_DefViaTbl_DispNum(t); ++n) l.rows.push_back(n);
  const char sep = o.separator;
  // The label takes 7 bytes in CP932, half-width kana being one byte each; the row cells start
  // with 7 blanks to match. The numbers in the title count from 1, while TDV_GetDrillNo is called
  // from 0.
  std::string holes = ToSjis("ﾎｰﾙ番号");
  for (int i = 1; i <= kDefViaDrills; ++i) holes += S("%4d", i) + sep;
  // This column leaves its last separator to Assemble, unlike the via aperture column, so both
  // title and cell drop theirs.
  holes.pop_back();
  std::string sizes = ToSjis("基準ｻｲｽﾞ番号");
  // Each level number is repeated once for every pad kind. The cells below run through the same
  // two loops in the same order, so the two must be changed together.
  for (int k = 1; k < kDefViaLevels; ++k)
    for (int j = 0; j < kDefViaPadKinds; ++j) sizes += S("%3d", k) + sep;
  sizes.pop_back();
  l.columns = {
      {"ＤＢ変換", "%8s", [=](int32_t n) { return S("  %6d", int(TDV_GetDBcno(rec(n)))); }},
      {"色", "%5s", [=](int32_t n) { return S("%5d", int(TDV_GetColor(rec(n)))); }},
      {"定義ＶＩＡ名", "%-16s", [=](int32_t n) { return S("%-16s", Text(TDV_GetDefViaName(rec(n)), 16).c_str()); }},
      {holes, "%" + std::to_string(holes.size()) + "s",
       [=](int32_t n) {
         std::string c = "       ";
         for (int i = 0; i < kDefViaDrills; ++i) c += S("%4d", int(TDV_GetDrillNo(rec(n), i))) + sep;
         c.pop_back();
         return c;
       },
       false, true},
      {sizes, "%" + std::to_string(sizes.size()) + "s",
       [=](int32_t n) {
         // 12 blanks stand under the 12 CP932 bytes of the label 基準ｻｲｽﾞ番号.
         std::string c = "            ";
         for (int k = 1; k < kDefViaLevels; ++k)
           for (int j = 0; j < kDefViaPadKinds; ++j) c += S("%3d", int(TDV_GetAptNo(rec(n), k, j))) + sep;
         c.pop_back();
         return c;
       },
       false, true},
  };
  return l;
}

// ---- Kind 5 --------------------------------------------------------------------------------

Layout ViaLayerRows(DDMContext* dc) {
  Layout l;
  void* vias = DDM_Open_ViaTable(dc);
  ViaLayerRec* rows = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  auto rec = [rows](int32_t n) { return TVT_GetViaLayerRec(rows, n); };
  l.firstFormat = "            %4d";
  l.firstValue = [=](int32_t n) { return TVT_GetViaLayerTblNo(rec(n)); };
  // The row count comes from the via table and is capped at the last via layer row, so a larger
  // count cannot index past that table.
  const int32_t count = vias ? std::min<int32_t>(TVT_Get_ViaTbl_DispNum(vias), kViaLayerRows - 1) : 0;
  for (int32_t n = 1; rows && n <= count; ++n) l.rows.push_back(n);
  l.columns = {
      {"層種別", "%-12s", [=](int32_t n) { return Padded("%-12s", LevelUsage(TVT_GetViaLayerDatLevCode(rec(n)))); }},
      {"レベル", "%6s", [=](int32_t n) { return S("  %4d", int(ViaLayerRec_GetLevel(rec(n)))); }},
      {"レイヤ", "%6s", [=](int32_t n) { return S("  %4d", int(TVT_GetViaLayerLayerNo(rec(n)))); }},
      {"定義ＶＩＡ", "%10s", [=](int32_t n) { return S("        %2d", int(TVT_GetViaLayerDefViaLevNo(rec(n)))); }},
      {"ＶＩＡ層名", "%-32s",
       [=](int32_t n) { return S("%-32s", Text(TVT_GetViaLayerViaLevName(rec(n)), 32).c_str()); }},
      {"色", "%5s", [=](int32_t n) { return S("%5d", int(TVT_GetViaLayerColor(rec(n)))); }},
  };
  return l;
}

// ---- Kinds 6, 7 and 8 ------------------------------------------------------------------------

// The accessors of one of the three line tables.
struct LineAccess {
  DDMContext* ctx;
  void* t;
  int32_t (*count)(void*);
  int32_t (*number)(void*, int32_t);
  int32_t (*apt)(void*, int32_t);
  int32_t (*width)(DDMContext*, void*, int32_t);
  int (*square)(DDMContext*, void*, int32_t);
  int32_t (*colour)(DDMContext*, void*, int32_t, int16_t);
  // Bit 4 is printed as the DRC state and the low two bits as positive or negative: a type of 5
  // prints ＯＮ and ネガ.
  uint32_t (*type)(void*, int32_t);
  const char* (*name)(void*, int32_t);
};

Layout Lines(int kind, const LineAccess& a, const DecimalFormats& d) {
  Layout l;
  l.firstFormat = kind == kTblLines ? "      %4d" : kind == kTblPlaneLines ? "              %4d" : "          %4d";
  // Captured by value because the caller passes a temporary that is gone by the time Assemble
  // calls the cells.
  l.firstValue = [a](int32_t n) { return a.number(a.t, n); };
  for (int32_t n = 1; a.t && n <= a.count(a.t); ++n) l.rows.push_back(n);
  // The title differs per kind and so does the width: line tables use the narrower cell under
  // ライン幅, the other two a cell of at least 10 bytes.
  Column width = kind == kTblLines
                     ? Column{d.lineTitle, d.lineTitleFmt, [a, c = d.lineCell](int32_t n) { return S(c, Mm(a.width(a.ctx, a.t, n))); }}
                     : Column{kind == kTblPlaneLines ? "外形ライン" : "文字ライン", "%10s",
                              [a, c = d.widthCell](int32_t n) { return S(c, Mm(a.width(a.ctx, a.t, n))); }};
  Column drc{"ＤＲＣ", "%6s", [a](int32_t n) { return Padded("%-6s", (a.type(a.t, n) & 4) ? "ＯＮ" : "ＯＦＦ"); }};
  l.columns = {
      {"基準サイズ番号", "%14s", [a](int32_t n) { return S("           %3d", int(a.apt(a.t, n))); }},
      width,
      {"形状", "%4s", [a](int32_t n) { return Padded("%-4s", a.square(a.ctx, a.t, n) ? "□" : "○"); }},
      {"色", "%5s", [a](int32_t n) { return S("%5d", int(a.colour(a.ctx, a.t, n, 0))); }},
  };
  // Text lines have the text height at position 4 and no 種別 column, so display and DRC sit one
  // place later than in the other two kinds. Both branches add three columns, which keeps ＳＷ and
  // the name at positions 7 and 8 in all of them.
  if (kind == kTblTextLines) {
    l.columns.push_back({"文字高", "%6s", nullptr});
    l.columns.push_back({"表示", "%4s", nullptr});
    l.columns.push_back(drc);
  } else {
    l.columns.push_back({"表示", "%4s", nullptr});
    l.columns.push_back(drc);
    l.columns.push_back({"種別", "%4s", [a](int32_t n) { return ToSjis((a.type(a.t, n) & 3) ? "ネガ" : "ポジ"); }});
  }
  l.columns.push_back({"ＳＷ", "%4s", nullptr});
  l.columns.push_back({"名称", "%-16s", [a](int32_t n) { return S("%-16s", Text(a.name(a.t, n), 16).c_str()); }});
  return l;
}

}  // namespace

// Returns "D" alone as soon as a defined via uses the base size; otherwise the letters V, L, P and
// T for via, line, plane line and text line, in that order. A size used by a via and a text line
// gives "VT", an unused one an empty string.
std::string BaseSizeUsageMarks(DDMContext* dc, int32_t n) {
  // A row without a number is no base size; 0 would match every empty slot.
  if (n <= 0) return "";
  if (void* defs = DDM_Open_DefViaTable(dc)) {
    for (int32_t r = 1; r <= TDV_Get_DefViaTbl_UseNum(defs); ++r) {
      const DefViaTblRec* row = TDV_Get_DefViaTblRec(defs, r);
      // Rows numbered 0 count as empty, so apertures left in them do not mark a size as used.
      if (!row || TDV_GetDefViaNo(row) == 0) continue;
      for (int k = 1; k < kDefViaLevels; ++k)
        for (int j = 0; j < kDefViaPadKinds; ++j)
          if (TDV_GetAptNo(row, k, j) == n) return "D";
    }
  }
  std::string marks;
  void* vias = DDM_Open_ViaTable(dc);
  bool via = false;
  // The via flag is tested in both loop conditions, so the scan ends at the first match.
  for (int32_t r = 1; vias && !via && r <= TVT_Get_ViaTbl_DispNum(vias); ++r) {
    const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, r);
    for (int32_t v = 1; row && !via && v < kViaLayerRows; ++v) via = TVT_Get_AptNo(row, v) == n;
  }
  if (via) marks += "V";
  // The three line tables differ only in their accessors here. A table that could not be opened
  // counts as not using the size.
  auto any = [n](void* t, int32_t (*count)(void*), int32_t (*apt)(void*, int32_t)) {
    for (int32_t r = 1; t && r <= count(t); ++r)
      if (apt(t, r) == n) return true;
    return false;
  };
  if (any(DDM_Open_LineLineTable(dc), TLL_Get_ZLinTbl_DispNum, TLL_Get_AptNo)) marks += "L";
  if (any(DDM_Open_PlaneLineTable(dc), TPL_Get_PlnTbl_DispNum, TPL_Get_AptNo)) marks += "P";
  if (any(DDM_Open_TextLineTable(dc), TTL_Get_TLtbl_DispNum, TTL_Get_AptNo)) marks += "T";
  return marks;
}

// Lists, in rising row order, the levels whose via layer has a nonzero aperture in at least one
// via row. Vias uses the result to build the by-level columns.
std::vector<ViaLevel> ViaLevelsCollect(DDMContext* dc) {
  std::vector<ViaLevel> out;
  DataPH* levels = DDM_Open_LevelTable(dc);
  void* vias = DDM_Open_ViaTable(dc);
  if (!levels || !vias) return out;
  // Rows stop at 0x7FFF because the number is stored as a 16-bit value, and the list stops at 500
  // levels.
  for (int32_t k = 1; k <= TLV_Get_Level_UseNum(levels) && k <= 0x7FFF && out.size() < 500; ++k) {
    const int32_t v = TLV_GetViaLayerIdx(levels, static_cast<int16_t>(k));
    if (v <= 0 || v >= kViaLayerRows) continue;
    for (int32_t r = 1; r <= TVT_Get_ViaTbl_UseNum(vias); ++r) {
      const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, r);
      if (row && TVT_Get_AptNo(row, v) != 0) {
        out.push_back({static_cast<int16_t>(k), v});
        // One via with an aperture is enough; going on would list the level again for each further
        // via.
        break;
      }
    }
  }
  return out;
}

std::string TableLayout_Body(DDMContext* dc, int kind, const TableLayoutOptions& o) {
  // Out-of-range settings are pulled into 1 to 5 before indexing: 0 uses the one-decimal row, 9
  // the five-decimal row.
  const DecimalFormats& d = kDecimals[std::clamp(o.decimals, 1, 5) - 1];
  Layout l;
  switch (kind) {
    case kTblLevels: l = Levels(dc); break;
    case kTblHoles: l = Holes(dc, d, false); break;
    case kTblHoles2: l = Holes(dc, d, true); break;
    case kTblSizes: l = Sizes(dc, d, true); break;
    case kTblSizes2: l = Sizes(dc, d, false); break;
    case kTblViaLayers: l = Vias(dc, o, false); break;
    case kTblViaLevels: l = Vias(dc, o, true); break;
    case kTblDefVias: l = DefVias(dc, o); break;
    case kTblViaLayerRows: l = ViaLayerRows(dc); break;
    case kTblLines:
      l = Lines(kind, {dc, DDM_Open_LineLineTable(dc), TLL_Get_ZLinTbl_DispNum, TLL_Get_ZLinTbl_LineTblNo, TLL_Get_AptNo,
                       TLL_Get_ZLinWidth, TLL_GetTantenKeijyou, TLL_Get_ZLinTbl_color, TLL_Get_ZLinTbl_LineType,
                       TLL_Get_ZLinTbl_Name},
                d);
      break;
    case kTblPlaneLines:
      l = Lines(kind, {dc, DDM_Open_PlaneLineTable(dc), TPL_Get_PlnTbl_DispNum, TPL_Get_PlnTblPlnLineNo, TPL_Get_AptNo,
                       TPL_GetLineWidth, TPL_GetTantenKeijyou, TPL_Get_PlnTblDsts_color, TPL_Get_PlnTblPlnType,
                       TPL_Get_PlnTblName},
                d);
      break;
    case kTblTextLines:
      l = Lines(kind, {dc, DDM_Open_TextLineTable(dc), TTL_Get_TLtbl_DispNum, TTL_Get_TLtblTxtTblNo, TTL_Get_AptNo,
                       TTL_Get_TextLinWidth, TextLine_AptIsShape1, TTL_Get_TLtblDsts_color, TTL_Get_TLtblTxtType,
                       TTL_Get_TLtblName},
                d);
      break;
    // Leaves before kind is used as an index into the column counts and first titles.
    default: return "";
  }
  // The header writer of the second hole and size files and of the by-level
  // via file turns the shape-code or colour column off.
  std::vector<int32_t> flags(o.flags, o.flags + kTableColumns[kind]);
  if (kind == kTblHoles2) flags[7] = 0;
  if (kind == kTblSizes2) flags[8] = 0;
  if (kind == kTblViaLevels) flags[3] = 0;
  // The changes go into a copy, so the caller's flags stay as they were. The pointer refers to the
  // local vector, which lives until Assemble has returned.
  TableLayoutOptions own = o;
  own.flags = flags.data();
  return Assemble(l, kind, own);
}
