// The parts list and mounter list output. The rows are sorted stably on
// their padded keys (equal keys keep page order), and the error list of parts
// without a mount origin goes beside the chosen output file.
#include "editor/parts/part_list_out.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/pages/env_paths.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/system_table.h"
#include "editor/figure/drc_err_list_dialog.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Writes the placed parts of the design as a text list whose columns and sort order follow letters
// stored in the part class. PartListOut_FileDialog first fills a file record, then
// PartListOut_Write takes the output kind from that record's name, collects the rows, sorts them
// and writes them. With a null record both use the same module-level one, so the dialog has to
// succeed before the write. Each row gets its sort key while it is collected, after a mount origin
// may have replaced its position, and sorting looks at that key alone.
constexpr const char* kOutCaption = "部品リスト出力";
constexpr const char* kListCaption = "部品リスト";
constexpr const char* kMoCaption = "MO OUT";
// Limit in bytes for a whole sort key. Repeated letters can exceed it: three B fields of 64 bytes
// make 192, which PartListSortKey cuts to 175.
constexpr size_t kKeyRoom = 175;

// Carries the chosen file from the save dialog to the write when callers pass a null record.
PartListOutFile g_file;

// Reads at most seven bytes, so a seven-byte letter field needs no zero byte at its end.
std::string Letters(const char* letters) { return std::string(letters, strnlen(letters, 7)); }

// Null when the design has no class page; PartListOut_Write then works with empty letters.
const PdpClass* Class() {
  DataPH* c = PDP_Get_PdpClass();
  return c ? PdpRecords<PdpClass>(c) : nullptr;
}

// The low byte of the placement word holds flags, bit 0 being the mirror; the rest is the angle in
// thousandths of a degree. 90 degrees mirrored is 90000 * 256 + 1 = 23040001, and the shift gives
// 90000 back.
int32_t Angle(int32_t placement) { return placement >> 8; }

// The text of a shape text record as bytes.
std::string TextBytes(const TextRec& t) {
  std::string s;
  // Clamping keeps a bad count from reading outside the code array.
  const int n = std::clamp<int>(t.count, 0, kTextMaxCodes);
  for (int i = 0; i < n; ++i) {
    // A code above 0xFF is a double-byte character and goes out high byte first, so 0x8341 becomes
    // the bytes 0x83 0x41.
    if (t.codes[i] > 0xFF) s += char(t.codes[i] >> 8);
    s += char(t.codes[i] & 0xFF);
  }
  return s;
}

// The mount origin of a placed part: its shape's last page with a live "MO"
// text decides; false without one.
bool MountOrigin(DataPH* part, int32_t* x, int32_t* y) {
  // On a false result *x and *y are untouched; PartList_Collect relies on this to keep the part's
  // own origin.
  DataPH* shape = PDP_GetSymUseShapeData(part);
  if (!shape) return false;
  const SymbolRec& s = *PdpRecords<SymbolRec>(part);
  const int32_t key = shape->key[3].value;
  bool found = false;
  for (DataPH* h = dam_NextPage(nullptr, kKindShapeText, 4, key); h; h = dam_NextPage(h, kKindShapeText, 4, key)) {
    const TextRec* t = PdpRecords<TextRec>(h);
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(TextRec)); i < n; ++i) {
      if ((t[i].status & kTextDeleted) || TextBytes(t[i]) != "MO") continue;
      int32_t mx = t[i].x, my = t[i].y;
      // The text position is relative to the shape; the part's mirror bit, angle and position turn
      // it into a design position.
      sym_mir_rot(s.placement & 1, Angle(int32_t(s.placement)), s.x, s.y, &mx, &my);
      *x = mx, *y = my;
      found = true;
      // Leaves only the loop over this page: its first match counts, and a later page can still
      // replace it.
      break;
    }
  }
  return found;
}

// For record name fields that may fill their whole room without a zero byte.
std::string Field(const char* f, size_t room) { return std::string(f, strnlen(f, room)); }

// The result is cut to 127 characters; snprintf keeps longer text from overrunning the buffer.
std::string Format(const char* fmt, auto... v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, v...);
  return buf;
}

