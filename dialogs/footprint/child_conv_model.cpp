// The via-number conversion wizard's model: the part list of page one, the
// conversion rows of page two, the .c2c table file and the conversion.
//
// NOTES ON THE DESIGN
// (1) Rows are kept in the order of their list text ("%7d%8s%9d"): the via
//     number leads right-aligned and a number has at most one row, so that
//     order is the numbers' order.
// (2) Use counts read the chosen files again each time (the files are small
//     and there are at most 255 numbers); a file that cannot be opened is
//     shown and makes the count -1, and such a row is never dropped as stale.
// (3) Each chosen file is converted on its own: checked first (a file the
//     conversion may not rewrite is skipped with a notice and left as it
//     was), copied whole into "TEMP.$$$" beside it, and replaced through a
//     temporary file and a rename, so the old content survives any failure
//     either in place or in the backup. A file without write permission is
//     refused as the system would refuse to open it for writing.
#include "dialogs/footprint/child_conv_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "dialogs/options/gbin_files.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/file_dialog.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// C++ has no arrays of length zero, so one unused entry stands here; kChildConvHostTemplate passes
// a control count of 0, which leaves it out.
constexpr DlgControl kHostControls[] = {
    {DlgKind::Static, -1, 0, 0, 0, 0, 0, true},  // no controls of its own
};

constexpr DlgControl kPage1Controls[] = {
    {DlgKind::Static, -1, kStrCcIntro1, 18, 6, 310, 20},
    {DlgKind::Static, -1, kStrCcIntro1Notes, 18, 30, 310, 44},
    {DlgKind::Static, -1, kStrCcFolderLabel, 84, 97, 26, 8},
    {DlgKind::Static, kCcFolder, 0, 114, 95, 125, 12},
    {DlgKind::PushButton, kCcBrowse, kStrCcBrowse, 239, 94, 25, 14},
    {DlgKind::Edit, kCcFilter, 0, 274, 94, 30, 13},
    {DlgKind::PushButton, kCcApplyFilter, kStrCcApplyFilter, 304, 94, 25, 14},
    {DlgKind::PushButton, kCcSortName, kStrCcSortName, 84, 119, 90, 13},
    {DlgKind::PushButton, kCcSortDate, kStrCcSortDate, 175, 119, 39, 13},
    {DlgKind::ListBox, kCcParts, 0, 84, 132, 140, 172},
    {DlgKind::GroupBox, -1, kStrCcShowGroup, 234, 174, 95, 65},
    {DlgKind::RadioButton, kCcShowAll, kStrCcShowAll, 245, 188, 57, 10},
    {DlgKind::RadioButton, kCcShowOld, kStrCcShowOld, 245, 203, 57, 10},
    {DlgKind::RadioButton, kCcShowEdited, kStrCcShowEdited, 245, 218, 57, 10},
    {DlgKind::Static, -1, kStrCcChooseNote, 248, 252, 74, 18},
    {DlgKind::PushButton, 2, kStrCcCancel, 234, 285, 40, 20},
    {DlgKind::DefPushButton, 1, kStrCcNext, 289, 285, 40, 20},
    {DlgKind::Icon, -1, 358, 58, 94, 0, 0},
    {DlgKind::Bitmap, -1, 352, 6, 132, 0, 0},
};

