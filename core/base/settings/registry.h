// The program's registry values: one key, "Software\Pelbrix\Tolva", under the
// machine-wide and the per-user root of the settings store. Every call opens
// the key (creating it when missing), does one read or one write, and keeps
// nothing: no value is cached.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

inline constexpr const char* kEnvRegistryKey = "Software\\Pelbrix\\Tolva";
inline constexpr uint32_t kEnvRegString = 1;
inline constexpr uint32_t kEnvRegDword = 4;
inline constexpr int kEnvPathBytes = 260;

// Reads value 'name' into buffer (*size bytes). A string arrives terminated and
// *size becomes its length with the terminator; a word takes 4 bytes. 1 when
// read; 0 when the value is missing (no message), does not fit (*size then
// gives the room it needs) or the key cannot be opened (the system error box
// with the value name as caption).
QNT_API int GetMachineRegistry(char* buffer, uint32_t* size, const char* name);
QNT_API int GetUserRegistry(char* buffer, uint32_t* size, const char* name);

// Writes value 'name': type 1 stores the string of 'size' bytes (up to its
// first NUL), type 4 the 32-bit word in the first 4 bytes. 1 when written; 0
// for another type or when the key cannot be opened or written (the box as
// above; the old value then stays).
QNT_API int SetMachineRegistry(const void* data, uint32_t size, uint32_t type, const char* name);
QNT_API int SetUserRegistry(const void* data, uint32_t size, uint32_t type, const char* name);

// Writes the program's working folder as "BIN Path" (machine-wide): the
// program never changes its current directory, and what it resolves there it
// resolves in the program folder, so that is the folder written.
QNT_API int ENV_SetCrrPath();
// "BIN Path" of the machine-wide key in a process-wide buffer of 260 bytes,
// terminated; empty when the value cannot be read.
QNT_API char* ENV_GetRegBinPath();
