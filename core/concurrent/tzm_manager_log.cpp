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
constexpr long kDefaultLimit = 10L * 1024 * 1024;
std::atomic<int> g_logging{0};
std::atomic<long> g_limit{kDefaultLimit};
std::mutex g_lock;

// The current log becomes generation 1 and the oldest is dropped. Called
// with g_lock held.
void ShiftGenerations(const char* tag) {
  std::remove(TzmLogPath(tag, kGenerations).c_str());
  for (int gen = kGenerations - 1; gen >= 0; --gen)
    std::rename(TzmLogPath(tag, gen).c_str(), TzmLogPath(tag, gen + 1).c_str());
}

long FileBytes(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  const long at = std::ftell(f);
  return at < 0 ? 0 : at;
}

}  // namespace

void TzmLogSetLimit(long bytes) { g_limit.store(bytes > 0 ? bytes : kDefaultLimit); }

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
    ShiftGenerations(tag);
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
  // A log left on for days would fill the disk: a full log starts the next
  // generation, so the logs together stay within the generations' limit.
  const long size = FileBytes(f);
  if (size > 0 && size + at > g_limit.load()) {
    std::fclose(f);
    ShiftGenerations(tag);
    f = std::fopen(TzmLogPath(tag).c_str(), "ab");
    if (!f) return 0;
  }
  const bool whole = std::fwrite(line, 1, static_cast<size_t>(at), f) == static_cast<size_t>(at);
  return std::fclose(f) == 0 && whole ? 1 : 0;
}