// Ids are unique only within a page: 1641 is the folder button on page one and the table button
// here, and 1173 is the part list there and the row list here. A control must therefore be looked
// up on its own page.
constexpr DlgControl kPage2Controls[] = {
    {DlgKind::Static, -1, kStrCcIntro2, 64, 0, 286, 34},
    {DlgKind::Static, -1, kStrCcIntro2Example, 64, 38, 286, 36},
    {DlgKind::Static, -1, kStrCcIntro2Run, 64, 78, 286, 20},
    {DlgKind::Static, -1, kStrCcTableLabel, 84, 107, 41, 8},
    {DlgKind::Edit, kCcTablePath, 0, 129, 104, 130, 14},
    {DlgKind::PushButton, kCcChooseTable, kStrCcChooseTable, 262, 104, 13, 14},
    {DlgKind::PushButton, kCcLoadTable, kStrCcLoadTable, 286, 104, 30, 15},
    {DlgKind::PushButton, kCcSaveTable, kStrCcSaveTable, 321, 104, 30, 15},
    {DlgKind::Static, -1, kStrCcSortName, 58, 132, 38, 8},
    {DlgKind::ListBox, kCcNames, 0, 54, 142, 50, 172},
    {DlgKind::Static, -1, kStrCcHeadVia, 108, 129, 30, 13},
    {DlgKind::Static, -1, kStrCcHeadDefVia, 138, 129, 30, 13},
    {DlgKind::Static, -1, kStrCcHeadCount, 168, 129, 30, 13},
    {DlgKind::ListBox, kCcRows, 0, 108, 142, 101, 172},
    {DlgKind::PushButton, kCcRowUp, kStrCcRowUp, 218, 128, 26, 14},
    {DlgKind::PushButton, kCcRowDown, kStrCcRowDown, 218, 142, 26, 14},
    {DlgKind::GroupBox, -1, kStrCcEditGroup, 218, 162, 135, 118},
    {DlgKind::Static, -1, kStrCcViaLabel, 242, 178, 26, 8},
    {DlgKind::Edit, kCcViaNo, 0, 244, 192, 25, 14},
    {DlgKind::Static, -1, kStrCcDefViaLabel, 276, 178, 39, 8},
    {DlgKind::Edit, kCcDefVia, 0, 282, 192, 25, 14},
    {DlgKind::PushButton, kCcApplyRow, kStrCcApplyRow, 230, 212, 108, 15},
    {DlgKind::PushButton, kCcAddRow, kStrCcAddRow, 230, 234, 108, 15},
    {DlgKind::PushButton, kCcRowMinus1, kStrCcRowMinus1, 230, 256, 108, 15},
    {DlgKind::PushButton, 2, kStrCcBack, 258, 292, 40, 20},
    {DlgKind::DefPushButton, 1, kStrCcExecute, 304, 292, 40, 20},
    {DlgKind::Icon, -1, 358, 62, 100, 0, 0},
    {DlgKind::Bitmap, -1, 313, 0, 50, 0, 0},
    {DlgKind::Bitmap, -1, 312, 10, 138, 0, 0},
};

// It holds no digit, so FieldNumber returns nothing for it and a field showing it reads back as
// "no defined via".
constexpr const char* kNoDefVia = "　";  // the ideographic space of a row without defined via
// One fixed name per folder: when several files of a folder are converted, each backup replaces
// the one before it.
constexpr const char* kBackupName = "TEMP.$$$";

