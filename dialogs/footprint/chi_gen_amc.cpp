// The parameter file of the footprint generators.
#include "dialogs/footprint/chi_gen_amc.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dialogs/tables/zev_message.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

namespace zev {
namespace {

// Byte offsets inside one block (the record's layout).
constexpr size_t kDimsFirst = 4, kDimsEnd = 216;
// No range covers bytes 216 to 735, so a load leaves the record's own values there. The prefix's
// 20 bytes end at 760, exactly where the next range begins.
constexpr size_t kDummyVia = 736, kPrefix = 740, kPrefixBytes = 20;
constexpr size_t kOwnFirst = 760, kOwnEnd = 796;  // prefix switch and the generator's own fields
constexpr size_t kLetters = 796, kLettersBytes = 8;
constexpr size_t kMaskFirst = 804, kMaskEnd = 816;
constexpr size_t kParamPath = 816, kParamPathBytes = 260;
// These checks tie the plain numbers to the struct. A field moved in ChiGenParam stops the build
// here instead of silently shifting what is read from existing files.
static_assert(kDimsEnd == offsetof(ChiGenParam, folder) && kDummyVia == offsetof(ChiGenParam, dummyViaNo));
static_assert(kPrefix == offsetof(ChiGenParam, prefix) && kOwnFirst == offsetof(ChiGenParam, prefixOn));
static_assert(kLetters == offsetof(ChiGenParam, bga) + offsetof(ChiGenBgaBlock, skippedLetters));
static_assert(kMaskFirst == offsetof(ChiGenParam, maskShortenOn) && kMaskEnd == offsetof(ChiGenParam, paramFile));
static_assert(kParamPath == offsetof(ChiGenParam, paramFile) && kParamPathBytes == sizeof(ChiGenParam::paramFile));

// Copies the value out because the doubles sit at offsets such as 4 and 12, which are not
// multiples of 8; reading them through a cast pointer would be a misaligned access.
template <class T>
T At(const char* block, size_t offset) {
  T v;
  std::memcpy(&v, block + offset, sizeof v);
  return v;
}

bool Terminated(const char* block, size_t offset, size_t bytes) {
  return std::memchr(block + offset, 0, bytes) != nullptr;
}

// The lengths a dialog can store are at most a few hundred millimetres.
bool LengthOk(double v) { return std::isfinite(v) && v >= 0 && v <= 1000; }

// strnlen stops at the field's 260 bytes, so a path that fills the field without a terminator does
// not run on into the record's next bytes.
std::string StoredPath(const ChiGenParam& p) {
  const char* path = reinterpret_cast<const char*>(&p) + kParamPath;
  return std::string(path, strnlen(path, kParamPathBytes));
}

}  // namespace

std::string ChiAmcCompose(const std::string* old, int block, const ChiGenParam& param) {
  std::string own(reinterpret_cast<const char*>(&param), kChiAmcBlockBytes);
  // Only the copy's first word is cleared; the caller's record keeps its context.
  std::memset(own.data(), 0, 4);
  std::string out;
  out.reserve(kChiAmcFileBytes);
  for (int b = 0; b < kChiAmcBlocks; ++b) {
    const size_t at = b * kChiAmcBlockBytes;
    // With an old file of 4096 bytes and block 0 saved, block 1 ends at 4096 and is kept, while
    // blocks 2 and 3 would end at 6144 and 8192 and are filled from this record.
    if (b != block && old && old->size() >= at + kChiAmcBlockBytes) out.append(*old, at, kChiAmcBlockBytes);
    else out += own;
  }
  return out;
}

bool ChiAmcBlockValid(std::string_view file, int block) {
  // The exact size makes every fixed offset below lie inside the file, so this test has to come
  // first.
  if (block < 0 || block >= kChiAmcBlocks || file.size() != kChiAmcFileBytes) return false;
  const char* b = file.data() + block * kChiAmcBlockBytes;
  for (size_t off : {4, 12, 20, 28, 36, 44, 52, 68, 76, 84, 92, 100, 108, 144, 152, 160, 188, 768, 776, 808})
    if (!LengthOk(At<double>(b, off))) return false;
  for (size_t off : {60, 64, 784, 788})
    if (At<int32_t>(b, off) < 0 || At<int32_t>(b, off) > 1023) return false;
  const int32_t mode = At<int32_t>(b, 116);
  if (mode != 0 && mode != 1) return false;
  for (size_t off : {120, 124, 128, 180, 200, 208})
    if (At<int32_t>(b, off) < 0) return false;
  // Unlike the group above, these numbers may also be -1.
  for (size_t off : {132, 136, 140, 168, 172, 176, 184, 196, 204, 212})
    if (At<int32_t>(b, off) < -1) return false;
  const int32_t via = At<int32_t>(b, kDummyVia);
  if (via < 0 || via > 1023) return false;
  return Terminated(b, kPrefix, kPrefixBytes) && Terminated(b, kLetters, kLettersBytes);
}

bool ChiAmcApply(std::string_view file, int block, ChiGenParam* param) {
  // The whole block is checked before the first byte is written, which is what leaves the record
  // unchanged on false.
  if (!param || !ChiAmcBlockValid(file, block)) return false;
  const char* b = file.data() + block * kChiAmcBlockBytes;
  char* p = reinterpret_cast<char*>(param);
  std::memcpy(p + kDimsFirst, b + kDimsFirst, kDimsEnd - kDimsFirst);
  std::memcpy(p + kDummyVia, b + kDummyVia, 4);
  // The field is cleared and then takes at most 19 bytes, up to the file's terminator. The last
  // byte stays 0, and whatever the file holds after its terminator does not reach the record. The
  // letters below are handled alike, with at most 7 bytes.
  std::memset(p + kPrefix, 0, kPrefixBytes);
  std::memcpy(p + kPrefix, b + kPrefix, strnlen(b + kPrefix, kPrefixBytes - 1));
  std::memcpy(p + kOwnFirst, b + kOwnFirst, kOwnEnd - kOwnFirst);
  std::memset(p + kLetters, 0, kLettersBytes);
  std::memcpy(p + kLetters, b + kLetters, strnlen(b + kLetters, kLettersBytes - 1));
  std::memcpy(p + kMaskFirst, b + kMaskFirst, kMaskEnd - kMaskFirst);
  return true;
}

int ChiAmcSave(int block, const ChiGenParam& param) {
  const std::string stored = StoredPath(param);
  const std::string shown = plat::DisplayPath(stored);
  if (stored.empty()) {
    ZevMessage(kMsgOpenWrite, shown);
    return 0;
  }
  const std::string native = plat::ResolveExisting(plat::NativePath(stored));
  long long size = 0, stamp = 0;
  std::string old;
  const bool exists = plat::os::FileStamp(native, &size, &stamp);
  if (exists) {
    if (ZevMessage(kMsgOverwrite, shown) != plat::IDYES) return 0;
    // The other generators' blocks come from this content. If it cannot be read, saving stops,
    // since going on would lose them.
    if (!plat::os::ReadWholeFile(native, &old)) {
      ZevMessage(kMsgOpenWrite, shown);
      return 0;
    }
  }
  // The old file stays whole until the new one is complete.
  if (!plat::os::ReplaceFileContent(native, ChiAmcCompose(exists ? &old : nullptr, block, param))) {
    ZevMessage(kMsgOpenWrite, shown);
    return 0;
  }
  return 1;
}

int ChiAmcLoad(int block, ChiGenParam* param) {
  if (!param) return 0;
  const std::string stored = StoredPath(*param);
  std::string file;
  // The tests run in order and stop at the first failure, so an empty path is never opened. All
  // three failures end in the same message.
  if (stored.empty() || !plat::os::ReadWholeFile(plat::ResolveExisting(plat::NativePath(stored)), &file) ||
      !ChiAmcApply(file, block, param)) {
    ZevMessage(kMsgOpenRead, plat::DisplayPath(stored));
    return 0;
  }
  return 1;
}

}  // namespace zev
