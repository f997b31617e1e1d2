#include "tests/support/stale_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <string_view>

namespace tolva::test {
namespace {

namespace fs = std::filesystem;

// The kinds of folder the test programs make in the temporary folder.
constexpr std::string_view kKinds[] = {"tolva-test-", "tolva-runtime-", "tzm-editors-", "tzm3p-",
                                       "tzm3k-",      "sig_lin_csv_",   "net_lengths_"};

// The owner's process id in a folder name of a test kind, or 0.
pid_t Owner(std::string_view name) {
  for (std::string_view kind : kKinds) {
    if (!name.starts_with(kind)) continue;
    std::string_view rest = name.substr(kind.size());
    const size_t digits = rest.find_first_not_of("0123456789");
    const std::string_view pid = rest.substr(0, digits);
    // A folder of the older form ("tolva-test-XXXXXX") names no process.
    if (pid.empty() || pid.size() > 9 || (digits != std::string_view::npos && rest[digits] != '-')) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
  }
  return 0;
}

bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string MakeOwnedFolder(const std::string& folder, const std::string& kind) {
  std::string name = (fs::path(folder) / (kind + std::to_string(::getpid()) + "-XXXXXX")).string();
  return ::mkdtemp(name.data()) ? name : std::string();
}

int RemoveStaleTestFolders(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const pid_t owner = Owner(e.path().filename().string());
    struct stat st {};
    if (owner <= 0 || owner == ::getpid() || ::lstat(e.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || !Gone(owner))
      continue;
    std::error_code gone;
    if (fs::remove_all(e.path(), gone) != static_cast<std::uintmax_t>(-1) && !gone) ++removed;
  }
  return removed;
}

}  // namespace tolva::test