void Notice(int textId) {
  plat::MessageBox(nullptr, ZevLoadString(textId), kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The native path of a stored one, found as Windows would find it.
std::string Native(const std::string& stored) { return plat::ResolveExisting(plat::NativePath(stored)); }

bool ReadFile(const std::string& stored, std::string* content) { return plat::os::ReadWholeFile(Native(stored), content); }

// The copy through memcpy avoids an unaligned read, since the offsets fall anywhere in the buffer.
// There is no bounds check: the caller makes sure that at + 2 bytes exist.
uint16_t U16(const std::string& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

int16_t S16(const std::string& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }

// The via numbers of a part file's via records, as many as the header counts
// and the file holds whole.
std::vector<uint16_t> ViaNumbers(const std::string& content) {
  std::vector<uint16_t> out;
  if (content.size() < kChildHeaderBytes) return out;
  // The count is read as signed, so a negative one gives no numbers. With count 2 and 80 bytes,
  // the first record ends at 30 + 32 = 62 and is taken; the second would end at 94 and stops the
  // loop.
  const int count = S16(content, 2);
  for (int i = 0; i < count; ++i) {
    const size_t at = kChildHeaderBytes + kChildViaBytes * static_cast<size_t>(i);
    if (at + kChildViaBytes > content.size()) break;
    out.push_back(U16(content, at + 12));
  }
  return out;
}

// Old parts have version 0 or 100; a file that cannot be read in full up to
// its header counts as not old.
bool IsOldPart(const std::string& nativePath) {
  // Only the header is read, as this runs for each listed name when the display mode is not "all".
  // ChildConvertBytes writes version 200, so a converted part is no longer old at the next
  // FillList.
  char head[kChildHeaderBytes];
  const int fd = plat::os::OpenRead(nativePath);
  if (fd < 0) return false;
  const long long got = plat::os::ReadAt(fd, 0, head, sizeof head);
  plat::os::CloseFile(fd);
  if (got != static_cast<long long>(sizeof head)) return false;
  uint16_t version;
  std::memcpy(&version, head, sizeof version);
  return version == 100 || version == 0;
}

// The fixed-width, zero-padded form lets Resort compare dates as plain text. A file whose stamp
// cannot be read gets an empty date, which sorts before the others in ascending order.
std::string LocalDate(const std::string& nativePath) {
  long long size = 0, ns = 0;
  if (!plat::os::FileStamp(nativePath, &size, &ns)) return "";
  const std::time_t t = static_cast<std::time_t>(ns / 1000000000LL);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y/%m/%d", &tm);
  return buf;
}

// An edit field's number as the dialog reads it: leading blanks, a sign and
// digits; nothing when no digit comes.
std::optional<int> FieldNumber(const std::string& text) {
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  char* end = nullptr;
  // Text after the digits is ignored, so "12abc" gives 12. strtol itself saturates on overflow,
  // and the clamp keeps the narrowing to int from wrapping where long is wider.
  const long v = std::strtol(s, &end, 10);
  if (end == s) return std::nullopt;
  return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

std::string Stored(const std::string& folder, const std::string& name) {
  // A plain test of the last byte would not do: a double-byte character may end in 0x5C, and such
  // a folder still needs its separator. An empty folder gives the bare name.
  return plat::SjisEndsWithBackslash(folder) || folder.empty() ? folder + name : folder + "\\" + name;
}

// The backup beside a native path.
std::string BackupBeside(const std::string& nativePath) {
  return (std::filesystem::path(nativePath).parent_path() / kBackupName).string();
}

}  // namespace

const DlgTemplate kChildConvHostTemplate{175, kDlgFontPGothic, 9, 378, 339, 0, kHostControls, 0};
const DlgTemplate kChildConvPage1Template{172,
                                          kDlgFontPGothic,
                                          9,
                                          347,
                                          322,
                                          0,
                                          kPage1Controls,
                                          static_cast<int>(std::size(kPage1Controls))};
const DlgTemplate kChildConvPage2Template{173,
                                          kDlgFontPGothic,
                                          9,
                                          363,
                                          322,
                                          0,
                                          kPage2Controls,
                                          static_cast<int>(std::size(kPage2Controls))};

// ChildTableParse cuts by length, so the title and each row must stay 24 bytes: 8 + 3 + 11 + CR
// LF. The title fits only in CP932, where its kanji take two bytes each. A uint16 number and an
// int16 value never outgrow their columns. A row without defined via is written as 0.
std::string ChildTableText(const std::vector<ChildConvRow>& rows) {
  std::string out = plat::ToSjis("#VIA番号 : 定義VIA番号") + "\r\n";
  for (const ChildConvRow& r : rows) {
    char line[64];
    std::snprintf(line, sizeof line, "%8d : %11d\r\n", r.viaNo, r.defVia ? *r.defVia : 0);
    out += line;
  }
  return out;
}

std::vector<std::pair<uint16_t, int16_t>> ChildTableParse(std::string_view text) {
  std::vector<std::pair<uint16_t, int16_t>> out;
  constexpr size_t kLine = 24;
  // Starting at 24 passes over the title, and the bound drops an incomplete last line. Line ends
  // are not looked for, so a line of another length shifts all that follow.
  for (size_t at = kLine; at + kLine <= text.size(); at += kLine) {
    // The copy ends the line with a null, so strtol cannot run on into the next one. In "       5
    // :          -1" the first call stops at the blank before the colon and gives 5; the second
    // starts behind the colon and gives -1.
    const std::string line(text.substr(at, kLine));
    const size_t colon = line.find(':');
    const long via = std::strtol(line.c_str(), nullptr, 10);
    const long def = colon == std::string::npos ? 0 : std::strtol(line.c_str() + colon + 1, nullptr, 10);
    out.emplace_back(static_cast<uint16_t>(via), static_cast<int16_t>(def));
  }
  return out;
}

// All checks come before the first write, which is what leaves the content untouched on false. A
// count of 3 needs 30 + 3 * 32 = 126 bytes; extra bytes behind the records are allowed and kept.
// Version 200 is accepted, so a converted file can be converted again with another map.
bool ChildConvertBytes(std::string* content, const std::vector<std::pair<int16_t, int16_t>>& map) {
  std::string& b = *content;
  if (b.size() < kChildHeaderBytes) return false;
  const uint16_t version = U16(b, 0);
  const int16_t count = S16(b, 2);
  if ((version != 0 && version != 100 && version != 200) || count < 0) return false;
  if (b.size() < kChildHeaderBytes + kChildViaBytes * static_cast<size_t>(count)) return false;
  const uint16_t v200 = 200;
  std::memcpy(b.data(), &v200, sizeof v200);
  for (int i = 0; i < count; ++i) {
    const size_t at = kChildHeaderBytes + kChildViaBytes * static_cast<size_t>(i);
    // The number is compared as signed, and Execute casts its keys the same way: 40000 is -25536
    // on both sides and still matches. It is only read; the result goes to offset 16 of the
    // record, so the via number itself survives.
    const int16_t via = S16(b, at + 12);
    int16_t def = -1;
    for (const auto& [from, to] : map) {
      if (from == via) {
        def = to;
        break;
      }
    }
    std::memcpy(b.data() + at + 16, &def, sizeof def);
  }
  return true;
}

// The defaults of filter_, show_ and sort_ are already set when the body runs, so the first
// FillList can rely on them.
ChildConvModel::ChildConvModel(std::string folder, int viaRows, int defViaRows)
    : folder_(std::move(folder)), viaRows_(viaRows), defViaRows_(defViaRows) {
  FillList();
}

std::string ChildConvModel::PartLine(const ChildPartEntry& e) {
  return plat::FromSjis(e.name) + "\t" + e.date + "\t" + plat::FromSjis(e.path);
}

// chosen_ must stay as long as parts_, since Next indexes it without a check. A shorter vector is
// padded with false and a longer one cut.
void ChildConvModel::SetChosen(std::vector<bool> chosen) {
  chosen.resize(parts_.size(), false);
  chosen_ = std::move(chosen);
}

void ChildConvModel::Choose(int i, bool on) {
  if (i >= 0 && i < static_cast<int>(chosen_.size())) chosen_[i] = on;
}

void ChildConvModel::SetFolder(const std::string& folder) {
  folder_ = folder;
  FillList();
}

void ChildConvModel::SetShow(int mode) {
  show_ = mode;
  FillList();
}

// Rebuilds the list from the directory with the non-throwing calls: a folder that cannot be opened
// gives an empty list, and an error on the way ends it early. Resort at the end applies the
// current sort and clears the choice, so each refill loses it.
void ChildConvModel::FillList() {
  namespace fs = std::filesystem;
  parts_.clear();
  std::error_code ec;
  // An empty folder means the current directory, while Stored then gives the bare file names.
  const fs::path dir(Native(folder_.empty() ? std::string(".") : folder_));
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    if (it->is_directory(sec)) continue;
    std::string name;
    // Paths are kept in CP932, so a name that cannot be written in it could not be opened again
    // later and is left out.
    if (!plat::TryToSjis(it->path().filename().string(), &name)) continue;
    if (!GbInNameMatches(name, filter_)) continue;
    const std::string native = it->path().string();
    // This test may open the file, so it comes after the cheap name filter. For kShowEdited the
    // right side is false, so an old part is passed over and an unreadable file stays in the list.
    if (show_ != kShowAll && IsOldPart(native) != (show_ == kShowOld)) continue;
    // The name ends at the first dot, so "A.B.chi" shows as "A"; without a dot, find gives npos
    // and the whole name is kept.
    parts_.push_back({name.substr(0, name.find('.')), LocalDate(native), Stored(folder_, name)});
  }
  // The directory's order is no order: start from the paths' order.
  std::sort(parts_.begin(), parts_.end(), [](const ChildPartEntry& a, const ChildPartEntry& b) { return a.path < b.path; });
  Resort();
}

// Puts parts_ in the order of sort_ by comparing each entry with those behind it and swapping at
// once. This is not a stable sort, and the order of parts with equal dates depends on the order
// before; a library sort could list them differently.
void ChildConvModel::Resort() {
  // The list box's exchange sort over its texts; refilling it drops the choice.
  auto after = [this](const ChildPartEntry& a, const ChildPartEntry& b) {
    const std::string ta = a.name + "\t" + a.date + "\t" + a.path, tb = b.name + "\t" + b.date + "\t" + b.path;
    switch (sort_) {
      case kSortNameUp: return plat::SjisCompareNoCase(ta.c_str(), tb.c_str()) > 0;
      case kSortNameDown: return plat::SjisCompareNoCase(ta.c_str(), tb.c_str()) < 0;
      case kSortDateUp: return a.date.substr(0, 10) > b.date.substr(0, 10);
      default: return a.date.substr(0, 10) < b.date.substr(0, 10);
    }
  };
  for (size_t i = 0; i + 1 < parts_.size(); ++i)
    for (size_t j = i + 1; j < parts_.size(); ++j)
      if (after(parts_[i], parts_[j])) std::swap(parts_[i], parts_[j]);
  // The choice is held by position, and the swaps have moved the entries, so old marks would point
  // at other parts.
  chosen_.assign(parts_.size(), false);
}

void ChildConvModel::SortByName() {
  // A second press turns the direction round; coming from a date order, the first press starts
  // ascending.
  sort_ = sort_ == kSortNameUp ? kSortNameDown : kSortNameUp;
  Resort();
}

void ChildConvModel::SortByDate() {
  sort_ = sort_ == kSortDateUp ? kSortDateDown : kSortDateUp;
  Resort();
}

// The buffer carries the current folder into the picker and the new one out. On cancel the folder,
// the environment table and the list stay as they were.
bool ChildConvModel::Browse() {
  char buf[kEnvFolderBytes] = {};
  std::snprintf(buf, 256, "%s", folder_.c_str());  // at most 255 characters of the folder text
  if (!DLG_SelFolder(buf, sizeof buf)) return false;
  ENV_SetPLBpathname(ENV_Of(DDM_SessionContext()), buf);
  SetFolder(buf);
  return true;
}

// Only the filter text changes here; the list follows at the next FillList. The extra byte in the
// buffer is for the terminator.
bool ChildConvModel::AskFilter(plat::Hwnd owner) {
  char buf[8 + 1] = {};
  if (QuilletString(owner, buf, 8, 0, 1) != 1) return false;
  filter_ = buf;
  return true;
}

// Paths come in the list's current order, which is also the order in which Execute converts.
std::vector<std::string> ChildConvModel::ChosenPaths() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < parts_.size(); ++i)
    if (i < chosen_.size() && chosen_[i]) out.push_back(parts_[i].path);
  return out;
}

