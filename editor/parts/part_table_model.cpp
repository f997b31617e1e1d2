// The part table dialogs' working state: the table the dialog owns (read on
// start, freed with the model), the list of its live rows, the selection and
// the preview row, and every command of both forms.
//
// NOTES ON THE DESIGN
// (1) Deleted rows stay in the table with flag 1 and are never written; the
//     list holds only live rows, in table order.
// (2) OK of the editor form keeps the dialog open when the file cannot be
//     made, so the edits are not lost.
#include "editor/parts/part_table_model.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "keyin/quillet.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "PartTableDlg";

// Splits a stored path after its last separator (a trail byte is none).
void SplitPath(const std::string& path, std::string* folder, std::string* file) {
  // Scanned from the front because the second byte of a CP932 character can equal a backslash,
  // which a search from the end would take for a separator. "c:\lib\a.plb" gives "c:\lib\" and
  // "a.plb"; a path without a separator is all file name.
  size_t cut = 0;
  for (size_t i = 0; i < path.size();) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (plat::SjisIsLeadByte(c) && i + 1 < path.size()) {
      i += 2;
      continue;
    }
    if (c == '\\') cut = i + 1;
    ++i;
  }
  *folder = path.substr(0, cut);
  *file = path.substr(cut);
}

// The folder with a separator at its end (CP932-aware).
std::string WithSeparator(const std::string& folder) {
  if (folder.empty()) return folder;
  std::string f, rest;
  // The added letter makes the split show whether the folder ends in a true separator. "c:\lib"
  // splits after "c:\", which is shorter than the folder, so a separator is added; "c:\lib\" comes
  // back whole and is kept.
  SplitPath(folder + "x", &f, &rest);
  return f.size() == folder.size() ? folder : folder + "\\";
}

plat::FileDialogCall PlbCall(plat::FileDialogKind kind, plat::Hwnd owner, const char* folder) {
  plat::FileDialogCall call;
  call.kind = kind;
  call.owner = owner;
  call.title = "ＰＬＢﾌｧｲﾙを開く";
  call.filters = {{"ＰＬＢファイル(*.plb)", "*.plb"}, {"全てのファイル(*.*)", "*.*"}};
  call.defaultExt = "plb";
  call.folder = folder ? folder : "";
  return call;
}

bool RunPlbDialog(const plat::FileDialogCall& call, std::string* outFolder, std::string* outFile) {
  const std::string path = plat::RunFileDialog(call);
  // On cancel the two results are left untouched.
  if (path.empty()) return false;
  SplitPath(path, outFolder, outFile);
  return true;
}

// The current part table: the design's pair, or the process-wide one.
EnvPathFile* Plb() { return ENV_GetPLBpathfile(ENV_Of(DDM_SessionContext())); }

void SetPlb(const std::string& folder, const std::string& file) {
  EnvPathFile pair{};
  // The pair starts zeroed and one byte is held back, so a name that is too long is cut but still
  // ends in a zero.
  std::strncpy(pair.folder, folder.c_str(), sizeof pair.folder - 1);
  std::strncpy(pair.file, file.c_str(), sizeof pair.file - 1);
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env) *Plb() = pair;
  ENV_SetPLBpathfile(env, &pair);
}

bool FolderExists(const std::string& stored) {
  std::error_code ec;
  // The error code form reports a path that cannot be examined as no folder instead of throwing.
  return !stored.empty() && std::filesystem::is_directory(plat::ResolveExisting(plat::NativePath(stored)), ec);
}

// A part library folder that is not there (the defaults of a new design, a
// design made on another machine) gives way to the library shipped in the
// program folder, so the table is looked for, named and chosen in a folder
// that exists.
void UseShippedLibraryIfMissing() {
  EnvPathFile* pair = Plb();
  const std::string folder(pair->folder, strnlen(pair->folder, sizeof pair->folder));
  const std::string shipped = plat::ProgramFolderWindows() + "parts\\";
  // The pair changes only when its own folder is missing and the shipped one is there; otherwise
  // it stays, even if neither exists.
  if (FolderExists(folder) || !FolderExists(shipped)) return;
  // Copied out before SetPlb writes over the pair it comes from.
  const std::string file(pair->file, strnlen(pair->file, sizeof pair->file));
  SetPlb(shipped, file.empty() ? "*.plb" : file);
}

