// Registry values of the program over the platform's settings store.
//
// NOTES ON THE DESIGN
//
// (1) A value read into a caller's buffer is always terminated inside it; a
//     value that does not fit is not read at all (the registry's "more data"),
//     so no caller works on a silently cut folder name.
// (2) The settings store keeps strings without their terminator; whether a
//     caller wrote one or not, a read gives the text with one.
#include "core/base/settings/registry.h"

#include <cstring>
#include <mutex>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/pages/bounded_text_internal.h"
#include "platform/paths.h"
#include "platform/settings.h"

namespace {

// Opens (creates when missing) the key; false after the system error box.
bool OpenKey(plat::SettingsRoot root, const char* name) {
  int rc = plat::CreateSettingsKey(root, kEnvRegistryKey);
  if (rc >= 0) return true;
  ErrMsgFormat(nullptr, -rc, name);
  return false;
}

int GetRegistry(plat::SettingsRoot root, char* buffer, uint32_t* size, const char* name) {
  if (!buffer || !size || !name || !OpenKey(root, name)) return 0;
  plat::SettingValue value;
  int rc = plat::ReadSetting(root, kEnvRegistryKey, name, &value);
  if (rc < 0) ErrMsgFormat(nullptr, -rc, name);
  if (rc != 1) return 0;
  if (value.type == plat::kSettingDword) {
    if (*size < 4) {
      *size = 4;
      return 0;
    }
    std::memcpy(buffer, &value.word, 4);
    *size = 4;
    return 1;
  }
  uint32_t need = static_cast<uint32_t>(value.text.size()) + 1;
  if (*size < need) {
    *size = need;
    return 0;
  }
  std::memcpy(buffer, value.text.data(), value.text.size());
  buffer[value.text.size()] = '\0';
  *size = need;
  return 1;
}

int SetRegistry(plat::SettingsRoot root, const void* data, uint32_t size, uint32_t type, const char* name) {
  if (!name || (!data && size) || !OpenKey(root, name)) return 0;
  plat::SettingValue value;
  if (type == kEnvRegString) {
    const char* text = static_cast<const char*>(data);
    value.text.assign(text ? text : "", text ? strnlen(text, size) : 0);
  } else if (type == kEnvRegDword && size >= 4) {
    value.type = plat::kSettingDword;
    std::memcpy(&value.word, data, 4);
  } else {
    return 0;
  }
  int rc = plat::WriteSetting(root, kEnvRegistryKey, name, value);
  if (rc < 0) ErrMsgFormat(nullptr, -rc, name);
  return rc == 1 ? 1 : 0;
}

}  // namespace

int GetMachineRegistry(char* buffer, uint32_t* size, const char* name) {
  return GetRegistry(plat::SettingsRoot::kMachine, buffer, size, name);
}

int GetUserRegistry(char* buffer, uint32_t* size, const char* name) {
  return GetRegistry(plat::SettingsRoot::kUser, buffer, size, name);
}

int SetMachineRegistry(const void* data, uint32_t size, uint32_t type, const char* name) {
  return SetRegistry(plat::SettingsRoot::kMachine, data, size, type, name);
}

int SetUserRegistry(const void* data, uint32_t size, uint32_t type, const char* name) {
  return SetRegistry(plat::SettingsRoot::kUser, data, size, type, name);
}

int ENV_SetCrrPath() {
  char folder[kEnvPathBytes];
  SjisCopyBounded(folder, sizeof folder, plat::ProgramFolderWindows().c_str());
  return SetMachineRegistry(folder, static_cast<uint32_t>(std::strlen(folder)), kEnvRegString, "BIN Path");
}

char* ENV_GetRegBinPath() {
  static char path[kEnvPathBytes];
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  char read[kEnvPathBytes];
  uint32_t size = sizeof read;
  if (!GetMachineRegistry(read, &size, "BIN Path")) read[0] = '\0';
  std::memcpy(path, read, sizeof path);
  return path;
}
