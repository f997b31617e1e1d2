// Writing a large file in place of another through a temporary file beside it,
// so that the old file stays whole until the new one is complete; and the
// other file services of the design-file functions. Paths are native (UTF-8).
// Failures return -1/false and leave errno set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::os {

// Opens an existing file for reading; -1 on failure.
int OpenRead(const std::string& path);
// A new, empty temporary file in the folder of 'target' (a hidden name made
// from the target's); its path in *tmpPath. -1 on failure.
int CreateTempBeside(const std::string& target, std::string* tmpPath);
// Writes all n bytes at 'offset'; the count written, or -1.
long long WriteAt(int fd, uint64_t offset, const void* buf, size_t n);
// Sets the file's length (no space reserved). False on failure.
bool Truncate(int fd, uint64_t size);
// Flushes the file to disk and closes it; false when either fails (the
// descriptor is closed in any case).
bool SyncAndClose(int fd);
// Renames 'from' over 'to' (replacing it) and flushes the folder.
bool RenameOver(const std::string& from, const std::string& to);
// The machine's name (the host name), empty when it cannot be read.
std::string ComputerName();

}  // namespace plat::os
