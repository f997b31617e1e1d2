// What the signal-line settings CSV writer and reader share.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "core/nets/sig_lin_dlg_row.h"

namespace sln_csv {

inline constexpr char kCrLf[] = "\r\n";

// printf into a string of the length the text needs.
template <typename... Args>
std::string Printf(const std::string& fmt, Args... args) {
  const int n = std::snprintf(nullptr, 0, fmt.c_str(), args...);
  if (n <= 0) return {};
  std::string out(size_t(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt.c_str(), args...);
  out.resize(size_t(n));
  return out;
}

inline std::string RowName(const SigLinDlgRow& r) {
  return std::string(r.netName, strnlen(r.netName, sizeof r.netName));
}

}  // namespace sln_csv
