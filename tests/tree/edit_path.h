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

// Every such call in editor/ under root, in file order: in the command
// areas and in the shell files a command reaches (the file of a handler the
// command definitions name, and the files whose functions a read file
// calls); the rest of editor/shell, the engine and the windows, is left out.
// Definitions and declarations of the calls are not calls; a record's
// in-use bit set by hand is a mark. A
// function another file can call (global, not static) that tells the
// members or marks records in use, itself or through another such function,
// counts as such a call where another file calls it, unless its file is
// listed with the reason its callers may (OwnEditFile::callers).
std::vector<OwnEditCall> FindOwnEditCalls(const std::filesystem::path& root);

// A file of the editor still calling them, and why.
struct OwnEditFile {
  const char* file;
  const char* reason;
  // Why any file may call its functions, which then count as no such call
  // (a whole-design run's walks, table rows, window notices); null: a call
  // of them in another file counts as one.
  const char* callers = nullptr;
};

// Every editor file allowed to make such calls.
const std::vector<OwnEditFile>& OwnEditFilesAllowed();

}  // namespace tree
