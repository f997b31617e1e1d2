// The table output's dialog model.
//
// NOTES ON THE DESIGN
// (1) Entries 0-11 are the table boxes by kind, 12-81 the column boxes in
//     table and column order; kind 5 (via layers) and the three tables only
//     written whole (kinds 9, 10, 11) have none, and the defined-via columns
//     stay checked and disabled, so they are always written.
// (2) The keyboard box answers one character; a digit as separator, an
//     empty separator (the lines end by cutting one byte) and a decimals
//     digit outside 1-5 ask again; a cancelled box keeps what was in force.
#include "editor/exchange/table_print_model.h"

#include <cstring>

#include "core/db/pages/file_exist.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/exchange/table_print_files.h"
#include "editor/exchange/table_print_output.h"
#include "editor/shell/editor_strings.h"
#include "keyin/quillet.h"
#include "platform/cursor.h"
#include "platform/sjis.h"

// Keeps the dialog's state in a TablePrintRec and applies the rules for changing it. Ids, texts
// and column sets are joined by the entry number alone, so a box added in the middle shifts each
// array and the ranges behind it. A click goes from id to entry, then through the enable test, and
// only then into check. Execute examines all chosen tables before it asks about overwriting, and
// the output driver later reads the columns back through TablePrint_ColumnFlags.
const int kTablePrintBoxIds[kTablePrintBoxes] = {
    1376, 1377, 1378, 1367, 1374, 1375, 1379, 1380, 1381, 1387, 1388, 1368,  // tables
    1504, 1383, 1505, 1506, 1507, 1508, 1509, 1382, 1384, 1385, 1386, 1389,  // 0
    1393, 1394, 1395, 1396, 1397, 1398, 1399, 1400, 1401, 1402,              // 1
    1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413,              // 2
    1415, 1416, 1417, 1418, 1419, 1420,                                      // 3
    1422, 1423, 1424, 1421, 1425,                                            // 4
    1427, 1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435,                    // 6
    1438, 1439, 1440, 1441, 1442, 1443, 1444, 1445, 1446,                    // 7
    1449, 1450, 1451, 1452, 1453, 1454, 1455, 1456, 1457,                    // 8
};

const char* const kTablePrintBoxTexts[kTablePrintBoxes] = {
    "レベル表 LVL", "ホール表 HLL", "基準サイズ表 KSL", "ＶＩＡ表(ﾚｲﾔ) VAL", "定義ＶＩＡ表 DVL", "ＶＩＡレイヤ表 VLL",
    "ライン表 LLL", "塗り込みライン表 PLL", "文字ライン表 TLL", "ホール表 HL2", "基準サイズ表 KS2", "ＶＩＡ表(ﾚﾍﾞﾙ) VA2",
    "レイヤー", "ＶＩＡﾚｲﾔ", "レベル名", "用途", "種別", "色", "Ｐ／Ｎ", "ＤＲＣ", "ルール", "ＤＢ変換", "ペアレベル",
    "定義VIA層名",
    "サイズＸ，Ｙ", "形状", "種別", "Ｆレイヤ", "Ｔレイヤ", "ツール", "ＤＢ変換", "形状コード", "名称", "色",
    "外形Ｘ，Ｙ", "内径Ｘ，Ｙ", "形状", "使途", "種別", "Ｄコード", "設定状況", "ＤＢ変換", "形状コード", "名称",
    "ホール番号", "定義ＶＩＡ", "ＤＢ変換", "色", "種別", "基準サイズ",
    "ＤＢ変換", "色", "定義ＶＩＡ名", "ホール番号", "基準サイズ",
    "基準サイズ", "ライン幅", "形状", "色", "表示", "ＤＲＣ", "種別", "ＳＷ", "名称",
    "基準サイズ", "外形ライン", "形状", "色", "表示", "ＤＲＣ", "種別", "ＳＷ", "名称",
    "基準サイズ", "文字ライン", "形状", "色", "文字高", "表示", "ＤＲＣ", "ＳＷ", "名称",
};