// Counts via records, not files: a part with three records of the number adds 3. The first
// unreadable file ends the count, since a partial sum would look like a real one.
int ChildConvModel::UseCount(uint16_t viaNo) const {
  int count = 0;
  for (const std::string& path : ChosenPaths()) {
    std::string content;
    if (!ReadFile(path, &content)) {
      ZevMessage(kMsgOpenRead, plat::DisplayPath(path));
      return -1;
    }
    for (uint16_t v : ViaNumbers(content))
      if (v == viaNo) ++count;
  }
  return count;
}

int ChildConvModel::RowOf(uint16_t viaNo) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].viaNo == viaNo) return static_cast<int>(i);
  return -1;
}

// The binary search needs rows_ sorted by number, and this insert keeps it so. Duplicates are not
// checked, so callers ask RowOf first. Rows behind the new one move, so callers must set the
// selection again afterwards.
void ChildConvModel::InsertRow(ChildConvRow row) {
  auto at = std::lower_bound(rows_.begin(), rows_.end(), row.viaNo,
                             [](const ChildConvRow& r, uint16_t v) { return r.viaNo < v; });
  rows_.insert(at, row);
}

bool ChildConvModel::Next() {
  const std::vector<std::string> paths = ChosenPaths();
  if (paths.empty()) {
    Notice(kStrCcNoneChosen);
    return false;
  }
  // Going backwards, an erase moves only rows already visited.
  for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i)
    if (UseCount(rows_[i].viaNo) == 0) rows_.erase(rows_.begin() + i);
  std::vector<uint16_t> numbers;
  for (const std::string& path : paths) {
    std::string content;
    if (!ReadFile(path, &content) || content.size() < kChildHeaderBytes) continue;
    for (uint16_t v : ViaNumbers(content)) {
      if (std::find(numbers.begin(), numbers.end(), v) != numbers.end()) continue;
      // Numbers already known were passed over above, so only a 256th distinct one brings the
      // notice. It ends the reading of this file, and the numbers collected so far still get their
      // rows.
      if (static_cast<int>(numbers.size()) >= kChildConvMaxViaNumbers) {
        Notice(kStrCcTooManyVias);
        break;
      }
      numbers.push_back(v);
    }
  }
  for (uint16_t v : numbers) {
    const int count = UseCount(v);
    const int r = RowOf(v);
    // An existing row gets only a new count and keeps its defined via, so going back to page one
    // and changing the choice does not lose what was entered.
    if (r >= 0) rows_[r].count = count;
    else InsertRow({v, std::nullopt, count});
  }
  // Rows were dropped and inserted, so the old position may now mean another number.
  SelectRow(-1);
  names_.clear();
  for (size_t i = 0; i < parts_.size(); ++i)
    if (chosen_[i]) names_.push_back(parts_[i].name);
  // The names have an order of their own, so a position in names_ says nothing about parts_.
  std::sort(names_.begin(), names_.end(),
            [](const std::string& a, const std::string& b) { return plat::SjisCompareNoCase(a.c_str(), b.c_str()) < 0; });
  return true;
}