std::string Format(const char* utf8Format, const std::string& sjisArg) {
  std::string text = utf8Format;
  // The format must hold a "%s": without one the replace would throw. The argument is CP932 and is
  // converted to match the UTF-8 format.
  text.replace(text.find("%s"), 2, plat::FromSjis(sjisArg));
  return text;
}

}  // namespace

bool PlbOpenFileDialog(plat::Hwnd owner, const char* folder, std::string* outFolder, std::string* outFile) {
  return RunPlbDialog(PlbCall(plat::FileDialogKind::Open, owner, folder), outFolder, outFile);
}

bool PlbSaveFileDialog(plat::Hwnd owner, const char* folder, std::string* outFolder, std::string* outFile) {
  return RunPlbDialog(PlbCall(plat::FileDialogKind::Save, owner, folder), outFolder, outFile);
}

std::string PlbFieldCheck(int field, const char* text) {
  const char* what = field == kPlbRowPart ? "部品名に" : field == kPlbRowSymbol ? "シンボル名に" : "コメントに";
  for (const char* p = text; p && *p; ++p) {
    // Two-byte characters are skipped whole, since their second byte can equal a bracket: "ー" is
    // 0x81 0x5B, and 0x5B alone is '['.
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '/' || *p == '[' || *p == ']')
      return std::string(what) + (*p == '/' ? "'/'は" : "'[]'は") + "使用できません。再入力して下さい。";
  }
  return "";
}

int PlbRowEditField(plat::Hwnd owner, PlbRow* row, int field) {
  if (!row) return 0;
  // Any field value other than part or symbol means the comment, here and in the limits below.
  char* target = field == kPlbRowPart ? row->partName : field == kPlbRowSymbol ? row->symbolName : row->comment;
  const int max = field == kPlbRowComment ? kPlbCommentMax : kPlbNameMax;
  const int check = field == kPlbRowComment ? 2 : 1;
  std::string start(target, strnlen(target, size_t(max)));
  char buf[kPlbNameBytes + 2] = "";
  std::memcpy(buf, start.data(), start.size());
  // A refused text stays in the buffer, so the user corrects it instead of typing it again. The
  // loop ends with an accepted text or a cancelled entry, and the latter leaves the row unchanged.
  for (;;) {
    if (QuilletString(owner, buf, max, 1, check) != 1) return 0;
    const std::string refusal = PlbFieldCheck(field, buf);
    if (refusal.empty()) break;
    plat::MessageBox(owner, refusal, "部品表", plat::MB_OK | plat::MB_ICONERROR);
  }
  // The whole field is cleared so that no tail of a longer old text remains; each field must
  // therefore have two bytes beyond its maximum.
  std::memset(target, 0, size_t(max) + 2);
  std::memcpy(target, buf, strnlen(buf, size_t(max)));
  return 1;
}

PartTableModel::PartTableModel(PartTableMode mode, PlbRow* rowBuffer, int (*rowDialog)(plat::Hwnd, PlbRow*))
    : mode_(mode), rowBuffer_(rowBuffer), rowDialog_(rowDialog) {}

PartTableModel::~PartTableModel() {
  if (table_) MemFree(owner_, table_, kCaption);
}

// Built from the current pair at each call, so reading, writing and the caption follow SetPlb at
// once.
std::string PartTableModel::TablePath() { return WithSeparator(Plb()->folder) + Plb()->file; }

// Stands in when no file was read, so that Add has a block to grow. It is not marked as loaded.
PlbTable* PartTableModel::Empty() {
  auto* t = static_cast<PlbTable*>(MemAlloc(owner_, PlbTableBytes(0), kCaption));
  if (t) t->rowBuffer = rowBuffer_;
  return t;
}