// Where a table has boxes, last - first + 1 equals count: 24 to 33 gives the ten columns of kind
// 1. A first of 0 is what marks a table without boxes, as kinds 9 to 11 carry a last that is not
// 0.
const TablePrintColumnSet kTablePrintColumnSets[kTableKinds] = {
    {12, 12, 23}, {10, 24, 33}, {10, 34, 43}, {6, 44, 49}, {5, 50, 54}, {6, 0, 0},
    {9, 55, 63},  {9, 64, 72},  {9, 73, 81},  {10, 0, 10}, {10, 0, 10}, {6, 0, 6},
};

namespace {

// Control ids, not entries. These columns start unchecked and TablePrint_Enabled refuses them, so
// a click cannot switch them on.
const int kKeptOff[] = {1400, 1412, 1431, 1434, 1442, 1445, 1453, 1454, 1456};
// Contains all of kKeptOff and five more ids. Those five start checked although they are not
// shown, so their columns are written along with their table.
const int kHidden[] = {1400, 1402, 1412, 1431, 1432, 1434, 1442, 1443, 1444, 1445, 1453, 1454, 1455, 1456};

// The captions of the missing-column message, by kind.
const char* const kTableNames[9] = {"レベル表", "ホール表", "基準サイズ表", "ＶＩＡ表", "定義ＶＩＡ表",
                                    "ＶＩＡレイヤ表", "ライン表", "塗り込みライン表", "文字ライン表"};

template <size_t N>
bool In(const int (&ids)[N], int id) {
  for (int i : ids)
    if (i == id) return true;
  return false;
}

// The kind whose column boxes hold the entry, -1 for a table box.
int KindOfColumn(int entry) {
  for (int k = 0; k < kTableKinds; ++k) {
    const TablePrintColumnSet& s = kTablePrintColumnSets[k];
    // The test on first passes over sets that begin at 0; without it table entry 5 would match the
    // range 0 to 10 of kind 9. Entry 30 gives kind 1.
    if (s.first >= kTableKinds && entry >= s.first && entry <= s.last) return k;
  }
  return -1;
}

// Tables whose column boxes follow their table box.
bool ColumnsFollowTable(int kind) { return kind <= 3 || (kind >= 6 && kind <= 8); }

int Type(plat::Hwnd owner, char* value, bool (*refuse)(const char*)) {
  for (;;) {
    char buf[8] = {};
    // The buffer is cleared for each round and takes one character. Any result but 1 counts as
    // cancelled and leaves *value alone.
    if (QuilletString(owner, buf, 1, 0, 0) != 1) return 0;
    if (refuse(buf)) continue;
    *value = buf[0];
    return 1;
  }
}

}  // namespace

void TablePrintDlg_Init(TablePrintRec* r, DDMContext* dc) {
  *r = TablePrintRec{};
  // Starts behind the table boxes, which stay unchecked, so the user has to choose at least one
  // table before the output runs.
  for (int e = kTableKinds; e < kTablePrintBoxes; ++e) {
    r->keptOff[e] = In(kKeptOff, kTablePrintBoxIds[e]) ? 1 : 0;
    r->check[e] = r->keptOff[e] ? 0 : 1;
  }
  r->base = FileNameNoExt(Exchange_InFolder(Exchange_DesignFolder(dc), Exchange_DesignName(dc)));
}

int TablePrint_Entry(int id) {
  for (int e = 0; e < kTablePrintBoxes; ++e)
    if (kTablePrintBoxIds[e] == id) return e;
  return -1;
}

// The sign is tested first, because TablePrint_Entry answers -1 for an unknown id and that must
// not index the array.
bool TablePrint_Shown(int entry) { return entry >= 0 && !In(kHidden, kTablePrintBoxIds[entry]); }

bool TablePrint_Enabled(const TablePrintRec& r, int entry) {
  if (entry < 0) return false;
  if (entry < kTableKinds) return true;
  const int kind = KindOfColumn(entry);
  // Kind 4 fails ColumnsFollowTable, which is what keeps its columns disabled. For entry 25 the
  // answer depends on check[1], the box of its table. The test for kind >= 0 has to come before
  // check[kind] is read.
  return kind >= 0 && ColumnsFollowTable(kind) && r.check[kind] != 0 && r.keptOff[entry] == 0;
}

