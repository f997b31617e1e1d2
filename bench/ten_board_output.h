// The seeded ten-times board (488 mm, 6,000 parts of five pads, 100,000
// segments, 30,000 vias, 200 fills) as the open work file of an output
// benchmark: built with base sizes 30-32 for its three line widths and, when
// asked, 33 for its fill line; registered as the work store while the object
// lives. Peak RSS is reported beside the time.
#pragma once
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/shell/engine_env.h"
#include "tests/support/seeded_board.h"

namespace bench {

struct TenBoardDesign : void_passes_test::VoidDesign {
  void TestBody() override {}
};

class TenBoardOutput {
 public:
  explicit TenBoardOutput(bool fillLine) : b_(std::make_unique<TenBoardDesign>()) {
    b_->storeBytes = 1024u * 1048576u;
    b_->SetUp();
    seeded_board::Build(*b_, seeded_board::kTenTimes);
    const int32_t widths[] = {20000, 25000, 30000};
    for (int k = 0; k < 3; ++k) {
      b_->SetAperture(30 + k, widths[k], widths[k]);
      Row<ZLinTbl>(DDM_Open_LineLineTable(b_->ctx), k + 1)->aptNo = 30 + k;
    }
    if (fillLine) {
      b_->SetAperture(33, void_passes_test::kPlaneWidth, void_passes_test::kPlaneWidth);
      Row<PlnLinTbl>(DDM_Open_PlaneLineTable(b_->ctx), 1)->aptNo = 33;
    }
    ENGENV_SetWorkStore(b_->store);
  }
  ~TenBoardOutput() {
    ENGENV_SetWorkStore(nullptr);
    b_->TearDown();
  }
  TenBoardOutput(const TenBoardOutput&) = delete;
  TenBoardOutput& operator=(const TenBoardOutput&) = delete;

  TenBoardDesign& Design() { return *b_; }

  static void ReportPeakRss(benchmark::State& st) {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    st.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
  }

 private:
  template <typename T>
  static T* Row(void* table, int k) {
    return reinterpret_cast<T*>(static_cast<char*>(table) + kDataPHBytes + 16 + size_t(k) * sizeof(T));
  }
  std::unique_ptr<TenBoardDesign> b_;
};

}  // namespace bench
