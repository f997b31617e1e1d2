// File, mapping and disk services over the operating system: the work file,
// the files the core library reads whole, and positioned reads and writes of
// the design files.
// Paths are native (UTF-8). Failures return false/null and leave errno set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat::os {

// Opens an existing file for reading and writing and takes its exclusive
// lock without waiting. -1 when it cannot be opened or is locked (errno
// EWOULDBLOCK then); errno ENOENT when it does not exist.
int OpenLocked(const std::string& path);
// Creates a new file (never an existing one), locks it and reserves 'size'
// bytes on disk; the file appears under its name only once locked. -1 on
// failure (errno EEXIST when the name was taken meanwhile), and no file is
// left behind.
int CreateLocked(const std::string& path, size_t size);
// Test hook: called by CreateLocked after the file is made, before it is locked.
void SetBeforeWorkLockHook(void (*hook)());
// A write past the file-size limit fails with EFBIG instead of ending the
// program. Called by the calls that create or grow files (so a tool that
// writes without the program's start-up is not ended either); idempotent.
void IgnoreFileSizeSignal();
// The program's start-up: besides the file-size limit, a write to a pipe or
// socket whose reader has gone fails with EPIPE instead of ending the program.
void IgnoreWriteSignals();
// Sets the file's size to 'size' with the space reserved on disk. False on failure.
bool Resize(int fd, size_t size);
// Size of an open file, or -1.
long long FileSize(int fd);
// False when the close reported an error (errno set): data written may be lost.
bool CloseFile(int fd);

// The whole file mapped shared for reading and writing, or null.
void* MapFile(int fd, size_t size);
// A private zero-filled mapping of 'size' bytes, or null; it starts on a
// 2 MB boundary and is backed by huge pages where the system allows.
void* MapMemory(size_t size);
// Faults in [at, at + bytes) of a private mapping for writing now, in one
// call, rather than page by page on first use. Contents are unchanged; does
// nothing where the system cannot.
void PrefaultWrite(void* at, size_t bytes);
void Unmap(void* view, size_t size);
bool Flush(void* view, size_t size);

// Free bytes on the disk holding 'path' (bytes per block x free blocks).
bool FreeBytes(const std::string& path, unsigned long long* bytes);

// Opens an existing file for reading; -1 on failure.
int OpenRead(const std::string& path);
// Reads up to n bytes at 'offset'; the count read, or -1.
long long ReadAt(int fd, unsigned long long offset, void* buf, size_t n);
// Writes all n bytes at 'offset'; the count written (short when a write
// failed part way), or -1.
long long WriteAt(int fd, uint64_t offset, const void* buf, size_t n);
// Sets the file's length (no space reserved). False on failure.
bool Truncate(int fd, uint64_t size);
// Opens a file for reading and writing, creating it when missing and
// emptying it first when 'fresh'; -1 on failure (errno set).
int OpenReadWrite(const std::string& path, bool fresh);
// Creates a new file for writing (fails when it exists); -1 on failure.
int CreateNew(const std::string& path);
// Writes n bytes; the count written, or -1.
long long Write(int fd, const void* buf, size_t n);
bool Unlink(const std::string& path);

// The whole content of a file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* content);
}  // namespace plat::os

namespace plat::os {

// The size and the modification time (nanoseconds since the epoch) of a file;
// false when it does not exist or cannot be examined.
bool FileStamp(const std::string& path, long long* size, long long* modifiedNs);

}  // namespace plat::os
