#include "platform/paths.h"

#include <cctype>
#include <filesystem>
#include <cstdlib>
#include <mutex>
#include <system_error>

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

// Copies the installed data files that the program folder lacks.
void Seed(const std::string& folder) {
  std::string res = ResourceFolder();
  std::error_code ec;
  if (res.empty() || !fs::is_directory(res, ec)) return;
  for (const auto& e : fs::directory_iterator(res, ec)) {
    if (!e.is_regular_file(ec)) continue;
    fs::path target = fs::path(folder) / e.path().filename();
    if (!fs::exists(target, ec)) fs::copy_file(e.path(), target, ec);
  }
}

}  // namespace

std::string ResourceFolder() {
  std::string r = Env("TOLVA_RES_DIR");
  if (r.empty()) r = TOLVA_RES_DIR_DEFAULT;
  return r.empty() ? r : WithSlash(r);
}

std::string ProgramFolder() {
  std::string folder = Env("TOLVA_HOME");
  if (folder.empty()) {
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty()) data = HomeFolder() + ".local/share";
    folder = WithSlash(data) + "tolva";
  }
  folder = WithSlash(folder);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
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
  return utf8;
}

std::string WindowsPath(std::string_view native_utf8) {
  std::string p(native_utf8);
  std::string home = HomeFolder();
  std::string out;
  if (p.compare(0, home.size(), home) == 0) {
    out = "c:\\" + p.substr(home.size());
  } else if (p + "/" == home) {
    out = "c:\\";
  } else if (!p.empty() && p.front() == '/') {
    out = "z:\\" + p.substr(1);
  } else {
    out = p;
  }
  for (char& c : out)
    if (c == '/') c = '\\';
  return ToSjis(out);
}

}  // namespace plat