// The line is built in CP932 and turned into UTF-8 last, because %8s counts bytes: the ideographic
// space has two in CP932 but three in UTF-8. Via 5, defined via 12 and count 3 give "      5
// A12        3".
std::string ChildConvModel::RowText(const ChildConvRow& row) {
  char def[32];
  if (row.defVia) std::snprintf(def, sizeof def, "%8s", ("A" + std::to_string(*row.defVia)).c_str());
  else std::snprintf(def, sizeof def, "%8s", plat::ToSjis(kNoDefVia).c_str());  // two bytes wide
  char line[64];
  std::snprintf(line, sizeof line, "%7d%s%9d", row.viaNo, def, row.count);
  return plat::FromSjis(line);
}

// Fills both edit fields from the selected row, overwriting what was typed; with no row selected
// both become empty, which AddRow takes as nothing to add.
void ChildConvModel::ShowRow() {
  if (selected_ < 0) {
    viaText_.clear();
    defViaText_.clear();
    return;
  }
  const ChildConvRow& r = rows_[selected_];
  viaText_ = std::to_string(r.viaNo);
  defViaText_ = r.defVia ? std::to_string(*r.defVia) : kNoDefVia;
}

void ChildConvModel::SelectRow(int i) {
  // An index out of range becomes -1, so selected_ is either -1 or a valid row at this point.
  selected_ = i >= 0 && i < static_cast<int>(rows_.size()) ? i : -1;
  ShowRow();
}

