/*
 * Searches the product folders for signs that code still waits for its real part. Each source is
 * read once, line by line: what stands before "//" is searched for recorded calls, and what
 * follows it is gathered over neighbouring lines and searched for phrases of waiting. The file's
 * own name is checked as well. The findings of all files go into one list, sorted at the end.
 */
#include "tests/tree/stand_ins.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <string>

namespace tree {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeliverables[] = {"platform", "keyin", "core", "dialogs", "editor"};

const std::regex& RecordedCall() {
  static const std::regex r(R"(\bSEAM_[A-Za-z_]+\s*\()");
  return r;
}

// What a comment says when the code beside it waits for something else.
const std::regex& WaitingComment() {
  static const std::regex r(
      R"(\buntil\b[^.;]{0,50}\bexists?\b|\bnot (there|built) yet\b|\bnot yet (built|there)\b|\bnothing yet\b|)"
      R"(\bstand-?ins?\b[^.;]{0,40}\buntil\b|\brecorded\b[^.;]{0,40}\buntil\b|\buntil\b[^.;]{0,40}\bpart replaces\b|)"
      R"(\bTODO\b|\bFIXME\b|\bfor now\b)",
      std::regex::icase);
  return r;
}

std::string Lower(std::string s) {
  // The parameter is an unsigned char because tolower is undefined for a negative char other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Words one of the comment patterns needs: the patterns run only on blocks
// that hold one (the regular expressions are slow on the whole tree).
bool MayWait(const std::string& block) {
  const std::string lower = Lower(block);
  // Each alternative of WaitingComment holds one of these words. One added there without any of
  // them would not run on its own text until its word is added here.
  for (const char* word : {"until", "yet", "todo", "fixme", "for now"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

// Only the stem counts, not the folders, and the word may stand anywhere in it, in upper or lower
// case.
bool NamedAsStandIn(const fs::path& file) {
  const std::string stem = Lower(file.stem().string());
  for (const char* word : {"standin", "stand_in", "seam", "stub"})
    if (stem.find(word) != std::string::npos) return true;
  return false;
}

void ScanFile(const fs::path& root, const fs::path& file, std::vector<Violation>* out) {
  const std::string name = fs::relative(file, root).generic_string();
  if (NamedAsStandIn(file)) out->push_back({name, "a file named as a stand-in"});
  std::ifstream in(file);
  std::string line, block;
  int lineNo = 0, blockStart = 0;
  // Closes a comment block. It gives at most one finding, the first match, placed at the block's
  // first line even when the phrase comes later.
  auto flush = [&] {
    std::smatch m;
    if (!block.empty() && MayWait(block) && std::regex_search(block, m, WaitingComment()))
      out->push_back({name + ":" + std::to_string(blockStart), "a comment of a stand-in: \"" + m.str() + "\""});
    // Cleared only after the message is built, as m points into block.
    block.clear();
  };
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t slashes = line.find("//");
    const std::string code = line.substr(0, slashes);
    if (code.find("SEAM_") != std::string::npos && std::regex_search(code, RecordedCall()))
      out->push_back({name + ":" + std::to_string(lineNo), "a call recorded in place of the real one"});
    if (slashes == std::string::npos) {
      flush();
      continue;
    }
    // Consecutive comment lines are read as one text: a phrase may wrap.
    if (block.empty()) blockStart = lineNo;
    // The added blank keeps the last word of one line apart from the first of the next.
    block += line.substr(slashes + 2) + " ";
  }
  // A comment that ends the file has no code line after it to close its block.
  flush();
}

}  // namespace

std::vector<Violation> FindStandIns(const fs::path& root) {
  std::vector<Violation> out;
  for (const char* folder : kDeliverables) {
    // The iterator throws on a missing folder, and a planted tree holds only some of them.
    if (!fs::exists(root / folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) ScanFile(root, e.path(), &out);
    }
  }
  // Directory order is unspecified, so sorting keeps the report the same from run to run. Places
  // compare as strings: "a.cpp:10" comes before "a.cpp:9".
  std::sort(out.begin(), out.end(), [](const Violation& a, const Violation& b) { return a.where < b.where; });
  return out;
}

}  // namespace tree
