// Fuzz target of the netlist readers: every input is written as a netlist
// file and read into a small design (two parts) by the net input, as a
// ".net" file and as an ".inn" file, then by both passes of the netlist
// update, whose edits are applied. Message boxes are answered at once; the
// progress box runs on an offscreen application.
#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/figures/pds_netin.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/common_settings.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/netlist_edit_nets.h"
#include "editor/nets/net_edit_log.h"
#include "editor/nets/netin_file.h"
#include "editor/nets/netin_reader.h"
#include "editor/nets/netlist_update.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/editor/nets/netlist_parts.h"
#include "tests/fuzz/fuzz_design.h"

namespace {

std::string g_folder;  // native, ending with '/'

DDMContext* SmallDesign() {
  DDMContext* ctx = FuzzDesign();
  dam_Clear();
  DDM_ClearContext(ctx);
  CCC_Reset();
  DDM_Initialize(ctx, nullptr);
  tolva::test::AddNetlistPart(ctx, "U1", 3, 0, 0, 1000);
  tolva::test::AddNetlistPart(ctx, "U2", 3, 0, 5000, 1000);
  int32_t next = 1;
  DDM_EdtNetList_AddNet(ctx, nullptr, "GND", "U1-1", 0, 0, &next);
  DDM_EdtNetList_AddPin(ctx, nullptr, "GND", "U2-1", 0, 0, &next);
  return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  char dir[] = "/tmp/netlist_fuzzXXXXXX";
  if (!mkdtemp(dir)) std::abort();
  g_folder = std::string(dir) + "/";
  plat::SetFileDialogHook([](const plat::FileDialogCall&) { return std::string(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(g_folder + "fuzz.net", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const std::string folder = plat::WindowsPath(g_folder);
  EnvPathFile netlist{}, log{};
  std::snprintf(netlist.folder, sizeof netlist.folder, "%s", folder.c_str());
  std::snprintf(netlist.file, sizeof netlist.file, "fuzz.net");
  log = netlist;
  std::snprintf(log.file, sizeof log.file, "fuzz.NIL");

  // The net input, as a ".net" file and as an ".inn" file.
  for (NetInFileKind kind : {NetInFileKind::kNet, NetInFileKind::kInn}) {
    DDMContext* ctx = SmallDesign();
    NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
    s.netFileCount = 1;
    s.innFileCount = 1;
    s.netFiles[0] = netlist;
    s.innFiles[0] = netlist;
    NetInFile* logFile = NetIn_OpenFile(nullptr, log, NetInOpen::kLogCreate);
    int32_t counter = 1;
    NetIn_ReadNetFile(nullptr, ctx, logFile, &s, kind, 0, &counter, nullptr);
    NetIn_CloseFile(nullptr, logFile);
  }

  // The update: pass 1; pass 2 over every net pass 1 indexed, faults or not,
  // so that hostile bytes reach the comparison too; then the edits applied.
  DDMContext* ctx = SmallDesign();
  NetListUpdateParam p{};
  std::snprintf(p.inputFolder, sizeof p.inputFolder, "%s", folder.c_str());
  std::snprintf(p.inputName, sizeof p.inputName, "fuzz.net");
  NetListUpdate_SetLog(&p, folder + "fuzz.NEL");
  p.ratsLevel = 1;
  p.ratsLine = 1;
  int32_t counter = 1;
  NetListUpdate_CheckFile(ctx, nullptr, &p, &counter);
  if (NetListUpdate_Compare(ctx, nullptr, &p) == 0) NetListUpdate_Apply(ctx, nullptr, nullptr, &p);
  if (p.renames) MemFree(nullptr, p.renames, "netlist_fuzz");
  NetEdit_FreeList(p.edits);
  delete p.fileIndex;
  return 0;
}
