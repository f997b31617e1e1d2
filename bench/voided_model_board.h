// A shared model board (tests/support/model_board.h) with every plane voided,
// for the benchmarks of what runs after the void pass (the design rule check,
// the Gerber output). Voiding the large board takes many minutes, so the
// voided design is saved once with the core's writer to
// /tmp/tolva-model-<preset>-voided.tpw (TOLVA_VOIDED_DIR names another
// folder) and read from there by later runs
// (made again when the model is newer than the file, or the file does not
// read). The file is written under a name of its own and renamed when
// complete, so programs running at once never read half a file.
//
// Use:
//   voided_model_board::Voided& v = voided_model_board::Get();  // the preset's, once per process
//   v.ok, v.d->ctx, v.board.levels, v.board.clearance, v.board.nets
// The engine's work store is the board's. v.board.planes is empty on a board
// read from the file (the nominal planes are gone after the void anyway).
// Remove the file to void the board again (the void pass changed).
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/bench_board.h"
#include "bench/voided_planes_digest.h"
#include "core/base/heap/heap.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/nets/net_group_query.h"
#include "core/void/passes/void_net_index.h"
#include "editor/shell/engine_env.h"
#include "platform/free_cores.h"
#include "platform/paths.h"
#include "tests/support/model_board.h"

namespace voided_model_board {

struct ModelDesign : model_board::VoidDesign {
  void TestBody() override {}
};

// TOLVA_MODEL_PRESET: small, medium or large; medium when unset.
inline std::string Preset() {
  const char* preset = std::getenv("TOLVA_MODEL_PRESET");
  return preset && *preset ? preset : "medium";
}

inline std::string FileName(const std::string& preset) { return "tolva-model-" + preset + "-voided.tpw"; }
// TOLVA_VOIDED_DIR: the folder of the saved boards (ending in a slash); /tmp/
// when unset.
inline std::string Folder() {
  const char* dir = std::getenv("TOLVA_VOIDED_DIR");
  return dir && *dir ? dir : "/tmp/";
}
inline std::string FilePath(const std::string& preset) { return Folder() + FileName(preset); }

struct Voided {
  std::unique_ptr<ModelDesign> d = std::make_unique<ModelDesign>();
  model_board::Board board;
  bool ok = false;      // every plane voided (and, when read, the file read whole)
  bool loaded = false;  // read from the saved file rather than voided in this process
  double seconds = 0;   // building and voiding, or reading the file
};

namespace detail {

inline DdmPathRecord PathOf(const std::string& name) {
  DdmPathRecord p;
  TPW_MakePathRecord(plat::WindowsPath(Folder()).c_str(), name.c_str(), &p);
  return p;
}

// The board of the loaded design: its measures from the model, its nets by
// name as the design holds them, and the parts placed again as the check
// and the outputs read them (the design file keeps placed parts in the form
// the void pass reads, not in that one).
inline void Reload(ModelDesign& d, const QJsonObject& m, model_board::Board* b) {
  *b = model_board::Measures(m);
  int32_t count = 0;
  NetGrpPhysEntry* nets = DDM_GetNetGrpDataPhys(d.ctx, nullptr, &count);
  for (int32_t i = 0; i < count; ++i) b->nets.emplace(nets[i].netName, nets[i].netNo);
  MemFree(nullptr, nets, nullptr);
  if (PDP_ModuleInit(d.ctx) != 1) throw std::runtime_error("no part class page");
  model_board::PlaceParts(d, m, b, model_board::PartForm::kShapes);
}

inline bool NewerThan(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_mtime >= sb.st_mtime;
}

}  // namespace detail

// The preset's voided board: read from its file when that is there and
// newer than the model, else built, voided (on every worker thread) and
// saved; the time and the stored pieces' digest are printed.
inline std::unique_ptr<Voided> Make(const std::string& preset) {
  auto v = std::make_unique<Voided>();
  const auto t0 = std::chrono::steady_clock::now();
  v->d->storeBytes = (preset == "large" ? 3072u : 1024u) * 1048576u;
  v->d->SetUp();
  const std::string json = model_board::JsonPath(preset);
  const QJsonObject model = model_board::ReadModel(json);
  ENGENV_SetWorkStore(v->d->store);
  if (detail::NewerThan(FilePath(preset), json)) {
    DdmPathRecord p = detail::PathOf(FileName(preset));
    int32_t version = 0;
    if (DDM_LoadTPW(nullptr, v->d->ctx, &p, 0, &version, "model board", nullptr, 0, 0) == 1) {
      detail::Reload(*v->d, model, &v->board);
      v->ok = v->loaded = true;
      v->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      return v;
    }
    std::fprintf(stderr, "%s does not read; voiding the board again\n", FilePath(preset).c_str());
    ENGENV_SetWorkStore(nullptr);
    v = std::make_unique<Voided>();
    v->d->storeBytes = (preset == "large" ? 3072u : 1024u) * 1048576u;
    v->d->SetUp();
    ENGENV_SetWorkStore(v->d->store);
  }
  DDM_Initialize(v->d->ctx, nullptr);
  v->board = model_board::Build(*v->d, model);
  v->ok = true;
  // The batch takes its worker count as given (0 or 1 voids in turn): the
  // cores free at the start, as the check's pools take.
  const int threads = plat::FreeCores();
  {
    // As the command keeps it over its run: the index of what can reach each
    // plane, made once and shared by the workers.
    VoidNetIndexScope index(v->d->ctx);
    for (int code : model_board::VoidPlanes(v->d->ctx, v->board, threads)) v->ok = v->ok && code == kVoidDone;
  }
  v->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::fprintf(stderr, "the %s board built and voided in %.1f s on %d threads\n", preset.c_str(), v->seconds, threads);
  bench::DigestStoredPieces(v->board.levels);
  if (v->ok) {
    const std::string part = FileName(preset) + "." + std::to_string(::getpid());
    DdmPathRecord p = detail::PathOf(part);
    if (DDM_SaveTPW(nullptr, v->d->ctx, &p, 0, "model board", nullptr) != 1 ||
        std::rename((Folder() + part).c_str(), FilePath(preset).c_str()) != 0) {
      std::fprintf(stderr, "the voided board was not saved to %s\n", FilePath(preset).c_str());
      ::unlink((Folder() + part).c_str());
    }
  }
  return v;
}

// The preset's voided board, made on first use and kept for the process
// (the benchmarks' program folder set first).
inline Voided& Get() {
  static std::unique_ptr<Voided> v = (bench::Folder(), Make(Preset()));
  return *v;
}

}  // namespace voided_model_board
