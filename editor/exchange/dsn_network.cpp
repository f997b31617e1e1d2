// The network section. The records are read once into memory and grouped
// by net in the order the nets first appear, each net's pins in file order:
// what a scan of the remaining records for every net writes, without its
// square cost on large boards.
#include "editor/exchange/dsn_network.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/drc/drc_net_files.h"
#include "editor/shell/engine_env.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"

namespace {

constexpr size_t kFlushBytes = 1 << 20;

// A record's text field (NUL-terminated within its width) without blanks.
std::string Field(const char* text, size_t width) {
  std::string s(text, strnlen(text, width));
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// The net's name without blanks; a number no net group has is written as
// its decimal text, so two unknown nets never share a name.
std::string NetName(DDMContext* ctx, int32_t net) {
  char name[64] = {};
  SigLin_GetNetNo2NetName(ctx, net, name);
  name[sizeof name - 1] = '\0';
  return Field(name, sizeof name);
}

// Notes an open failure in the run's summary file (no error flag): 2, or 3
// when the summary file takes no more.
int OpenFailed(const char* listLine) {
  return DsnPut(DsnRun().errorList, DsnSjis(listLine)) ? kDsnCloseFailed : kDsnWriteFailed;
}

bool ReadRecords(const std::string& path, int32_t count, std::vector<NetTmpRec>* out) {
  const int fd = plat::os::OpenRead(path.c_str());
  if (fd < 0) return false;
  out->assign(static_cast<size_t>(count > 0 ? count : 0), NetTmpRec{});
  const long long want = static_cast<long long>(out->size() * sizeof(NetTmpRec));
  const long long got = want ? plat::os::ReadAt(fd, 0, out->data(), static_cast<size_t>(want)) : 0;
  plat::os::CloseFile(fd);
  if (got < want) out->resize(static_cast<size_t>(got > 0 ? got : 0) / sizeof(NetTmpRec));
  return true;
}

}  // namespace

int DsnNetworkWrite(plat::Hwnd owner, DsnFile*, int32_t count, const char* dsnPath, int variant) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  std::vector<NetTmpRec> recs;
  if (DrcNet_TmpPath().empty() || !ReadRecords(DrcNet_TmpPath(), count, &recs)) {
    if (ctx) DDM_Close(ctx);
    plat::MessageBox(owner, "テンポラリファイル・オープン・エラー 処理を中断します", "", plat::MB_OK | plat::MB_ICONERROR);
    return OpenFailed("テンポラリファイル・オープン・エラー ");
  }
  DsnFile* dsn = DsnFileOpen(owner, dsnPath, kDsnWrite, kDsnOpenExisting);
  if (!dsn) {
    if (ctx) DDM_Close(ctx);
    plat::MessageBeep(plat::MB_ICONERROR);
    plat::MessageBox(owner, "出力ファイル・オープン・エラー 処理を中断します", "", plat::MB_OK | plat::MB_ICONERROR);
    return OpenFailed("出力ファイル・オープン・エラー");
  }

  bool ok = true;
  std::string out = "(network\r\n";
  const auto flush = [&] {
    if (!out.empty()) ok = DsnPut(dsn, out) && ok;
    out.clear();
  };
  // The nets in the order they first appear, each with its records in file
  // order; records without a net (0 or below) are passed over.
  std::vector<int32_t> order;
  std::unordered_map<int32_t, std::vector<size_t>> pins;
  for (size_t i = 0; i < recs.size(); ++i) {
    const int32_t net = recs[i].logicalNet;
    if (net <= 0) continue;
    std::vector<size_t>& list = pins[net];
    if (list.empty()) order.push_back(net);
    list.push_back(i);
  }
  std::vector<std::string> classNames;
  for (const int32_t net : order) {
    const std::string name = ctx ? NetName(ctx, net) : std::to_string(net);
    if (variant == 1) classNames.push_back(name);
    out += "(net " + name + "\r\n (pins";
    for (const size_t i : pins[net])
      out += " " + Field(recs[i].partKey, sizeof recs[i].partKey) + "-" + Field(recs[i].pinName, sizeof recs[i].pinName);
    out += ")\r\n";
    if (pins[net].size() == 1) std::printf("ネットの行き先がありません %d\n", net);
    out += " )\r\n";
    if (out.size() >= kFlushBytes) flush();
  }
  if (ctx) DDM_Close(ctx);
  if (variant == 1) {
    out += "(class CLASS_00\r\n";
    for (size_t i = 0; i < classNames.size(); i += 9) {
      for (size_t k = i; k < i + 9 && k < classNames.size(); ++k) out += " " + classNames[k];
      out += "\r\n";
    }
    out += ")\r\n";
  }
  out += " )\r\n";
  if (variant == 0) out += ")\r\n";
  flush();
  const int closed = DsnFileClose(owner, dsn);
  return ok && closed ? 0 : kDsnWriteFailed;
}

int DsnNetTmpPrepare(plat::Hwnd owner, DsnFile* tmp, const char* dsnPath, int variant) {
  std::vector<DrcPartEntry> parts;
  DrcNet_CollectParts(&parts, 0);
  const uint32_t count = DrcNet_WriteNetTmp(owner, 1, parts);
  const int r = DsnNetworkWrite(owner, tmp, static_cast<int32_t>(count), dsnPath, variant);
  DrcNet_RemoveTmp();
  return r;
}
