// A complete design (initialised) in a memory store, with helpers to name
// files in the test's folder, to snapshot every page of the store and to
// build design files byte by byte.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/files/tpw_format.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/rats.h"
#include "core/nets/sig_pages.h"
#include "platform/paths.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/support/test_env.h"

namespace tolva::test {

// One page as the store holds it: its header image and data.
struct PageImage {
  DataPH head;
  std::string data;
};
using StoreImage = std::map<DAMPageNo, PageImage>;

inline StoreImage SnapshotStore(WPSHandle store) {
  StoreImage out;
  for (uint32_t code = 0; code < static_cast<uint32_t>(kDamCodesWithPages); ++code) {
    for (DataPH* p = DAM_GetChainHead(store, code); p; p = DAM_LookupPage(store, p->olderPage)) {
      out[p->pageNo] = {*p, std::string(reinterpret_cast<char*>(p) + kDataPHBytes, p->pageSize - kDataPHBytes)};
    }
  }
  return out;
}

// True when both images hold the same pages with the same headers and data.
inline bool SameStore(const StoreImage& a, const StoreImage& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [no, page] : a) {
    const auto it = b.find(no);
    if (it == b.end() || it->second.data != page.data ||
        std::memcmp(&it->second.head, &page.head, sizeof page.head) != 0)
      return false;
  }
  return true;
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <typename T>
T At(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}
template <typename T>
void PutAt(std::string& bytes, size_t offset, T v) {
  std::memcpy(bytes.data() + offset, &v, sizeof v);
}

struct DesignStore : MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    DDM_Initialize(ctx, nullptr);
  }
  // A path record naming 'name' in the test's folder.
  static DdmPathRecord PathOf(const char* name) {
    DdmPathRecord p;
    TPW_MakePathRecord(plat::WindowsPath(TempDir()).c_str(), name, &p);
    return p;
  }
  static std::string Native(const char* name) { return TempDir() + name; }
};

// A rats page of four preformatted slots in the net 'netNo' whose first slot
// holds a live rats (count 1); the other three stay unused.
inline DAMPageNo AddOneRatsOfFour(DDMContext* ctx, int32_t netNo) {
  void* page = DDM_RatsPageCreate(ctx, 4);
  DAM_SetCount(DDM_GetDamHandle(ctx), page, 1);
  const int32_t ends[] = {100, 200, 300, 400};
  for (int i = 0; i < 4; ++i) RecPut<int32_t>(page, 16 + offsetof(Rats, x1) + 4 * i, ends[i]);
  DAMPageNo no = DAM_GetPageNo(DDM_GetDamHandle(ctx), page);
  DDM_NetGrpAddDataPage(ctx, page, netNo, "N", "");
  return no;
}

// The bytes of a rats page's slots behind its first one.
inline std::string UnusedRatsSlots(DDMContext* ctx, DAMPageNo no) {
  void* page = DAM_GetPage(DDM_GetDamHandle(ctx), no);
  if (!page) return {};
  return std::string(static_cast<const char*>(page) + 16 + kRatsBytes, 3 * kRatsBytes);
}

// A complete design in a work file on disk (so a pack can back it up).
struct WorkFileDesign : DesignStore {
  void SetUp() override {
    WriteFileBytes(plat::ProgramFolder() + "dozar.are", "%wpssize:128\r\n");
    store = WPS_Open(nullptr, "qntolva.wps");
    ASSERT_NE(store, nullptr);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
  }
};

// A design file image built by hand: header, directory and records.
struct FileBuilder {
  std::string bytes = std::string(kTpwFirstRecord, '\0');
  int entry = -1;
  int32_t version = kTpwDesignVersion;

  void Begin(int index, DAMPageNo root) {
    entry = index;
    TPWDirEntry e{root, 0, static_cast<uint32_t>(bytes.size()), 0};
    std::memcpy(bytes.data() + kTpwHeaderBytes + 16 * index, &e, sizeof e);
  }
  // Appends a record with the data code (version included) and data.
  void Add(DAMPageNo no, uint32_t codeWithVersion, const std::string& data, int32_t max = 0, int32_t cnt = 0) {
    DataPH h{};
    h.pageNo = no;
    h.pageSize = static_cast<uint32_t>(kDataPHBytes + data.size());
    h.dataCode = codeWithVersion;
    h.max = max;
    h.cnt = cnt;
    bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
    bytes += data;
    size_t at = kTpwHeaderBytes + 16 * entry;
    PutAt<int32_t>(bytes, at + 4, At<int32_t>(bytes, at + 4) + 1);
    PutAt<uint32_t>(bytes, at + 12, At<uint32_t>(bytes, at + 12) + h.pageSize);
  }
  std::string Finish() {
    TPWFileHeader head{};
    head.version = version;
    std::memcpy(head.signature, "QNQV", 4);
    head.formatMark = 1;
    head.fileSize = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &head, sizeof head);
    return bytes;
  }
};

}  // namespace tolva::test
