// The settings store that stands in for the registry.
//
// Two roots, machine-wide and per-user, each one ini file under
// $XDG_CONFIG_HOME/Pelbrix/ (default ~/.config/Pelbrix/): "Tolva-machine.ini"
// and "Tolva-user.ini". A key ("Software\Pelbrix\Tolva") is a section; a value
// is a string or a 32-bit word. Keys and value names match without regard to
// the case of ASCII letters, as the registry's do. Names and strings are CP932
// bytes, as the callers keep them; the file holds them as UTF-8 text (bytes that
// are no CP932 character are kept as %XX escapes, so nothing is lost).
//
// Every write rewrites the file through a temporary file beside it and a rename,
// so a failed write leaves the old file as it was. Safe on any thread; writers
// of several processes are serialised by a lock file beside the ini files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum class SettingsRoot { kMachine, kUser };

// Value types, with the registry's numbers.
constexpr uint32_t kSettingString = 1;
constexpr uint32_t kSettingDword = 4;

struct SettingValue {
  uint32_t type = kSettingString;
  std::string text;    // kSettingString: CP932 bytes, no terminator
  uint32_t word = 0;   // kSettingDword
};

// The native path of a root's file.
std::string SettingsFile(SettingsRoot root);

// 1 when the value was read into *out; 0 when the key or the value does not
// exist; -errno when the file exists but cannot be read.
int ReadSetting(SettingsRoot root, std::string_view key, std::string_view name, SettingValue* out);

// Stores the value (creating the key and the file as needed; a string ends at
// its first NUL). 1 when written; -errno when the file could not be rewritten,
// in which case the old file is unchanged.
int WriteSetting(SettingsRoot root, std::string_view key, std::string_view name, const SettingValue& value);

// Creates the key when missing (the registry's "open, creating when missing").
// 1 on success, -errno when the file could not be written.
int CreateSettingsKey(SettingsRoot root, std::string_view key);

// Shorthands. Reading a value of the other type gives 0 (not found).
int ReadStringSetting(SettingsRoot root, std::string_view key, std::string_view name, std::string* out);
int ReadDwordSetting(SettingsRoot root, std::string_view key, std::string_view name, uint32_t* out);
int WriteStringSetting(SettingsRoot root, std::string_view key, std::string_view name, std::string_view text);
int WriteDwordSetting(SettingsRoot root, std::string_view key, std::string_view name, uint32_t word);

}  // namespace plat