bool PartTableModel::Start() {
  UseShippedLibraryIfMissing();
  // A folder that begins with a backslash, such as a network path, is not read: the form starts
  // with an empty table and Start returns false, which makes the dialog ask for a file.
  if (Plb()->folder[0] != '\\') table_ = PlbFileRead(owner_, TablePath().c_str());
  const bool read = table_ != nullptr;
  if (table_) {
    table_->loaded = 1;
    table_->rowBuffer = rowBuffer_;
  } else {
    table_ = Empty();
  }
  Refill();
  Select(items_.empty() ? -1 : 0);
  return read;
}

// items_ maps list positions to table rows: with rows 0 to 2 and row 1 deleted it holds 0 and 2,
// so item 1 is row 2. Run it after each change of order, count or flag, and before Select, which
// checks against the new list.
void PartTableModel::Refill() {
  items_.clear();
  for (int32_t i = 0; table_ && i < table_->count; ++i)
    if (table_->rows[i].flag == 0) items_.push_back(i);
}

void PartTableModel::Select(int32_t item) {
  // A position outside the list becomes -1, which also sets the preview row to 0, meaning no
  // preview.
  selected_ = item >= 0 && item < ItemCount() ? item : -1;
  previewRow_ = selected_ + 1;
}

std::string PartTableModel::Caption() const {
  return std::string(mode_ == PartTableMode::Edit ? "部品表 - " : "部品選択 - ") + plat::DisplayPath(TablePath());
}

PartTableEnd PartTableModel::Command(int id, bool doubleClick) {
  switch (id) {
    case kPtSortPart:
    case kPtSortSymbol:
    case kPtSortComment:
      // Sorting changes which row stands at which index, so the item list is rebuilt and the
      // selection returns to the first item.
      PlbTableSort(owner_, table_, id == kPtSortPart ? 0 : id == kPtSortSymbol ? 1 : 2);
      Refill();
      Select(items_.empty() ? -1 : 0);
      return PartTableEnd::Stay;
    case kPtList:
      if (!doubleClick) return PartTableEnd::Stay;
      // A double click picks the row in the pick form and edits it in the editor form.
      if (mode_ == PartTableMode::Pick) return Ok();
      Change();
      return PartTableEnd::Stay;
    case kPtSearch:
      Search();
      return PartTableEnd::Stay;
    case kPtChoose:
      return Choose();
    case kPtOk:
      return Ok();
    case kPtCancel:
      return PartTableEnd::Cancel;
    default:
      break;
  }
  // The commands above serve both forms; those below alter or save the table and are ignored in
  // the pick form.
  if (mode_ != PartTableMode::Edit) return PartTableEnd::Stay;
  switch (id) {
    case kPtAdd:
      Add();
      break;
    case kPtDelete:
      Delete();
      break;
    case kPtChange:
      Change();
      break;
    case kPtSaveAs:
      if (!items_.empty()) {
        std::string folder, file;
        if (PlbSaveFileDialog(owner_, Plb()->folder, &folder, &file)) {
          // The new file becomes the current table before the write, so the caption and a later OK
          // use it too.
          SetPlb(folder, file);
          PlbFileWrite(owner_, TablePath().c_str(), table_);
        }
      }
      break;
    default:
      break;
  }
  return PartTableEnd::Stay;
}

void PartTableModel::Add() {
  PlbRow row{};
  if (!rowDialog_ || rowDialog_(owner_, &row) != 1) return;
  // Deleted rows still take up space, so the size comes from the table's count and not from the
  // list's. The block may move; table_ is replaced only when the call succeeds.
  auto* grown = static_cast<PlbTable*>(MemReAlloc(owner_, table_, PlbTableBytes(table_->count + 1), kCaption));
  if (!grown) return;
  table_ = grown;
  row.flag = 0;
  table_->rows[table_->count++] = row;
  Refill();
  // The new row is live and last in the table, so it is also the last item.
  Select(ItemCount() - 1);
}

void PartTableModel::Change() {
  if (selected_ < 0) return;
  // The row dialog works on a copy, so cancelling it leaves the table's row as it was.
  PlbRow copy = Item(selected_);
  if (!rowDialog_ || rowDialog_(owner_, &copy) != 1) return;
  table_->rows[items_[size_t(selected_)]] = copy;
  Select(selected_);
}