// The name is fixed, so each call replaces the error list of an earlier output in the same folder.
void WriteMissing(const std::vector<PartListMissing>& missing, const std::string& folder) {
  const std::string path = folder + "Moout.err";
  std::FILE* f = std::fopen(plat::NativePath(path).c_str(), "wb");
  if (!f) {
    plat::MessageBox(nullptr, "MO FILE OPEN ERR", kMoCaption, plat::MB_OK);
    return;
  }
  // Only this literal needs converting: the part names come from the records in their stored form.
  // Binary mode writes the CR LF pairs exactly as they stand here.
  std::string text = plat::ToSjis("下記の部品にマウンター原点がありませんでした\r\n（座標は部品原点が出力されています）\r\n");
  for (const PartListMissing& m : missing) {
    char line[200];
    std::snprintf(line, sizeof line, "%-16s:%-20s:%-20s:\r\n", m.assign.c_str(), m.partName.c_str(), m.symbol.c_str());
    text += line;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may fail only at closing, so both results count. fclose stands first in the
  // condition so that the file is closed even after a failed write.
  if (std::fclose(f) != 0 || !ok) {
    plat::MessageBox(nullptr, "MO FILE OPEN ERR", kMoCaption, plat::MB_OK);
    return;
  }
  if (plat::MessageBox(nullptr, "エラーがありました 表示しますか？", kMoCaption, plat::MB_YESNO) == plat::IDYES)
    DrcErrorDialogShow(nullptr, path.c_str());
}

PartListOutFile* FileOf(void* rec) { return rec ? static_cast<PartListOutFile*>(rec) : &g_file; }

}  // namespace

int PartListOut_KindOfName(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("\\/");
  // A dot before the last separator belongs to a folder: "C:\v1.2\list" has no extension and
  // therefore gives kind 6.
  const std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : name.substr(dot);
  // ".mob" is not in the table because it gets its kind 6 from the fallback below.
  const char* kinds[] = {".cmp", ".cmt", ".cmb", ".mo", ".mot"};
  for (int k = 0; k < 5; ++k)
    if (plat::SjisCompareNoCase(ext.c_str(), kinds[k]) == 0) return k + 1;
  return 6;
}

bool PartListOut_Takes(int kind, int32_t side, int32_t placement) {
  // PartList_Side reduces the mark and the placement word to a side: 1 is what the component side
  // kinds take, 2 what the solder side kinds take. Kinds 1 and 4 take any part.
  const int s = PartList_Side(side, placement);
  switch (kind) {
    case 2: case 5: return s == 1;
    case 3: case 6: return s == 2;
    default: return true;
  }
}

// With width 16, "R2" becomes R, 14 blanks, 2, and "R10" becomes R, 13 blanks, 10. At the
// fifteenth byte a blank meets the 1, and the blank sorts first.
std::string PartListPadName(const char* name, size_t width) {
  std::string key(name);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  if (key.size() >= width) {
    // Cut at a character boundary so that the key keeps its room.
    size_t cut = 0;
    while (cut < key.size()) {
      const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(key[cut])) ? 2 : 1;
      // A double-byte character that would straddle the width is dropped whole. The key is then
      // one byte short, and the insert below fills it up.
      if (cut + step > width) break;
      cut += step;
    }
    key.resize(cut);
  }
  // Without a digit this stays at the end, so the blanks go behind the name.
  size_t digit = key.size();
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c >= '0' && c <= '9') {
      digit = i;
      break;
    }
    // Steps over the second byte, which must not be judged as a character of its own.
    if (plat::SjisIsLeadByte(c)) ++i;
  }
  key.insert(digit, width - key.size(), ' ');
  return key;
}

// Fields are joined in letter order, so the first letter weighs most. Letters "MA" for a mirrored
// part R2 give "1", then "R", 14 blanks and "2".
std::string PartListSortKey(const PartListRow& row, const char* letters) {
  std::string key;
  for (char c : Letters(letters)) {
    switch (c) {
      case 'A': case 'a': key += PartListPadName(row.assignName, 16); break;
      case 'B': case 'b': key += PartListPadName(row.partName, 64); break;
      case 'S': case 's': key += PartListPadName(row.shapeName, 64); break;
      // Right-aligned numbers let a text comparison follow their size for values from zero up: a
      // padded 5 comes before a padded 10.
      case 'Z': case 'z': key += Format("%10d%10d", row.x, row.y); break;
      case 'R': case 'r': case 'K': case 'k': key += Format("%4d", Angle(row.placement)); break;
      case 'M': case 'm': key += Format("%1d", row.placement & 1); break;
      case 'H': case 'h':
        if (row.side == kSideReversed) key += " 1";
        else if (row.side == kSideMark) key += " 2";
        else if (row.side == kSideNormal) key += " 0";
        break;
      default: break;
    }
  }
  if (key.size() > kKeyRoom) key.resize(kKeyRoom);
  return key;
}

