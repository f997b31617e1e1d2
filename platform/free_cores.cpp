/*
 * Estimates the free cores from the running-thread count in /proc/stat. FreeCores fetches the text
 * and the processor count; FreeCoresOf does the arithmetic without touching the system.
 */
#include "platform/free_cores.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace plat {

namespace {

// The value of the line 'name N', or -1 when there is none.
long LineValue(std::string_view text, std::string_view name) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The length test comes first, so that reading the character after the name stays inside the
    // line. That character must be a space, or a longer name with the same beginning would match.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ' ') continue;
    std::string_view digits = line.substr(name.size());
    // With nothing but spaces the search gives npos; the minimum then empties the view, and the
    // parse fails into -1.
    digits.remove_prefix(std::min(digits.find_first_not_of(' '), digits.size()));
    long v = -1;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc{} || v < 0) return -1;
    return v;
  }
  return -1;
}

}  // namespace

int FreeCoresOf(std::string_view procStat, int processors) {
  processors = std::max(processors, 1);
  const long running = LineValue(procStat, "procs_running");
  if (running < 0) return processors;
  // The caller is one of the running threads; the others hold their cores.
  const long others = std::max(running - 1, 0L);
  // 8 processors and 3 running threads give 8 - 2 = 6; with 20 running the result stops at 1.
  return int(std::clamp(long(processors) - others, 1L, long(processors)));
}

int FreeCores() {
  const int processors = std::max(1, int(std::thread::hardware_concurrency()));
  std::ifstream in("/proc/stat");
  if (!in) return processors;
  std::ostringstream text;
  text << in.rdbuf();
  return FreeCoresOf(text.str(), processors);
}

}  // namespace plat
