// Calls in the editor's command files that report to the other members, mark
// records in use or invalidate the view themselves: the work an edit batch
// (core/editops/edit_batch.h) does for a command that edits through it.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tree {

struct OwnEditCall {
  std::string file;  // from the root, with forward slashes
  int line;
  std::string call;  // the called function's name
};

// Every such call in editor/ under root, in file order. editor/shell, the
// command engine and the drawing view itself, is not a command area and is
// left out; definitions and declarations of the calls are not calls.
std::vector<OwnEditCall> FindOwnEditCalls(const std::filesystem::path& root);

// A file of the editor still calling them, and why.
struct OwnEditFile {
  const char* file;
  const char* reason;
};

// Every editor file allowed to make such calls.
const std::vector<OwnEditFile>& OwnEditFilesAllowed();

}  // namespace tree