std::vector<PartListRow> PartList_Collect(int kind, const char* keyLetters, std::vector<PartListMissing>* missing) {
  std::vector<PartListRow> rows;
  size_t n = 0;
  // A first pass counts the symbol pages only to reserve the room, which spares moving the large
  // rows while the vector grows.
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) ++n;
  rows.reserve(n);
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& s = *PdpRecords<SymbolRec>(p);
    // Skipped before a row is built, so the index given to PartList_RowOf runs without gaps over
    // the accepted parts.
    if ((s.head & 0x80000000u) || !PartListOut_Takes(kind, s.side, int32_t(s.placement))) continue;
    PartListRow r = PartList_RowOf(p, int32_t(rows.size()));
    r.status = 0;
    // The mount origin is looked up even when missing is null; only the reporting depends on that
    // pointer. A part without one stays in the output at its own origin.
    if (kind >= 4 && !MountOrigin(p, &r.x, &r.y) && missing) {
      DataPH* shape = PDP_GetSymUseShapeData(p);
      missing->push_back({Field(s.assignName, sizeof s.assignName), Field(s.partName, sizeof s.partName),
                          shape ? Field(PdpRecords<ShapeRec>(shape)->name, kShapeNameBytes) : ""});
    }
    // Has to come after the mount origin lookup, as the Z field takes r.x and r.y.
    const std::string key = PartListSortKey(r, keyLetters);
    std::memcpy(r.sortKey, key.data(), key.size());
    rows.push_back(r);
  }
  return rows;
}

void PartList_Sort(std::vector<PartListRow>& rows, int direction, const char* keyLetters) {
  if (direction == 0 || Letters(keyLetters).empty()) return;
  // A direction other than 0 and 2 sorts ascending.
  const bool up = direction != 2;
  // The rows are large: their positions are sorted, then the rows taken over.
  std::vector<uint32_t> at(rows.size());
  for (size_t i = 0; i < at.size(); ++i) at[i] = uint32_t(i);
  std::stable_sort(at.begin(), at.end(), [&rows, up](uint32_t a, uint32_t b) {
    const int c = plat::SjisCompareNoCase(rows[a].sortKey, rows[b].sortKey);
    // Both directions use a strict comparison, so equal keys count as equal and stable_sort keeps
    // their order in descending lists too.
    return up ? c < 0 : c > 0;
  });
  // Moved in place along the permutation's cycles: no second copy of the rows.
  std::vector<bool> done(at.size());
  // at[i] names the old row that belongs at position i. With at = {2, 0, 1}, row 0 is saved, old
  // row 2 moves to 0, old row 1 to 2, and the saved row to 1.
  for (size_t i = 0; i < at.size(); ++i) {
    if (done[i] || at[i] == i) continue;
    // Saved because its place is overwritten first, while the last position of the cycle still
    // needs it.
    const PartListRow first = rows[i];
    for (size_t j = i;;) {
      done[j] = true;
      if (at[j] == i) {
        rows[j] = first;
        break;
      }
      rows[j] = rows[at[j]];
      j = at[j];
    }
  }
}

std::string PartList_Line(const PartListRow& row, const char* columns, int32_t originX, int32_t originY) {
  std::string line;
  bool first = true;
  for (char c : Letters(columns)) {
    // The separator belongs to the letter, so an unknown letter still leaves an empty column.
    if (!first) line += " : ";
    first = false;
    switch (c) {
      case 'A': case 'a': line += Format("%-18s", row.assignName); break;
      case 'B': case 'b': line += Format("%-22s", row.partName); break;
      case 'S': case 's': line += Format("%-22s", row.shapeName); break;
      case 'Z': case 'z':
        // Converting to double before subtracting avoids integer overflow for coordinates far
        // apart.
        line += Format("%9.4f", (double(row.x) - originX) / kUnitsPerMm) + " : " +
                Format("%9.4f", (double(row.y) - originY) / kUnitsPerMm);
        break;
      case 'R': case 'r': line += Format("%7.3f", Angle(row.placement) / 1000.0); break;
      // Integer division drops the fraction: 45500 prints as 45 here, but as 45.500 in the R
      // column.
      case 'K': case 'k': line += Format("%3d", Angle(row.placement) / 1000); break;
      case 'M': case 'm': line += (row.placement & 1) ? "   1" : "   0"; break;
      case 'H': case 'h':
        if (row.side == kSideReversed) line += "   1";
        else if (row.side == kSideMark) line += "   2";
        else if (row.side == kSideNormal) line += "   0";
        break;
      default: break;
    }
  }
  // Without letters the result is entirely empty, without even a line end; PartList_WriteFile uses
  // that as its sign to stop.
  return first ? line : line + "\r\n";
}