void TablePrint_Click(TablePrintRec* r, int id, int checked) {
  const int e = TablePrint_Entry(id);
  if (e < 0 || id == kTablePrintDefViaLevelBox) return;  // the level file's last column is always written
  // Repeats the enable rule here, so the record keeps it whatever the window lets through.
  if (e >= kTableKinds && !TablePrint_Enabled(*r, e)) return;
  r->check[e] = checked ? 1 : 0;
}

void TablePrint_SetOutputName(TablePrintRec* r, const std::string& chosen) {
  // At most 259 bytes are kept, counted before an extension is added.
  if (!chosen.empty()) r->base = FileNameNoExt(chosen).substr(0, 259);
}

int TablePrint_TypeSeparator(TablePrintRec* r, plat::Hwnd owner) {
  return Type(owner, &r->separator, [](const char* s) { return s[0] == 0 || (s[0] >= '0' && s[0] <= '9'); });
}

int TablePrint_TypeDecimals(TablePrintRec* r, plat::Hwnd owner) {
  // The value stays a character, '1' to '5'; the output driver turns it into a number. An empty
  // answer is the byte 0 and falls outside the range.
  return Type(owner, &r->decimals, [](const char* s) { return !(s[0] >= '1' && s[0] <= '5'); });
}

void TablePrint_ColumnFlags(const TablePrintRec& r, int kind, int32_t* flags) {
  const TablePrintColumnSet& s = kTablePrintColumnSets[kind];
  // Column c of a table with boxes is entry first + c: kind 2, column 3 reads check[37]. The
  // caller provides room for count flags, 12 at the most.
  for (int c = 0; c < s.count; ++c) flags[c] = s.first >= kTableKinds ? r.check[s.first + c] : 1;
}

int TablePrint_Execute(TablePrintRec* r, DDMContext* dc, plat::Hwnd owner) {
  const std::string caption = EDT_LoadString(EDS_TBLP_CAPTION);
  std::string question = EDT_LoadString(EDS_TBLP_OVERWRITE);
  int chosen = 0, failed = 0, existing = 0;
  for (int k = 0; k < kTableKinds; ++k) {
    if (!r->check[k]) continue;
    ++chosen;
    const TablePrintColumnSet& s = kTablePrintColumnSets[k];
    // Tables without boxes have nothing to check here. This also keeps the index into kTableNames
    // below 9, since kinds 9 to 11 have a first of 0.
    if (s.first != 0 && s.last != 0) {
      bool any = false;
      for (int e = s.first; e <= s.last; ++e) any = any || r->check[e] != 0;
      if (!any) {
        plat::MessageBox(owner, EDT_LoadString(EDS_TBLP_NO_COLUMN), kTableNames[k], plat::MB_OK);
        // Counted instead of returning at once, so each chosen table without a column gets its own
        // message in a single run.
        ++failed;
        continue;
      }
    }
    std::string name;
    TableFileName(r->base, &name, k);
    if (FIL_IsFileExist(name.c_str(), nullptr, nullptr)) {
      ++existing;
      // The stored name is CP932 and the message text UTF-8, hence the conversion.
      question += plat::FromSjis(name) + "\n";
    }
  }
  if (chosen == 0) {
    plat::MessageBox(owner, EDT_LoadString(EDS_TBLP_NO_TABLE), caption, plat::MB_OK);
    return 0;
  }
  // Comes before the overwrite question, so the user is not asked about files that will not be
  // written.
  if (failed) return 0;
  if (existing && plat::MessageBox(owner, question, caption, plat::MB_OKCANCEL) != plat::IDOK) return 0;
  plat::WaitCursor wait;
  // The driver reports a failed file itself, and the dialog ends in either case.
  TablePrintOutput(*r, dc, owner);
  return 1;
}
