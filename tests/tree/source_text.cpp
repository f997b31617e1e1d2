/*
 * Gives the tree tests source files as plain text to search, without parsing: ReadText loads a
 * file, WithoutComments strips it in one pass, and StandsDeclared judges a name by what precedes
 * it on its line. Nothing is kept between calls.
 */
#include "tests/tree/source_text.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace tree {

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WithoutComments(const std::string& text, Literals literals) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const size_t start = i;
      for (++i; i < text.size() && text[i] != c; ++i)
        if (text[i] == '\\') ++i;
      if (literals == Literals::kKeep) {
        out.append(text, start, i - start + 1);
      } else {
        out += c;
        out += c;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      // Left on the closing '/', which the loop's ++i steps over; an unclosed comment drops the
      // rest of the text.
      i = end == std::string::npos ? text.size() : end + 1;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

bool StandsDeclared(const std::string& before) {
  size_t end = before.find_last_not_of(" \t");
  if (end == std::string::npos) return false;
  if (before[end] == '&' && end > 0 && before[end - 1] == '&') return false;
  if (before[end] == '*' || before[end] == '&') return true;
  size_t start = end + 1;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(before[start - 1])) || before[start - 1] == '_'))
    --start;
  // No word directly before the name, as after '=' or '(', means a call.
  if (start == end + 1) return false;
  const std::string word = before.substr(start, end + 1 - start);
  return word != "return" && word != "else" && word != "do";
}

}  // namespace tree
