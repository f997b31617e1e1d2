// Speed of saving and loading a design file of about 240 MB of pages (2400
// figure pages of 100 kB under 48 levels), beside a plain write and a plain
// read of the same bytes to and from the same folder. "MB/s" is the rate over
// the file's bytes. The writer flushes the file to disk before renaming it, so
// the plain write does too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

constexpr int kPages = 2400;
constexpr int kRecords = 1700;  // 102 000 bytes a page
constexpr uint32_t kStoreBytes = 400u * 1048576;

const std::string& Folder() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "tolva_design_bench").string() + "/";
    std::filesystem::create_directories(d + "home");
    setenv("TOLVA_HOME", (d + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", d.c_str(), 1);
    plat::SetMessageBoxHook([](const plat::MessageBoxCall&) { return plat::IDOK; });
    return d;
  }();
  return dir;
}

DdmPathRecord PathOf(const char* name) {
  DdmPathRecord p;
  TPW_MakePathRecord(plat::WindowsPath(Folder()).c_str(), name, &p);
  return p;
}

struct Design {
  WPSHandle store;
  DDMContext* ctx;
  Design() {
    Folder();
    store = WPS_OpenInMemory(kStoreBytes);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    DAMHandle* dam = DDM_GetDamHandle(ctx);
    for (int i = 0; i < kPages; ++i) {
      auto* data = static_cast<char*>(DAM_CreatePage(dam, kDamFigLines, kPageCodeFigLines, 60 * kRecords));
      DataPH* h = DAM_GetPageHeader(data);
      h->max = kRecords;
      h->cnt = kRecords;
      for (int r = 0; r < kRecords; ++r) {
        int16_t kind = 1297;
        std::memcpy(data + 60 * r + 4, &kind, 2);
        int32_t x = i * 1000 + r;
        std::memcpy(data + 60 * r + 22, &x, 4);
      }
      DDM_AddPageToLevelPage(ctx, data, 1 + i % 48);
    }
  }
  ~Design() {
    DDM_Close(ctx);
    WPS_Close(store);
  }
};

Design& TheDesign() {
  static Design* d = new Design;
  return *d;
}

uint64_t FileBytes(const std::string& path) { return std::filesystem::file_size(path); }

void BM_SaveDesign(benchmark::State& state) {
  Design& d = TheDesign();
  DdmPathRecord p = PathOf("bench.tpw");
  for (auto _ : state) {
    if (DDM_SaveTPW(nullptr, d.ctx, &p, 0, "bench", nullptr) != 1) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes(Folder() + "bench.tpw")));
}
BENCHMARK(BM_SaveDesign)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadDesign(benchmark::State& state) {
  Design& d = TheDesign();
  DdmPathRecord p = PathOf("bench.tpw");
  if (!std::filesystem::exists(Folder() + "bench.tpw")) DDM_SaveTPW(nullptr, d.ctx, &p, 0, "bench", nullptr);
  int32_t version = 0;
  for (auto _ : state) {
    if (DDM_LoadTPW(nullptr, d.ctx, &p, 0, &version, "bench", nullptr, 0, 0) != 1) state.SkipWithError("load failed");
  }
  state.counters["level_pages"] = DDM_Open_PCBInfData(d.ctx)->lists[2].count;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes(Folder() + "bench.tpw")));
}
BENCHMARK(BM_LoadDesign)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same bytes written in 8 MB pieces to a new file and flushed.
void BM_PlainWrite(benchmark::State& state) {
  std::string path = Folder() + "bench.tpw";
  std::string bytes;
  {
    std::ifstream f(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  std::string copy = Folder() + "plain.bin";
  for (auto _ : state) {
    int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (size_t at = 0; at < bytes.size(); at += 8u << 20) {
      size_t n = std::min<size_t>(8u << 20, bytes.size() - at);
      if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) state.SkipWithError("write failed");
    }
    ::fsync(fd);
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same bytes read in 8 MB pieces into memory.
void BM_PlainRead(benchmark::State& state) {
  std::string path = Folder() + "bench.tpw";
  std::vector<char> buf(FileBytes(path));
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    for (size_t at = 0; at < buf.size(); at += 8u << 20) {
      size_t n = std::min<size_t>(8u << 20, buf.size() - at);
      if (::pread(fd, buf.data() + at, n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) {
        state.SkipWithError("read failed");
      }
    }
    ::close(fd);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buf.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
