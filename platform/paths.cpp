#include "platform/paths.h"

#include <cctype>
#include <filesystem>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include <QString>

#include "platform/sjis.h"

#ifndef TOLVA_RES_DIR_DEFAULT
#define TOLVA_RES_DIR_DEFAULT ""
#endif

namespace fs = std::filesystem;

namespace plat {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
  std::string h = Env("HOME");
  if (h.empty()) h = "/";
  if (h.back() != '/') h += '/';
  return h;
}

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

// The installed folders of data whose files are seeded too: the part
// library the sample board's parts come from.
constexpr const char* kSeededFolders[] = {"parts"};

// Copies the files of 'from' that 'to' lacks.
void CopyMissing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(from, ec)) {
    if (!e.is_regular_file(ec)) continue;
    fs::path target = to / e.path().filename();
    if (!fs::exists(target, ec)) fs::copy_file(e.path(), target, ec);
  }
}

// Copies the installed data files that the program folder lacks.
void Seed(const std::string& folder) {
  std::string res = ResourceFolder();
  std::error_code ec;
  if (res.empty() || !fs::is_directory(res, ec)) return;
  CopyMissing(res, folder);
  for (const char* sub : kSeededFolders) {
    if (!fs::is_directory(res + sub, ec)) continue;
    fs::create_directories(fs::path(folder) / sub, ec);
    CopyMissing(fs::path(res) / sub, fs::path(folder) / sub);
  }
}

// The name in 'folder' equal to 'name' but for case, or "" (the first such
// name in byte order when there are several, so the choice is stable).
std::string MatchNoCase(const std::string& folder, const std::string& name) {
  const QString want = QString::fromUtf8(name);
  std::string best;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (QString::fromUtf8(entry).compare(want, Qt::CaseInsensitive) == 0 && (best.empty() || entry < best))
      best = entry;
  }
  return best;
}

// The stored form of a native path, still in UTF-8.
std::string WindowsFormUtf8(std::string_view native_utf8) {
  std::string p(native_utf8);
  std::string home = HomeFolder();
  std::string w;
  if (p.compare(0, home.size(), home) == 0) {
    w = "c:\\" + p.substr(home.size());
  } else if (p + "/" == home) {
    w = "c:\\";
  } else if (!p.empty() && p.front() == '/') {
    w = "z:\\" + p.substr(1);
  } else {
    w = p;
  }
  for (char& c : w)
    if (c == '/') c = '\\';
  return w;
}

}  // namespace

std::string ResourceFolder() {
  std::string r = Env("TOLVA_RES_DIR");
  if (r.empty()) r = TOLVA_RES_DIR_DEFAULT;
  return r.empty() ? r : WithSlash(r);
}

std::string ProgramFolder(int* error) {
  std::string folder = Env("TOLVA_HOME");
  if (folder.empty()) {
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty()) data = HomeFolder() + ".local/share";
    folder = WithSlash(data) + "tolva";
  }
  folder = WithSlash(folder);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    ec.clear();
    fs::create_directories(folder, ec);
    if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) *error = ec.value();
  if (ec) return folder;
  // Seed each folder once per process: the environment may point elsewhere later (tests).
  static std::mutex m;
  static std::string seeded;
  std::lock_guard<std::mutex> g(m);
  if (seeded != folder) {
    Seed(folder);
    seeded = folder;
  }
  return folder;
}

std::string ProgramFolderWindows() { return WindowsPath(ProgramFolder()); }

std::string NativePath(std::string_view windows_sjis) {
  // Separators first, on the CP932 bytes, so a trail byte 0x5C stays a character.
  std::string s;
  s.reserve(windows_sjis.size());
  for (size_t i = 0; i < windows_sjis.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(windows_sjis[i]);
    if (SjisIsLeadByte(c) && i + 1 < windows_sjis.size()) {
      s += windows_sjis[i];
      s += windows_sjis[++i];
    } else {
      s += (c == '\\') ? '/' : windows_sjis[i];
    }
  }
  std::string utf8 = FromSjis(s);
  if (utf8.size() >= 2 && utf8[1] == ':' && std::isalpha(static_cast<unsigned char>(utf8[0]))) {
    std::string rest = utf8.substr(2);
    while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
    if (utf8[0] == 'z' || utf8[0] == 'Z') return "/" + rest;
    return HomeFolder() + rest;
  }
  // "\tolva" is on the current drive, which is C: here ("\\host\share" stays as it is).
  if (utf8.size() >= 1 && utf8[0] == '/' && (utf8.size() == 1 || utf8[1] != '/')) return HomeFolder() + utf8.substr(1);
  return utf8;
}

std::string DisplayPath(std::string_view windows_sjis) { return NativePath(windows_sjis); }

bool TryWindowsPath(std::string_view native_utf8, std::string* out) {
  return TryToSjis(WindowsFormUtf8(native_utf8), out);
}

std::string WindowsPath(std::string_view native_utf8) { return ToSjis(WindowsFormUtf8(native_utf8)); }

std::string ResolveExisting(const std::string& native) {
  std::error_code ec;
  if (native.empty() || fs::exists(fs::symlink_status(native, ec))) return native;
  std::string done;  // the part resolved so far
  size_t pos = 0;
  if (native.front() == '/') {
    done = "/";
    pos = 1;
  }
  while (pos <= native.size()) {
    size_t slash = native.find('/', pos);
    if (slash == std::string::npos) slash = native.size();
    std::string part = native.substr(pos, slash - pos);
    std::string candidate = done + part;
    if (!part.empty() && part != "." && part != ".." && !fs::exists(fs::symlink_status(candidate, ec))) {
      std::string match = MatchNoCase(done.empty() ? "." : done, part);
      if (match.empty()) return native;  // nothing to match: the caller reports the missing file
      candidate = done + match;
    }
    done = candidate;
    if (slash < native.size()) done += '/';
    pos = slash + 1;
  }
  return done;
}

}  // namespace plat
