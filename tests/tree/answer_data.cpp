/*
 * Searches the sources of the product folders for DIN_Answer calls whose arguments cast a number
 * to a pointer, and for DIN_GetAnswerData results cast to a number. The public function walks the
 * folders and passes each .cpp or .h file to ScanFile, which runs both searches over the
 * comment-free text and appends to one shared list. Line numbers are counted in that stripped
 * text, so they hold only while stripping keeps the line breaks.
 */
#include "tests/tree/answer_data.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>

#include "tests/tree/source_text.h"

namespace tree {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeliverables[] = {"platform", "keyin", "core", "dialogs", "editor"};

// The arguments of the call opening at 'open' (its parenthesis), to the
// matching close.
std::string Arguments(const std::string& text, size_t open) {
  // For "(a, f(b))" the depth runs 1, 2, 1, 0 and the result is "a, f(b)". A call that never
  // closes yields the rest of the text.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return text.substr(open + 1, i - open - 1);
  }
  return text.substr(open + 1);
}

int LineOf(const std::string& text, size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// A cast between a number and a pointer.
const std::regex& NumberPointerCast() {
  static const std::regex r(
      R"(reinterpret_cast\s*<|\bu?intptr_t\b|\(\s*(const\s+)?void\s*\*\s*\)|static_cast\s*<\s*(const\s+)?void\s*\*)");
  return r;
}

// The data read back as a number: a cast to a number type around the read.
const std::regex& DataReadAsNumber() {
  // The cast must directly enclose the call, so
  // static_cast<int>(reinterpret_cast<intptr_t>(DIN_GetAnswerData(req))) matches once, at the
  // inner cast.
  static const std::regex r(
      R"((reinterpret_cast|static_cast)\s*<\s*(u?intptr_t|(unsigned\s+)?(long|int|short)|u?int(8|16|32|64)_t|size_t)\s*>\s*\(\s*DIN_GetAnswerData\s*\()");
  return r;
}

void ScanFile(const fs::path& root, const fs::path& file, std::vector<Violation>* out) {
  const std::string name = fs::relative(file, root).generic_string();
  const std::string text = WithoutComments(ReadText(file), Literals::kEmpty);
  for (size_t at = text.find("DIN_Answer("); at != std::string::npos; at = text.find("DIN_Answer(", at + 1)) {
    // Skips longer identifiers that merely end in DIN_Answer.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    // "DIN_Answer" has 10 characters, so at + 10 is its parenthesis.
    if (std::regex_search(Arguments(text, at + 10), NumberPointerCast()))
      out->push_back({name + ":" + std::to_string(LineOf(text, at)), "an answer whose data is a number cast to a pointer"});
  }
  for (std::sregex_iterator m(text.begin(), text.end(), DataReadAsNumber()), end; m != end; ++m)
    out->push_back({name + ":" + std::to_string(LineOf(text, static_cast<size_t>(m->position()))),
                    "an answer's data read back as a number"});
}

}  // namespace

std::vector<Violation> FindNumbersAsAnswerData(const fs::path& root) {
  std::vector<Violation> out;
  for (const char* top : kDeliverables) {
    const fs::path dir = root / top;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) ScanFile(root, e.path(), &out);
    }
  }
  return out;
}

}  // namespace tree
