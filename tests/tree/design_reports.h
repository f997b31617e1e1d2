// Which reports to the other designers each command of the editor's command
// table can send, read from the sources: the command's handler and every
// function it names, followed through the area folders and the core (not
// through the shell, the dialog library or the member client itself), to the
// calls of TZMC_UpdateData that lie on the way.
//
// A reading, not a proof: a name is taken for every function of that name
// (the one of the same file first), so a command is credited with what any
// of them reports. The shell is not followed because its engine and its
// concurrent hooks (backup and wait notices) lie on every command's way and
// would credit every command with reports it never sends for its edits.
#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tree {

struct HandlerRow {
  int menuId = 0;
  std::string name;     // UTF-8
  std::string handler;  // the handler's name; "nullptr" for rows the UI thread runs
};

// The rows of the command definitions in editor/command_table.cpp under root.
std::vector<HandlerRow> ReadHandlerRows(const std::filesystem::path& root);

// The menu ids of the named concurrent-design list (kNormalOnly, kParentOnly,
// kOthersWorking, kBeepOnly): the definitions that carry its flag (CMD_NORMAL_ONLY ...).
std::set<int> ReadModeList(const std::filesystem::path& root, const std::string& list);

// The dialog rows' entry functions: for each menu id whose definition has a dialog
// command, the area function it calls, or the functions of the shell's entry
// table its shell dialog command calls (editor/shell/dialog_commands.cpp and
// editor/shell_entries.cpp under root).
std::map<int, std::set<std::string>> ReadDialogEntries(const std::filesystem::path& root);

class ReportReader {
 public:
  explicit ReportReader(const std::filesystem::path& root);
  // The reports the handler can reach, each as "file: operation, data code"
  // of its TZMC_UpdateData call; empty when none.
  std::set<std::string> Reports(const std::string& handler) const;
  size_t FunctionCount() const;
  // The file (relative to the root) that defines the function, or "".
  std::string FileOf(const std::string& name) const;

 private:
  struct Function {
    std::string file;   // relative to the root
    std::string owner;  // the class of a member defined as "Class::Name", else empty
    bool local = false;  // in an unnamed namespace or static
    std::string body;
  };
  std::vector<const Function*> Definitions(const std::string& name, const std::string& from) const;
  std::multimap<std::string, Function> functions_;
};

}  // namespace tree
