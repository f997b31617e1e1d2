/*
 * Finds calls that look up the design through the session context or the engine's work store, by
 * regular expression on editor sources stripped of comments and literal contents. EachEditorSource
 * feeds the files in sorted order to three public functions, which differ in the files they pick.
 * Two gather file names and call places through AddCalls; the last only counts.
 */
#include "tests/tree/handler_design.h"

#include <algorithm>
#include <regex>
#include <set>

#include "tests/tree/command_defs.h"
#include "tests/tree/source_text.h"

namespace tree {

namespace {

namespace fs = std::filesystem;

const std::regex& LookupCall() {
  static const std::regex r(R"(\b(DDM_SessionContext|ENGENV_WorkStore)\s*\(\s*\))");
  return r;
}

// A definition of the handlers' protocol (FuncHandler); its declaration in the
// area's header ends in a semicolon instead.
const std::regex& HandlerDefinition() {
  // The excluded characters keep the match inside one parameter list, so a declaration cannot run
  // on to a later body; a parameter with parentheses of its own is not matched.
  static const std::regex r(R"(\bint\s+([A-Za-z_]\w*)\s*\(\s*const\s+FuncTblRec\s*\*[^;{}()]*\)\s*\{)");
  return r;
}

template <class F>
void EachEditorSource(const fs::path& root, F f) {
  const fs::path dir = root / "editor";
  if (!fs::exists(dir)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files)
    f(fs::relative(p, root).generic_string(), WithoutComments(ReadText(p), Literals::kEmpty));
}

// The file is listed even when it holds no call.
void AddCalls(const std::string& name, const std::string& text, HandlerDesignLookups* out) {
  out->handlerFiles.push_back(name);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), LookupCall()); it != std::sregex_iterator(); ++it) {
    const int line = 1 + int(std::count(text.begin(), text.begin() + it->position(0), '\n'));
    out->calls.push_back({name + ":" + std::to_string(line),
                          (*it)[1].str() + "() in a command handler's file: use the context the handler is given"});
  }
}

}  // namespace

HandlerDesignLookups FindHandlerDesignLookups(const fs::path& root) {
  std::set<std::string> handlers;
  for (const DefLine& s : ReadCommandDefs(root))
    if (s.route == 'T' || s.route == 'P') handlers.insert(s.handler);
  HandlerDesignLookups out;
  EachEditorSource(root, [&](const std::string& name, const std::string& text) {
    // A cheap way out that loses nothing: HandlerDefinition cannot match without this word.
    if (text.find("FuncTblRec") == std::string::npos) return;
    bool defines = false;
    // One named handler is enough, since the whole file's calls then count, its helpers' included.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), HandlerDefinition());
         it != std::sregex_iterator() && !defines; ++it)
      defines = handlers.count((*it)[1]) > 0;
    if (defines) AddCalls(name, text, &out);
  });
  return out;
}

HandlerDesignLookups FindCommandFileLookups(const fs::path& root) {
  // Anchored at the end, so folders do not matter: part_move_cmd.cpp matches, cmd.cpp lacks the
  // underscore and does not.
  static const std::regex kCommandName(R"(_(cmd|cmds|command|commands)\.(cpp|h)$)");
  HandlerDesignLookups out;
  EachEditorSource(root, [&](const std::string& name, const std::string& text) {
    if (std::regex_search(name, kCommandName) || std::regex_search(text, HandlerDefinition())) AddCalls(name, text, &out);
  });
  return out;
}

int CountDesignLookups(const fs::path& root) {
  int n = 0;
  EachEditorSource(root, [&](const std::string&, const std::string& text) {
    n += int(std::distance(std::sregex_iterator(text.begin(), text.end(), LookupCall()), std::sregex_iterator()));
  });
  return n;
}

}  // namespace tree