void PartTableModel::Delete() {
  if (selected_ < 0) return;
  const int32_t at = selected_;
  table_->rows[items_[size_t(at)]].flag = 1;
  Refill();
  // The next row has moved up to the deleted one's position and is selected. After deleting the
  // last of three items, position 2 is past the end and 1 is taken; after the only item it becomes
  // -1.
  Select(at < ItemCount() ? at : at - 1);
}

void PartTableModel::Search() {
  const int max = mode_ == PartTableMode::Edit ? 14 : 16;
  char buf[32] = "";
  if (QuilletString(owner_, buf, max, 0, 1) != 1) return;
  std::vector<const PlbRow*> rows;
  // The rows go in list order, so the index found is an item position that Select can take;
  // deleted rows are not searched.
  for (int32_t i : items_) rows.push_back(&table_->rows[i]);
  const int32_t found = PlbTableSearch(rows, selected_, buf);
  if (found < 0) {
    plat::MessageBox(owner_, "見つかりません．", "文字サーチ", plat::MB_OK | plat::MB_ICONINFORMATION);
    return;
  }
  Select(found);
}

PartTableEnd PartTableModel::Choose() {
  // Changed in the current pair itself, so the new folder remains even if the dialog is then
  // cancelled.
  if (Plb()->folder[0] == '\\') std::strcpy(Plb()->folder, "c:\\tolva");
  std::string folder, file;
  // Cancelling keeps the form open only when it has a loaded table to show; otherwise the form
  // closes too.
  if (!PlbOpenFileDialog(owner_, Plb()->folder, &folder, &file))
    return Loaded() ? PartTableEnd::Stay : PartTableEnd::Cancel;
  SetPlb(folder, file);
  // The old table is freed before the new one is read, so unsaved edits end here and a failed read
  // cannot return to it. An empty table then takes its place, since table_ must not keep the freed
  // pointer.
  MemFree(owner_, table_, kCaption);
  table_ = PlbFileRead(owner_, TablePath().c_str());
  if (!table_) {
    table_ = Empty();
    Refill();
    Select(-1);
    plat::MessageBox(owner_, Format("'%s'が開けません．", TablePath()), "部品表を開く",
                     plat::MB_OK | plat::MB_ICONERROR);
    return PartTableEnd::Cancel;
  }
  table_->loaded = 1;
  table_->rowBuffer = rowBuffer_;
  Refill();
  Select(items_.empty() ? -1 : 0);
  return PartTableEnd::Stay;
}

PartTableEnd PartTableModel::Ok() {
  if (mode_ == PartTableMode::Edit) {
    // The path is the current pair's, so after a save under another name OK writes to that file.
    if (!PlbFileWrite(owner_, TablePath().c_str(), table_)) {
      plat::MessageBox(owner_, Format("'%s'が開けません．", TablePath()), "部品表", plat::MB_OK | plat::MB_ICONERROR);
      return PartTableEnd::Stay;
    }
    return PartTableEnd::Ok;
  }
  if (selected_ < 0) return PartTableEnd::Cancel;
  const PlbRow& row = Item(selected_);
  const std::string folder = WithSeparator(Plb()->folder);
  const std::string name(row.symbolName, strnlen(row.symbolName, sizeof row.symbolName));
  // A row can be picked only if its part file exists in the table's folder: folder "c:\lib" and
  // symbol "R10" ask for "c:\lib\R10.CHI". If it is missing the form stays open for another
  // choice.
  const std::string path = folder + name + ".CHI";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plat::ResolveExisting(plat::NativePath(path)), ec)) {
    plat::MessageBox(owner_,
                     "指定された部品ファイルが見付かりません.\n" + plat::FromSjis(folder) + plat::FromSjis(name) + ".CHI",
                     "部品表", plat::MB_OK | plat::MB_ICONERROR);
    return PartTableEnd::Stay;
  }
  // Copied only after the check, so a refused or cancelled pick leaves the caller's row alone.
  if (rowBuffer_) *rowBuffer_ = row;
  return PartTableEnd::Ok;
}
