// Replacing a file without a window in which it is lost: the new content goes
// to a temporary file beside the target, is flushed to disk, and is renamed
// over the target, whose folder is then flushed so the rename survives a
// crash. Until the rename the old file stays whole. Paths are native (UTF-8).
// Failures return -1/false and leave errno set.
//
// ReplaceFileContent does all of it for content held in memory; writers that
// build a file by positioned writes use the steps (CreateTempBeside, then
// SyncAndClose and RenameOver, or os::Unlink of the temporary file on failure).
#pragma once
#include <string>
#include <string_view>

namespace plat::os {

// Replaces the file 'target' by one holding 'bytes' (mode 0644 less the
// umask). On failure the old file, if any, is unchanged and no temporary file
// is left.
bool ReplaceFileContent(const std::string& target, std::string_view bytes);

// A new, empty temporary file in the folder of 'target', named from the
// target's name with a leading dot (mode 0644 less the umask); its path in
// *tmpPath. -1 on failure.
int CreateTempBeside(const std::string& target, std::string* tmpPath);
// Flushes the file to disk and closes it; false when either fails (the
// descriptor is closed in any case).
bool SyncAndClose(int fd);
// Tests: while on, every SyncAndClose fails as a disk that cannot write back
// would (EIO; the descriptor is still closed).
void SetSyncFailsForTests(bool on);
// Renames 'from' over 'to' (replacing it) and flushes the folder; a failure of
// that last flush loses nothing already visible and is not reported.
bool RenameOver(const std::string& from, const std::string& to);

// A new temporary name beside 'to' (CreateTempBeside's form) naming the file
// 'from' too: a hard link, or a copy where the file system has none. Renamed
// over 'to' it makes 'to' name that file without a moment in which 'to' is
// missing. False on failure (no temporary file left).
bool LinkBeside(const std::string& from, const std::string& to, std::string* tmpPath);

// Removes the temporary files CreateTempBeside made for 'target' whose
// process is no longer running (a writer killed half-way). Files of this
// process and of running ones stay.
void RemoveStaleTempsBeside(const std::string& target);

}  // namespace plat::os