void ChildConvModel::RowUp() {
  if (selected_ > 0) SelectRow(selected_ - 1);
}

void ChildConvModel::RowDown() {
  // With nothing selected, selected_ + 1 is 0 and the first row is taken, whereas RowUp does
  // nothing then.
  if (selected_ + 1 < static_cast<int>(rows_.size())) SelectRow(selected_ + 1);
}

// The entry changes only the field's text; a row changes first through ApplyRow or AddRow.
bool ChildConvModel::AskViaNo(plat::Hwnd owner) {
  int32_t v = 0;
  if (QuilletInteger(owner, &v, 1, viaRows_, 1, 0) != 1) return false;
  viaText_ = std::to_string(v);
  return true;
}

bool ChildConvModel::AskDefVia(plat::Hwnd owner) {
  int32_t v = 0;
  if (QuilletInteger(owner, &v, -1, defViaRows_, 1, 0) != 1) return false;
  // The allowed range runs from -1 upwards and so includes 0, which has to be refused apart: in
  // the table file 0 means "none".
  if (v == 0) {
    Notice(kStrCcNoZero);
    return false;
  }
  defViaText_ = std::to_string(v);
  return true;
}

std::optional<int16_t> ChildConvModel::DefViaFromText() const {
  const std::optional<int> v = FieldNumber(defViaText_);
  // A typed 0 counts as none, as it does in the table file.
  if (!v || *v == 0) return std::nullopt;
  return static_cast<int16_t>(*v);
}

