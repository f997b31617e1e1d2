// Trace logs: generations on opening, one lock for every appended line so the
// lines of the member threads never interleave.
#include "core/concurrent/tzm_manager_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/clock.h"
#include "platform/computer_name.h"
#include "platform/paths.h"

namespace {

constexpr int kGenerations = 7;
std::atomic<int> g_logging{0};
std::mutex g_lock;

}  // namespace

std::string TzmLogPath(const char* tag, int generation) {
  char name[32];
  if (generation > 0)
    std::snprintf(name, sizeof name, "%s.%d.log", tag, generation);
  else
    std::snprintf(name, sizeof name, "%s.log", tag);
  return plat::ProgramFolder() + name;
}

void TzmLogOpen(const char* tag, int logging) {
  g_logging.store(logging != 0 ? 1 : 0);
  if (!logging) return;
  {
    std::lock_guard<std::mutex> g(g_lock);
    std::remove(TzmLogPath(tag, kGenerations).c_str());
    for (int gen = kGenerations - 1; gen >= 0; --gen)
      std::rename(TzmLogPath(tag, gen).c_str(), TzmLogPath(tag, gen + 1).c_str());
  }
  TzmWriteLog(tag, "LOG@%s START ------------", plat::os::ComputerName().c_str());
}

int TzmWriteLog(const char* tag, const char* format, ...) {
  if (!g_logging.load()) return 1;
  const std::tm now = plat::ClockLocalTime();
  char line[1200];
  int at = std::snprintf(line, sizeof line, "%02d/%02d %02d:%02d:%02d.%03d ", now.tm_mon + 1, now.tm_mday,
                         now.tm_hour, now.tm_min, now.tm_sec, plat::ClockMillisecond());
  va_list args;
  va_start(args, format);
  int text = std::vsnprintf(line + at, sizeof line - static_cast<size_t>(at) - 2, format, args);
  va_end(args);
  if (text < 0) return 0;
  at += text;
  if (at > static_cast<int>(sizeof line) - 3) at = static_cast<int>(sizeof line) - 3;  // cut long lines
  line[at++] = '\r';
  line[at++] = '\n';
  std::lock_guard<std::mutex> g(g_lock);
  std::FILE* f = std::fopen(TzmLogPath(tag).c_str(), "ab");
  if (!f) return 0;
  const bool whole = std::fwrite(line, 1, static_cast<size_t>(at), f) == static_cast<size_t>(at);
  return std::fclose(f) == 0 && whole ? 1 : 0;
}
