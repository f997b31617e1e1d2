// The folder picker without its window: the chosen path and the one level of
// the folder tree the list shows (the chosen folder among its siblings, or
// the drives at the top), with the moves of the list and the up button.
//
// Paths are in the stored form (CP932, backslashes) and always end with a
// backslash. The drives are those of the path mapping: C: is the home
// folder and Z: the file-system root.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_template.h"

namespace zev {

inline constexpr int kSelFolderPathId = 1659;
inline constexpr int kSelFolderUpId = 1653;
inline constexpr int kSelFolderListId = 1173;
extern const DlgTemplate kSelFolderTemplate;

// The subfolders of a stored-form folder (CP932 names, "." and ".." left
// out, in any order); false when the folder cannot be listed.
using FolderLister = std::function<bool(const std::string& folder, std::vector<std::string>* names)>;
// The file system's: names that have no CP932 form are left out.
bool ListSubfolders(const std::string& folder, std::vector<std::string>* names);
// True when the stored-form path names an existing folder.
bool FolderExists(const std::string& folder);

class SelFolderModel {
 public:
  // initial: the caller's folder; a folder that does not exist starts at "c:\".
  SelFolderModel(const std::string& initial, FolderLister lister = &ListSubfolders);

  const std::string& Path() const { return path_; }
  // The list's lines in list order (CP932) and the selected one (-1 none).
  const std::vector<std::string>& Entries() const { return entries_; }
  int Selected() const { return selected_; }

  // The list's selection moved to entry i: it replaces the last part of the path.
  void Select(int i);
  // Double-click on entry i: its subfolders are listed and the first chosen;
  // nothing happens for a folder without any.
  void Open(int i);
  // The up button: the parent of the chosen folder is chosen among its
  // siblings; at a drive root nothing happens.
  void Up();

  // The path for the caller's buffer of size bytes (with its NUL); false
  // when it does not fit.
  bool Fits(size_t size) const { return path_.size() < size; }

 private:
  bool ShowLevel();
  void SetEntries(std::vector<std::string> names);

  FolderLister lister_;
  std::string path_;
  std::vector<std::string> entries_;
  int selected_ = -1;
};

}  // namespace zev
