// The folder picker's moves over the chosen path.
//
// The path always ends with a backslash. A level is shown by stepping one
// folder up from the path: the path becomes that parent, and the list shows
// the parent's siblings with the parent selected (or the drives, when the
// parent is a drive root). The start appends a dummy component, so the
// caller's own folder is the one chosen among its siblings. A level that
// cannot be listed leaves the path and the list as they were, so the path
// shown is always the path the caller would get.
#include "dialogs/tools/sel_folder_model.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "dialogs/zevdlg_strings.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

constexpr DlgControl kSelFolderControls[] = {
    {DlgKind::Static, kSelFolderPathId, 0, 5, 5, 150, 12},
    {DlgKind::PushButton, kSelFolderUpId, kStrSelFolderUp, 160, 4, 20, 14},
    {DlgKind::ListBox, kSelFolderListId, 0, 5, 20, 175, 84},
    {DlgKind::DefPushButton, 1, kStrSelFolderOk, 66, 111, 50, 14},
    {DlgKind::PushButton, 2, kStrDoingCancel, 123, 111, 50, 14},
};

const char* const kDrives[] = {"C:\\", "Z:\\"};

// The position of the last backslash in s[0, end) that is not the trail
// byte of a double-byte character; npos when there is none.
size_t LastBackslash(const std::string& s, size_t end) {
  size_t found = std::string::npos;
  for (size_t i = 0; i < end && i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (plat::SjisIsLeadByte(c) && i + 1 < end) {
      ++i;
      continue;
    }
    if (c == '\\') found = i;
  }
  return found;
}

// The length of s without its last character (a double-byte one whole).
size_t WithoutLast(const std::string& s) {
  size_t last = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    last = i;
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
  }
  return s.empty() ? 0 : last;
}

// The list box's order: without regard to case, then by bytes.
bool ListOrder(const std::string& a, const std::string& b) {
  const int c = plat::SjisCompareNoCase(a.c_str(), b.c_str());
  return c != 0 ? c < 0 : a < b;
}

}  // namespace

const DlgTemplate kSelFolderTemplate{174,
                                     kDlgFontPGothic,
                                     9,
                                     187,
                                     129,
                                     kStrSelFolderCaption,
                                     kSelFolderControls,
                                     static_cast<int>(std::size(kSelFolderControls))};

bool ListSubfolders(const std::string& folder, std::vector<std::string>* names) {
  namespace fs = std::filesystem;
  names->clear();
  std::error_code ec;
  fs::directory_iterator it(plat::ResolveExisting(plat::NativePath(folder)), ec);
  if (ec) return false;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return false;
    std::error_code kindError;
    if (!it->is_directory(kindError)) continue;
    std::string name;
    if (plat::TryToSjis(it->path().filename().string(), &name)) names->push_back(std::move(name));
  }
  return true;
}

bool FolderExists(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(plat::ResolveExisting(plat::NativePath(folder)), ec);
}

SelFolderModel::SelFolderModel(const std::string& initial, FolderLister lister) : lister_(std::move(lister)) {
  std::string start = initial;
  if (!start.empty() && !plat::SjisEndsWithBackslash(start)) start += '\\';
  if (!FolderExists(start)) start = "c:\\";
  path_ = start + "DUMMY\\";
  if (!ShowLevel()) path_ = start;
}

bool SelFolderModel::ShowLevel() {
  const size_t slash = LastBackslash(path_, WithoutLast(path_));
  if (slash == std::string::npos) return false;  // a drive root
  const std::string parent = path_.substr(0, slash + 1);
  const size_t above = LastBackslash(parent, WithoutLast(parent));
  if (above == std::string::npos) {
    path_ = parent;
    SetEntries({std::begin(kDrives), std::end(kDrives)});
    selected_ = -1;
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].size() >= parent.size() &&
          plat::SjisCompareNoCaseN(entries_[i].c_str(), parent.c_str(), parent.size()) == 0) {
        selected_ = static_cast<int>(i);
        break;
      }
    return true;
  }
  const std::string name = parent.substr(above + 1, WithoutLast(parent) - above - 1);
  std::vector<std::string> siblings;
  if (!lister_(parent.substr(0, above + 1), &siblings) || siblings.empty()) return false;
  path_ = parent;
  SetEntries(std::move(siblings));
  auto exact = std::find(entries_.begin(), entries_.end(), name);
  if (exact == entries_.end())
    exact = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::string& e) { return plat::SjisCompareNoCase(e.c_str(), name.c_str()) == 0; });
  selected_ = exact == entries_.end() ? -1 : static_cast<int>(exact - entries_.begin());
  return true;
}

void SelFolderModel::SetEntries(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), ListOrder);
  entries_ = std::move(names);
}

void SelFolderModel::Select(int i) {
  if (i < 0 || i >= static_cast<int>(entries_.size())) return;
  selected_ = i;
  const std::string& entry = entries_[static_cast<size_t>(i)];
  const size_t slash = LastBackslash(path_, WithoutLast(path_));
  path_ = slash == std::string::npos ? entry : path_.substr(0, slash + 1) + entry + "\\";
}

void SelFolderModel::Open(int i) {
  if (i < 0 || i >= static_cast<int>(entries_.size())) return;
  Select(i);
  std::vector<std::string> children;
  if (!lister_(path_, &children) || children.empty()) return;
  SetEntries(std::move(children));
  selected_ = 0;
  path_ += entries_.front() + "\\";
}

void SelFolderModel::Up() { ShowLevel(); }

}  // namespace zev
