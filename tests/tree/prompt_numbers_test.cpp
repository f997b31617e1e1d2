// A request's prompt is named from the PromptNo enum
// (editor/shell/prompt_numbers.h), whose numbers follow the prompt table; a
// command keeps no prompt numbers of its own (kPromptX = 8), which drift from
// the table unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/tree/source_text.h"

namespace {

namespace fs = std::filesystem;

// A name of the kPrompt family given a number, alone or in a table.
const std::regex& LocalPromptNumber() {
  static const std::regex r(R"(\bkPrompt\w*\s*(\[[^\]]*\]\s*)*=\s*[{\s]*\d)");
  return r;
}

std::vector<std::string> FilesWithLocalPrompts(const fs::path& root) {
  std::vector<std::string> found;
  for (const char* folder : {"core", "editor", "dialogs", "keyin", "platform"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = tree::WithoutComments(tree::ReadText(e.path()), tree::Literals::kEmpty);
      if (std::regex_search(text, LocalPromptNumber()))
        found.push_back(fs::relative(e.path(), root).generic_string());
    }
  }
  return found;
}

TEST(PromptNumbers, TheRuleSeesLocalPromptNumbersAndLetsNamesPass) {
  struct Case {
    const char* text;
    bool local;
  };
  const Case cases[] = {
      {"constexpr int kPromptConfirm = 8;", true},
      {"constexpr int kStepPick = 1, kPromptBox = 106;", true},
      {"inline constexpr int kPromptIdle = 157, kPromptSecond = 158;", true},
      {"constexpr int kPrompts[2][2] = {{139, 138}, {137, 136}};", true},
      {"constexpr PromptNo kPrompts[2] = {PROMPT_VIA_LOCK, PROMPT_VIA_LOCK_BOX};", false},
      {"c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm);", false},
      {"const int kPromptFor = prompt;", false},
  };
  for (const Case& c : cases) EXPECT_EQ(std::regex_search(c.text, LocalPromptNumber()), c.local) << c.text;
}

TEST(PromptNumbers, NoFileKeepsPromptNumbersOfItsOwn) {
  EXPECT_EQ(FilesWithLocalPrompts(TOLVA_SOURCE_DIR), std::vector<std::string>{})
      << "name the prompt from PromptNo (editor/shell/prompt_numbers.h); add a name there for a new prompt";
}

}  // namespace
