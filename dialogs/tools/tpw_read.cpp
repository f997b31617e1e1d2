// The tools' reading of a second design file over the core's design-file
// reader: the directory's DAM codes are checked here first (the tools accept
// only the groups a design file is written with), then the reader streams the
// records through a sink that keeps the wanted pages. No design context is
// handed to the reader, so it claims no page numbers of the open store.
#include "dialogs/tools/tpw_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/files/design_reader.h"
#include "platform/paths.h"

namespace zev {
namespace {

constexpr char kOpenCaption[] = "TPWread";
constexpr char kPageCaption[] = "TPWparaCP";
constexpr uint32_t kSkippedGroups = (1u << 12) | (1u << 13);

bool GroupAccepted(uint32_t damCode) { return damCode == 0 || damCode == 10 || damCode == 11 || damCode == 12 || damCode == 13; }

// The header's mark and size and the directory's groups; the core reader
// checks the rest (records inside the file, sizes, page numbers).
bool DirectoryAccepted(const TpwSource& src) {
  TPWFileHeader head;
  if (!TPW_SourceRead(src, 0, &head, sizeof head)) return false;
  if (head.formatMark != 1 || head.fileSize != src.size) return false;
  TPWDirEntry dir[kTpwDirEntries];
  if (!TPW_SourceRead(src, kTpwHeaderBytes, dir, sizeof dir)) return false;
  for (const TPWDirEntry& e : dir) {
    if (e.count != 0 && !GroupAccepted(DAM_GetDamCode(e.rootPage))) return false;
  }
  return true;
}

struct Sink {
  const TpwReadRequest* request;
  bool refused = false;
};

int TakeRecord(void* user, DataPH* header, const void* data) {
  Sink& s = *static_cast<Sink*>(user);
  const auto& codes = s.request->codes;
  if (std::find(codes.begin(), codes.end(), header->dataCode) == codes.end()) return 1;
  TpwPage page{header->dataCode, static_cast<const uint8_t*>(data), header->pageSize - kDataPHBytes};
  if (!s.request->onPage || s.request->onPage(page)) return 1;
  s.refused = true;
  return -1;
}

TpwReadResult ReadSource(const TpwSource& src, const TpwReadRequest& request) {
  if (request.versionOut) *request.versionOut = 0;
  if (!DirectoryAccepted(src)) return TpwReadResult::kRefused;
  TpwReadOptions o;
  o.owner = request.owner;
  o.caption = kPageCaption;
  o.ctx = nullptr;
  o.mode = kTpwReadDesign;
  o.versionOut = request.versionOut;
  o.skipSignature = true;
  o.quiet = true;
  o.skipGroups = kSkippedGroups;
  Sink sink{&request};
  if (TPW_ReadRecords(src, o, TakeRecord, &sink)) return TpwReadResult::kOk;
  return sink.refused ? TpwReadResult::kPageFailed : TpwReadResult::kRefused;
}

}  // namespace

TpwReadResult TpwRead_File(const std::string& storedPath, const TpwReadRequest& request) {
  if (request.versionOut) *request.versionOut = 0;
  TpwSource src;
  if (storedPath.empty() || !TPW_OpenSource(plat::NativePath(storedPath), &src)) {
    ErrMsgFormat(request.owner, storedPath.empty() ? ENOENT : errno, kOpenCaption);
    return TpwReadResult::kOpenFailed;
  }
  TpwReadResult r = ReadSource(src, request);
  TPW_CloseSource(&src);
  return r;
}

TpwReadResult TpwRead_Bytes(const uint8_t* bytes, size_t size, const TpwReadRequest& request) {
  TpwSource src;
  src.mem = bytes;
  src.size = bytes ? size : 0;
  return ReadSource(src, request);
}

void TpwRead_CopyPrefix(const TpwPage& page, void* out, size_t n) {
  const size_t take = std::min<size_t>(n, page.data ? page.bytes : 0);
  if (take) std::memcpy(out, page.data, take);
  if (n > take) std::memset(static_cast<uint8_t*>(out) + take, 0, n - take);
}

}  // namespace zev