void ChildConvModel::ApplyRow() {
  if (selected_ < 0) return;
  const std::optional<int> via = FieldNumber(viaText_);
  // The via field must still name the selected row, because only the defined via is applied here.
  // With row 5 selected and 6 typed, the notice comes and the row stays as it is; a new number
  // goes through AddRow.
  if (!via || *via != rows_[selected_].viaNo) {
    Notice(kStrCcWrongVia);
    return;
  }
  rows_[selected_].defVia = DefViaFromText();
  // Shows the value as stored: "12abc" becomes "12", and "0" becomes the ideographic space.
  ShowRow();
}

void ChildConvModel::AddRow() {
  // The ideographic space is not empty, so a row can be added without a defined via; CanExecute
  // then holds the conversion back until it has one.
  if (viaText_.empty() || defViaText_.empty()) return;
  const std::optional<int> via = FieldNumber(viaText_);
  // The range is checked before the cast, or 65541 would wrap and be taken for via 5.
  if (!via || *via < 0 || *via > 0xFFFF) return;
  const auto v = static_cast<uint16_t>(*via);
  if (RowOf(v) >= 0) {
    Notice(kStrCcViaTaken);
    return;
  }
  const std::optional<int16_t> def = DefViaFromText();
  InsertRow({v, def, UseCount(v)});
  SelectRow(RowOf(v));
}

// Goes through ApplyRow, so its check of the via field holds here too; if that fails, "-1" stays
// in the field but the row is unchanged.
void ChildConvModel::RowToMinus1() {
  if (selected_ < 0) return;
  defViaText_ = "-1";
  ApplyRow();
}

bool ChildConvModel::ChooseTable() {
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Open;
  call.filters = {{ZevLoadString(kStrCcTableFilter), "*.c2c"}, {ZevLoadString(kStrCcAllFilter), "*.*"}};
  // The dialog starts in the table's folder with its name (a trail byte 0x5C
  // is no separator).
  size_t cut = std::string::npos;
  for (size_t i = 0; i < tablePath_.size(); ++i) {
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(tablePath_[i]))) ++i;
    else if (tablePath_[i] == '\\') cut = i;
  }
  // The folder keeps its backslash: "C:\T\A.c2c" gives "C:\T\" and "A.c2c". Without a separator
  // the whole text is the name.
  call.folder = cut == std::string::npos ? std::string() : tablePath_.substr(0, cut + 1);
  call.name = cut == std::string::npos ? tablePath_ : tablePath_.substr(cut + 1);
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty()) return false;
  tablePath_ = chosen;
  return true;
}

