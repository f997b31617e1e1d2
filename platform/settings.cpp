// The settings store: registry-like keys and values in two ini files.
//
// NOTES ON THE DESIGN
// (1) The file is the only state: every call reads it anew, and every write
//     reads, changes and rewrites it whole (os::ReplaceFileContent). No value is
//     cached, so two processes see each other's writes.
// (2) Writers hold an in-process mutex and an flock on "settings.lock" beside
//     the files for the read-change-write, so no writer's change is lost.
// (3) File form, one line each:  [key]   name="text"   name=dword:0000002a
//     Keys, names and texts are UTF-8; a byte that is no CP932 character, a
//     control character and '%' are written as %XX (the raw CP932 byte). In a
//     name '=' is escaped too, and '[' or ';' at its start. Lines of another
//     form are kept as they are on a rewrite.
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace plat {
namespace {

std::mutex g_mutex;

std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "") + "/.config";
  }
  if (base.back() != '/') base += '/';
  return base + "Pelbrix/";
}

// --- Encoding of CP932 bytes as UTF-8 text with %XX escapes ---

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

void Escape(unsigned char c, std::string* out) {
  static const char kDigits[] = "0123456789ABCDEF";
  *out += '%';
  *out += kDigits[c >> 4];
  *out += kDigits[c & 15];
}

// 'special' lists further ASCII characters to escape (for names).
std::string Encode(std::string_view sjis, std::string_view special, bool escape_leading) {
  std::string out;
  for (size_t i = 0; i < sjis.size();) {
    unsigned char c = static_cast<unsigned char>(sjis[i]);
    size_t len = (SjisIsLeadByte(c) && i + 1 < sjis.size()) ? 2 : 1;
    bool plain_ascii = c >= 0x20 && c < 0x7F && c != '%' && special.find(static_cast<char>(c)) == std::string_view::npos &&
                       !(escape_leading && i == 0 && (c == '[' || c == ';'));
    if (plain_ascii) {
      out += static_cast<char>(c);
    } else if (c >= 0x80) {
      std::string_view ch = sjis.substr(i, len);
      std::string utf8 = FromSjis(ch);
      std::string back;
      if (utf8 != "\xEF\xBF\xBD" && TryToSjis(utf8, &back) && back == ch) {
        out += utf8;
      } else {
        for (char b : ch) Escape(static_cast<unsigned char>(b), &out);
      }
    } else {
      Escape(c, &out);
    }
    i += len;
  }
  return out;
}

std::string Decode(std::string_view text) {
  std::string out, run;
  auto flush = [&] {
    out += ToSjis(run);
    run.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      flush();
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      run += text[i];
    }
  }
  flush();
  return out;
}

// --- The file as lines ---

struct Line {
  std::string raw;          // the line as in the file (without its end)
  std::string section;      // for a section line: the decoded key
  std::string name;         // for a value line: the decoded name
  bool is_section = false;
  bool is_value = false;
};

std::vector<Line> Parse(const std::string& content) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    Line l;
    l.raw = content.substr(pos, end - pos);
    if (!l.raw.empty() && l.raw.back() == '\r') l.raw.pop_back();
    if (l.raw.size() >= 2 && l.raw.front() == '[' && l.raw.back() == ']') {
      l.is_section = true;
      l.section = Decode(std::string_view(l.raw).substr(1, l.raw.size() - 2));
    } else if (!l.raw.empty() && l.raw.front() != ';') {
      size_t eq = l.raw.find('=');
      if (eq != std::string::npos) {
        l.is_value = true;
        l.name = Decode(std::string_view(l.raw).substr(0, eq));
      }
    }
    lines.push_back(std::move(l));
    pos = end + 1;
  }
  return lines;
}

bool SameName(const std::string& a, std::string_view b) {
  return a.size() == b.size() && SjisCompareNoCaseN(a.data(), b.data(), a.size()) == 0;
}

// Reads the whole file: 0, or errno (ENOENT when it does not exist).
int ReadFile(const std::string& path, std::string* content) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  content->clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    content->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return 0;
}

// The lines of a root's file: 0 (a missing file gives no lines) or errno.
int Load(SettingsRoot root, std::vector<Line>* lines) {
  std::string content;
  int err = ReadFile(SettingsFile(root), &content);
  if (err == ENOENT) err = 0;
  if (err) return err;
  *lines = Parse(content);
  return 0;
}

// Index of the key's section line, or -1.
long FindSection(const std::vector<Line>& lines, std::string_view key) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].is_section && SameName(lines[i].section, key)) return static_cast<long>(i);
  return -1;
}

// Index of the value line in the section starting at 'section', or -1; *end is
// where the section ends (the next section line or the end).
long FindValue(const std::vector<Line>& lines, long section, std::string_view name, size_t* end) {
  long found = -1;
  size_t i = static_cast<size_t>(section) + 1;
  for (; i < lines.size() && !lines[i].is_section; ++i)
    if (found < 0 && lines[i].is_value && SameName(lines[i].name, name)) found = static_cast<long>(i);
  *end = i;
  return found;
}

