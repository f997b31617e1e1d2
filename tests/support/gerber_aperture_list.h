// The aperture list and coordinate format of one file of a Gerber run, read
// from the run's summary (UTF-8 text): what a board house takes together with
// an RS-274D file, which defines neither. Rows "Dｺｰﾄﾞ 外径X 外径Y [内径X 内径Y]
// 形状 ..." in millimetres; round (円) and square (角) shapes are read, others
// stay unknown (the Gerber reader refuses a draw with them).
#pragma once
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/gerber_read.h"

namespace gerber_read {

struct RunFile {
  std::map<int, Aperture> apertures;
  Format format;
};

// The summary's section of the output file named 'file' (its full path as
// the summary writes it).
inline RunFile FromSummary(const std::string& summary, const std::string& file) {
  const size_t head = summary.find("出力ファイル名 [" + file + "]");
  if (head == std::string::npos) throw std::runtime_error("no section for " + file);
  const size_t next = summary.find("出力ファイル名 [", head + 1);
  const std::string section = summary.substr(head, next == std::string::npos ? std::string::npos : next - head);
  RunFile run;
  auto line = [&](const char* label) {
    const size_t k = section.find(label);
    if (k == std::string::npos) throw std::runtime_error(std::string("no line ") + label);
    return section.substr(k, section.find('\n', k) - k);
  };
  // "整数部 3 桁  , 小数部 4 桁": the first two numbers of the line.
  const std::string digits = line("フォーマット");
  const size_t w = digits.find_first_of("0123456789"), d = digits.find_first_of("0123456789", digits.find("小数部"));
  if (w == std::string::npos || d == std::string::npos) throw std::runtime_error("format line '" + digits + "'");
  const int whole = std::atoi(digits.c_str() + w), decimals = std::atoi(digits.c_str() + d);
  run.format.xInt = run.format.yInt = whole;
  run.format.xDec = run.format.yDec = decimals;
  run.format.unit = line("単    位").find("インチ") != std::string::npos ? 2540000 : 100000;
  run.format.incremental = line("座標モード").find("INC") != std::string::npos;
  run.format.trailing = line("ゼロサプレス").find("ＴＲＡＩＬＩＮＧ") != std::string::npos;
  const size_t table = section.find("Dｺｰﾄﾞ");
  if (table == std::string::npos) throw std::runtime_error("no aperture list");
  std::istringstream rows(section.substr(section.find('\n', table) + 1));
  for (std::string row; std::getline(rows, row);) {
    std::istringstream words(row);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.size() < 4 || w[0].find_first_not_of("0123456789") != std::string::npos) break;
    Aperture a;
    a.w = std::strtod(w[1].c_str(), nullptr) * 100000;
    a.h = std::strtod(w[2].c_str(), nullptr) * 100000;
    for (size_t k = 3; k < w.size(); ++k) {
      if (w[k].find_first_not_of("0123456789.") == std::string::npos) continue;
      a.shape = w[k] == "円" ? 'C' : w[k] == "角" ? 'R' : 0;
      break;
    }
    run.apertures[std::atoi(w[0].c_str())] = a;
  }
  return run;
}

}  // namespace gerber_read