bool ChildConvModel::LoadTable() {
  std::string content;
  if (tablePath_.empty() || !ReadFile(tablePath_, &content)) {
    ZevMessage(kMsgOpenRead, plat::DisplayPath(tablePath_));
    return false;
  }
  // The old rows go only after the file has been read, so a failed load keeps them.
  rows_.clear();
  for (const auto& [via, def] : ChildTableParse(content)) {
    if (RowOf(via) >= 0) continue;  // a number keeps its first row
    // Counts refer to the parts chosen now. A table number they do not use stays with count 0
    // until the next call of Next drops it. A number they use that the table lacks gets no row
    // here, and the conversion would write -1 for it.
    InsertRow({via, def == 0 ? std::nullopt : std::optional<int16_t>(def), UseCount(via)});
  }
  SelectRow(-1);
  return true;
}

bool ChildConvModel::SaveTable() {
  if (tablePath_.empty()) {
    ZevMessage(kMsgOpenWrite, "");
    return false;
  }
  const std::string native = Native(tablePath_);
  std::error_code ec;
  // If the existence test itself fails, it gives false and no question is asked; the write then
  // decides. Any answer but yes leaves the file alone.
  if (std::filesystem::exists(native, ec) && ZevMessage(kMsgOverwrite, plat::DisplayPath(tablePath_)) != plat::IDYES)
    return false;
  if (!plat::os::ReplaceFileContent(native, ChildTableText(rows_))) {
    ZevMessage(kMsgOpenWrite, plat::DisplayPath(tablePath_));
    return false;
  }
  return true;
}

// Execute does not call this check and would write -1 for an unset row, so the caller has to ask
// here first.
bool ChildConvModel::CanExecute() const {
  for (const ChildConvRow& r : rows_) {
    if (!r.defVia) {
      Notice(kStrCcUnsetDefVia);
      return false;
    }
  }
  return true;
}

bool ChildConvModel::ConvertFile(const std::string& path, const std::vector<std::pair<int16_t, int16_t>>& map) {
  namespace fs = std::filesystem;
  const std::string native = Native(path);
  std::string content;
  if (!plat::os::ReadWholeFile(native, &content)) {
    ZevMessage(kMsgOpenRead, plat::DisplayPath(path));
    return false;
  }
  // The conversion works on a copy because the backup below needs the bytes as they were read.
  std::string converted = content;
  if (!ChildConvertBytes(&converted, map)) {
    ZevMessage(kMsgBadFormat, plat::DisplayPath(path));
    return false;
  }
  // The backup is written only after the format check, so a refused file does not replace an
  // earlier backup. If it fails, the part file has not been touched yet.
  if (!plat::os::ReplaceFileContent(BackupBeside(native), content)) {
    Notice(kStrCcBackupFailed);
    return false;
  }
  std::error_code ec;
  // Must be read before the replacement, as afterwards the path leads to the new file with its own
  // permissions.
  const fs::perms perms = fs::status(native, ec).permissions();
  // A rename needs write permission on the folder, not on the file, so a read-only part would be
  // replaced without this explicit test.
  if (ec || (perms & fs::perms::owner_write) == fs::perms::none ||
      !plat::os::ReplaceFileContent(native, converted)) {
    Notice(kStrCcRewriteFailed);
    return false;
  }
  // Keep the file's own permissions rather than the temporary file's.
  fs::permissions(native, perms, ec);
  return true;
}

int ChildConvModel::Execute() {
  std::vector<std::pair<int16_t, int16_t>> map;
  // The cast gives the signed form that ChildConvertBytes compares with. rows_ has one row per
  // number, so each key occurs once.
  for (const ChildConvRow& r : rows_) map.emplace_back(static_cast<int16_t>(r.viaNo), r.defVia ? *r.defVia : -1);
  int converted = 0;
  for (const std::string& path : ChosenPaths())
    if (ConvertFile(path, map)) ++converted;
  return converted;
}

}  // namespace zev