bool ParseValue(std::string_view raw, SettingValue* out) {
  std::string_view v = raw.substr(raw.find('=') + 1);
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
    out->type = kSettingString;
    out->text = Decode(v.substr(1, v.size() - 2));
    out->word = 0;
    return true;
  }
  constexpr std::string_view kDword = "dword:";
  if (v.size() == kDword.size() + 8 && v.substr(0, kDword.size()) == kDword) {
    uint32_t w = 0;
    for (char c : v.substr(kDword.size())) {
      if (!IsHex(c)) return false;
      w = w * 16 + static_cast<uint32_t>(HexValue(c));
    }
    out->type = kSettingDword;
    out->word = w;
    out->text.clear();
    return true;
  }
  return false;
}

std::string FormatValue(std::string_view name, const SettingValue& value) {
  std::string line = Encode(name, "=", true) + "=";
  if (value.type == kSettingDword) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", value.word);
    line += "dword:";
    line += buf;
  } else {
    std::string_view text = value.text;
    text = text.substr(0, text.find('\0'));
    line += '"' + Encode(text, "", false) + '"';
  }
  return line;
}

std::string Serialise(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) {
    out += l.raw;
    out += '\n';
  }
  return out;
}

// Holds the writers' lock (in-process and between processes) for a rewrite.
class WriteLock {
 public:
  WriteLock() : guard_(g_mutex) {
    std::error_code ec;
    std::filesystem::create_directories(ConfigFolder(), ec);
    fd_ = ::open((ConfigFolder() + "settings.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = errno;
        break;
      }
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the flock
  }
  int error() const { return error_; }

 private:
  std::lock_guard<std::mutex> guard_;
  int fd_ = -1;
  int error_ = 0;
};

// Reads, lets 'change' edit the lines, and rewrites when it says so. 1 or -errno.
template <typename Change>
int Rewrite(SettingsRoot root, Change change) {
  WriteLock lock;
  if (lock.error()) return -lock.error();
  std::vector<Line> lines;
  int err = Load(root, &lines);
  if (err) return -err;
  if (!change(lines)) return 1;
  return os::ReplaceFileContent(SettingsFile(root), Serialise(lines)) ? 1 : -errno;
}

// The section line of a new key (the key's name as the file writes it).
Line SectionLine(std::string_view key) {
  Line l;
  l.raw = "[" + Encode(key, "", false) + "]";
  l.is_section = true;
  l.section = std::string(key);
  return l;
}

// Index of the key's section, appended when missing.
long EnsureSection(std::vector<Line>& lines, std::string_view key) {
  long s = FindSection(lines, key);
  if (s >= 0) return s;
  lines.push_back(SectionLine(key));
  return static_cast<long>(lines.size()) - 1;
}

}  // namespace

std::string SettingsFile(SettingsRoot root) {
  return ConfigFolder() + (root == SettingsRoot::kMachine ? "Tolva-machine.ini" : "Tolva-user.ini");
}

int ReadSetting(SettingsRoot root, std::string_view key, std::string_view name, SettingValue* out) {
  std::vector<Line> lines;
  int err = Load(root, &lines);
  if (err) return -err;
  long s = FindSection(lines, key);
  if (s < 0) return 0;
  size_t end = 0;
  long v = FindValue(lines, s, name, &end);
  if (v < 0) return 0;
  SettingValue value;
  if (!ParseValue(lines[static_cast<size_t>(v)].raw, &value)) return 0;
  *out = std::move(value);
  return 1;
}

int WriteSetting(SettingsRoot root, std::string_view key, std::string_view name, const SettingValue& value) {
  return Rewrite(root, [&](std::vector<Line>& lines) {
    long s = EnsureSection(lines, key);
    size_t end = 0;
    long v = FindValue(lines, s, name, &end);
    Line l;
    l.is_value = true;
    // A value keeps the name it was first written with, as registry values do.
    l.name = v >= 0 ? lines[static_cast<size_t>(v)].name : std::string(name);
    l.raw = FormatValue(l.name, value);
    if (v >= 0) {
      if (lines[static_cast<size_t>(v)].raw == l.raw) return false;
      lines[static_cast<size_t>(v)] = std::move(l);
    } else {
      lines.insert(lines.begin() + static_cast<long>(end), std::move(l));
    }
    return true;
  });
}

int CreateSettingsKey(SettingsRoot root, std::string_view key) {
  return Rewrite(root, [&](std::vector<Line>& lines) {
    if (FindSection(lines, key) >= 0) return false;
    EnsureSection(lines, key);
    return true;
  });
}

int ReadStringSetting(SettingsRoot root, std::string_view key, std::string_view name, std::string* out) {
  SettingValue v;
  int r = ReadSetting(root, key, name, &v);
  if (r != 1) return r;
  if (v.type != kSettingString) return 0;
  *out = std::move(v.text);
  return 1;
}

int ReadDwordSetting(SettingsRoot root, std::string_view key, std::string_view name, uint32_t* out) {
  SettingValue v;
  int r = ReadSetting(root, key, name, &v);
  if (r != 1) return r;
  if (v.type != kSettingDword) return 0;
  *out = v.word;
  return 1;
}

int WriteStringSetting(SettingsRoot root, std::string_view key, std::string_view name, std::string_view text) {
  SettingValue v;
  v.type = kSettingString;
  v.text = std::string(text);
  return WriteSetting(root, key, name, v);
}

int WriteDwordSetting(SettingsRoot root, std::string_view key, std::string_view name, uint32_t word) {
  SettingValue v;
  v.type = kSettingDword;
  v.word = word;
  return WriteSetting(root, key, name, v);
}

}  // namespace plat
