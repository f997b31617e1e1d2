// The number of page objects of a PDF file, for the printing tests.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace tolva::test {

inline int PdfPageCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  int pages = 0;
  for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
    if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

}  // namespace tolva::test
