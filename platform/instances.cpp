// Running instances from /proc, and the desktop's document viewer.
#include "platform/instances.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QUrl>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace plat {
namespace {

namespace fs = std::filesystem;

// Atomic, so one thread may change the hook while another opens a document.
std::atomic<OpenDocumentHook> g_open_hook{nullptr};

std::string WithSlash(std::string s) {
  // An empty string stays empty; a slash added to it would name the root folder.
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// The program folder another process uses, from its environment.
std::string FolderFromEnvironment(const std::string& environ_bytes) {
  std::map<std::string, std::string> env;
  size_t start = 0;
  while (start < environ_bytes.size()) {
    size_t end = environ_bytes.find('\0', start);
    if (end == std::string::npos) end = environ_bytes.size();
    const std::string entry = environ_bytes.substr(start, end - start);
    const size_t eq = entry.find('=');
    // Splits at the first '=', so a value may contain more of them: "A=b=c" sets A to "b=c". An
    // entry without one is ignored.
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    start = end + 1;
  }
  // TOLVA_HOME wins, then XDG_DATA_HOME, then HOME: with only HOME=/home/u the answer is
  // "/home/u/.local/share/tolva/". Looking up a missing name yields an empty string, so unset and
  // empty count alike.
  if (!env["TOLVA_HOME"].empty()) return WithSlash(env["TOLVA_HOME"]);
  std::string data = env["XDG_DATA_HOME"];
  if (data.empty()) {
    if (env["HOME"].empty()) return {};
    data = WithSlash(env["HOME"]) + ".local/share";
  }
  return WithSlash(data) + "tolva/";
}

}  // namespace

std::vector<RunningInstance> OtherInstances(const std::string& name) {
  std::vector<RunningInstance> out;
  const int self = static_cast<int>(getpid());
  const uid_t uid = getuid();
  std::error_code ec;
  // With the error code passed, a /proc that cannot be opened gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
    const std::string pid_text = e.path().filename().string();
    // Only the all-digit names in /proc are processes; this also keeps other names away from stoi.
    if (pid_text.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::stoi(pid_text);
    if (pid == self) continue;
    struct stat st {};
    // A process may end between the listing and this call; it is then passed over, like those of
    // other users.
    if (stat(e.path().c_str(), &st) != 0 || st.st_uid != uid) continue;
    std::error_code link_ec;
    const fs::path exe = fs::read_symlink(e.path() / "exe", link_ec);
    if (link_ec || exe.filename().string() != name) continue;
    std::ifstream in(e.path() / "environ", std::ios::binary);
    // If the file cannot be read the bytes are empty, which leads to an empty folder; the process
    // is listed all the same.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.push_back({pid, FolderFromEnvironment(bytes)});
  }
  return out;
}

std::string ThisProgramName() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).filename().string();
}

bool OpenDocument(const std::string& native_path) {
  // Loaded once into a local, so the pointer tested is the pointer called even if the hook changes
  // meanwhile.
  if (OpenDocumentHook hook = g_open_hook.load()) return hook(native_path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(native_path)));
}

void SetOpenDocumentHook(OpenDocumentHook hook) { g_open_hook.store(hook); }

}  // namespace plat
