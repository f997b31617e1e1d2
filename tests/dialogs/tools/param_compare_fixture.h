// A design initialised with its default tables and saved once by the design
// writer, for the comparison's tests: the saved file is the master, the open
// design (edited by a test) the current side. Pages are edited in place by
// their byte offsets, as the comparison reads them.
#pragma once
#include "core/db/files/db_init.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/tools/param_compare_model.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace tolva::test {

// A design file taken apart into its directory entries and page records, to
// be changed and put together again with its offsets and sizes recomputed.
struct TpwParts {
  struct Record {
    DataPH head;
    std::string data;
  };
  struct Entry {
    TPWDirEntry dir;
    std::vector<Record> records;
  };
  TPWFileHeader header{};
  std::vector<Entry> entries;  // the used entries, in directory order

  static TpwParts Split(const std::string& file) {
    TpwParts p;
    std::memcpy(&p.header, file.data(), sizeof p.header);
    for (int i = 0; i < kTpwDirEntries; ++i) {
      Entry e;
      std::memcpy(&e.dir, file.data() + kTpwHeaderBytes + 16 * i, 16);
      if (e.dir.count == 0) continue;
      size_t at = e.dir.offset;
      for (int k = 0; k < e.dir.count; ++k) {
        Record r;
        std::memcpy(&r.head, file.data() + at, sizeof r.head);
        r.data = file.substr(at + kDataPHBytes, r.head.pageSize - kDataPHBytes);
        at += r.head.pageSize;
        e.records.push_back(std::move(r));
      }
      p.entries.push_back(std::move(e));
    }
    return p;
  }
  // The record of page code 'code' (version bits ignored), or null.
  Record* Find(uint32_t code) {
    for (Entry& e : entries)
      for (Record& r : e.records)
        if ((r.head.dataCode & ~0xFu) == code) return &r;
    return nullptr;
  }
  std::string Join() const {
    std::string dir(kTpwDirBytes, '\0'), body;
    size_t at = kTpwFirstRecord;
    for (size_t i = 0; i < entries.size(); ++i) {
      TPWDirEntry d = entries[i].dir;
      d.offset = static_cast<uint32_t>(at);
      d.count = static_cast<int32_t>(entries[i].records.size());
      size_t bytes = 0;
      for (const Record& r : entries[i].records) {
        DataPH h = r.head;
        h.pageSize = static_cast<uint32_t>(kDataPHBytes + r.data.size());
        body.append(reinterpret_cast<const char*>(&h), sizeof h);
        body += r.data;
        bytes += h.pageSize;
      }
      d.bytes = static_cast<uint32_t>(bytes);
      at += bytes;
      std::memcpy(dir.data() + 16 * i, &d, 16);
    }
    TPWFileHeader h = header;
    h.fileSize = static_cast<uint32_t>(at);
    return std::string(reinterpret_cast<const char*>(&h), sizeof h) + dir + body;
  }
};

class CompareDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = WPS_OpenInMemory(64u * 1048576u);
    ctx_ = DDM_Open(store_);
    ASSERT_NE(ctx_, nullptr);
    ASSERT_EQ(DDM_Initialize(ctx_, nullptr), 1);
    ASSERT_EQ(Save("master.tpw"), 1);
  }
  void TearDown() override {
    DDM_Close(ctx_);
    WPS_Close(store_);
  }

  // Saves the open design as 'name' in the test's folder; 1 on success.
  int Save(const std::string& name) { return TPW_WriteDesignFile(nullptr, ctx_, Native(name), "test", nullptr); }
  static std::string Native(const std::string& name) { return TempDir() + name; }
  static std::string Stored(const std::string& name) { return plat::WindowsPath(Native(name)); }
  static std::string Bytes(const std::string& name) {
    std::ifstream in(Native(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Native(name), std::ios::binary) << bytes;
  }

  // The open design's page of a table, writable.
  uint8_t* Page(zev::CompareTable t) { return const_cast<uint8_t*>(zev::CurrentTablesOf(ctx_)[t].data); }
  size_t PageSize(zev::CompareTable t) { return zev::CurrentTablesOf(ctx_)[t].size; }
  template <typename T>
  void Put(zev::CompareTable t, size_t at, T v) {
    ASSERT_LE(at + sizeof v, PageSize(t));
    std::memcpy(Page(t) + at, &v, sizeof v);
  }
  template <typename T>
  T Get(zev::CompareTable t, size_t at) {
    T v{};
    std::memcpy(&v, Page(t) + at, sizeof v);
    return v;
  }

  // Reads 'name' as the master against the open design.
  zev::TpwReadResult Read(zev::ParamComparison& cmp, const std::string& name = "master.tpw") {
    return zev::ReadMasterFile(cmp, Stored(name), zev::CurrentTablesOf(ctx_), nullptr);
  }

  WPSHandle store_ = nullptr;
  DDMContext* ctx_ = nullptr;
};

}  // namespace tolva::test