int PartList_WriteFile(plat::Hwnd owner, const std::vector<PartListRow>& rows, const char* columns,
                       const std::string& storedPath) {
  // Opening for writing empties an existing file at once, so a later failure does not leave its
  // old content.
  std::FILE* f = std::fopen(plat::NativePath(storedPath).c_str(), "wb");
  if (!f) {
    plat::MessageBox(owner, std::strerror(errno), kListCaption, plat::MB_OK);
    return 0;
  }
  const FmtXY origin = GRD_GetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0);
  bool all = true;
  for (const PartListRow& r : rows) {
    const std::string line = PartList_Line(r, columns, origin.x, origin.y);
    // Empty means no column letters, which holds for all rows alike. The file then stays empty and
    // still counts as written.
    if (line.empty()) break;
    if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) {
      plat::MessageBox(owner, "Symbol List Write Error.", "", plat::MB_OK | plat::MB_ICONERROR);
      all = false;
      break;
    }
  }
  if (std::fclose(f) != 0) {
    // After a failed write the user has already seen a message, so a failed close adds none.
    if (all) plat::MessageBox(owner, std::strerror(errno), kListCaption, plat::MB_OK);
    return 0;
  }
  if (!all) return 0;
  plat::MessageBox(owner, "ファイルを出力しました", kListCaption, plat::MB_OK);
  return 1;
}

int PartListOut_FileDialog(plat::Hwnd owner, void* rec, int kind) {
  if (kind < 1 || kind > 6) return 0;
  static const char* const kExt[] = {"cmp", "cmt", "cmb", "mo", "mot", "mob"};
  static const char* const kFilter[] = {
      "部品リスト(*.cmp)", "部品リスト（部品面のみ）(*.cmt)", "部品リスト（半田面のみ）(*.cmb)",
      "マウント原点リスト(*.mo)", "マウント原点リスト（部品面のみ）(*.mot)", "マウント原点リスト（半田面のみ）(*.mob)"};
  const char* explain = kind == 2 || kind == 5
                            ? "[配置部品リスト] の ”ＣＭＰ” 項目が ”部” の部品のみ出力します。\n\n項目が ”マーク” の部品は出力されません。"
                        : kind == 3 || kind == 6
                            ? "[配置部品リスト] の ”ＣＭＰ” 項目が ”半” の部品のみ出力します。\n\n項目が ”マーク” の部品は出力されません。"
                            : "全ての配置部品を出力します。";
  plat::MessageBox(owner, explain, kOutCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
  const std::string ext = kExt[kind - 1];
  std::string upper = ext;
  // Works only because the extensions in kExt consist of the letters a to z.
  for (char& c : upper) c = char(c - 'a' + 'A');
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = kind <= 3 ? "部品リスト" : "マウント原点リスト";
  call.filters = {{kFilter[kind - 1], "*." + upper}, {"全てのファイル(*.*)", "*.*"}};
  call.defaultExt = ext;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  auto cut = [](const char* s) {
    std::string t = s ? s : "";
    return t.substr(0, t.find(' '));
  };
  call.folder = cut(env ? ENV_GetPCBpathname(env) : nullptr);
  const std::string base = cut(env ? ENV_GetPCBfilename(env) : nullptr);
  call.name = (base.empty() ? "*" : base) + "." + ext;
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty()) return 0;
  // Walks by character, because the second byte of a Shift-JIS character can equal a backslash.
  // "D:\OUT\a.mo" splits at 7 into "D:\OUT\" and "a.mo"; without a backslash the folder is empty.
  size_t split = 0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (chosen[i] == '\\') split = i + 1;
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(chosen[i]))) ++i;
  }
  const std::string folder = chosen.substr(0, split), name = chosen.substr(split);
  // Equal length is refused too, since each field needs a zero byte at its end. The record is
  // changed only after this test.
  if (folder.size() >= sizeof g_file.folder || name.size() >= sizeof g_file.name) return 0;
  PartListOutFile* f = FileOf(rec);
  // The zeros left behind the copied bytes end both strings.
  std::memset(f, 0, sizeof *f);
  std::memcpy(f->folder, folder.data(), folder.size());
  std::memcpy(f->name, name.data(), name.size());
  return 1;
}

void PartListOut_Write(void* rec) {
  const PartListOutFile* f = FileOf(rec);
  const PdpClass* c = Class();
  // Eight zeroed bytes with seven copied in keep the letters ended. The sort keys come from
  // placedListColumns, the printed columns from partListColumns.
  char keys[8] = {}, columns[8] = {};
  if (c) {
    std::memcpy(keys, c->placedListColumns, 7);
    std::memcpy(columns, c->partListColumns, 7);
  }
  // The name decides, not the kind the dialog was opened for, so another extension typed by the
  // user changes which parts are written.
  const int kind = PartListOut_KindOfName(f->name);
  std::vector<PartListMissing> missing;
  std::vector<PartListRow> rows = PartList_Collect(kind, keys, &missing);
  // Returns before a file is opened, so an existing file of that name is kept.
  if (rows.empty()) {
    plat::MessageBox(nullptr, "対象となる部品が無いのでファイルを出力しませんでした", kOutCaption,
                     plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  if (!missing.empty()) WriteMissing(missing, f->folder);
  PartList_Sort(rows, c ? c->sortOrder : 0, keys);
  PartList_WriteFile(nullptr, rows, columns, std::string(f->folder) + f->name);
}
