// The headless member of concurrent design (core library and platform, no
// widgets), one of three processes of the three-process test: the parent
// seeds its design, saves it as the design file "seed.tpw" beside
// PORT_FILE, opens the design manager, writes its port and joins; a child
// loads that design file as a child does and joins on that port. Once all
// three have joined, it runs its seeded script on its own design, sends the
// quiet marker, waits for the others' markers and writes the normalised dump
// of its design. Received updates go through tzc_ApplyUpdate. Any box a
// member would show fails the run, except the parent manager's, which it
// writes to DUMP_FILE.posted (one text a line) before it ends.
//
//   tzm_member parent|child INDEX PORT_FILE EDITS SEED DUMP_FILE [slow]
//
// "slow" waits a millisecond after each edit (a member to be killed in the
// middle of its edits). DUMP_FILE.editing appears when the edits start.
//
// Built as its own program (TOLVA_TZM_MEMBER_MAIN); in the test program this
// file is empty.
#ifdef TOLVA_TZM_MEMBER_MAIN
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/tzm_manager.h"
#include "core/concurrent/tzm_packet.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/work_file.h"
#include "core/db/store/work_file_internal.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "tests/core/concurrent/apply/tzm_design_ops.h"

namespace {

constexpr uint32_t kKey = 0x5A5A1234;
std::atomic<int> g_boxes{0};
std::atomic<int> g_markers{0};
// The parent's word, after its dump, that the children may leave: a child
// that left earlier would make the parent count one member less before it
// had applied that member's last updates.
constexpr int16_t kDoneLevel = 10;
std::atomic<int> g_done{0};
// What the parent's manager posted for the UI (its boxes' texts).
std::mutex g_postedMutex;
std::vector<std::string> g_posted;

bool Until(int seconds, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int Fail(const char* why) {
  std::fprintf(stderr, "tzm_member: %s\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8) return Fail("usage: tzm_member parent|child INDEX PORT_FILE EDITS SEED DUMP_FILE [slow]");
  const bool slow = argc == 8 && std::string(argv[7]) == "slow";
  const bool parent = std::string(argv[1]) == "parent";
  const int index = std::atoi(argv[2]);
  const std::string portFile = argv[3], dumpFile = argv[6];
  const int edits = std::atoi(argv[4]);
  const auto seed = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10));

  plat::SetMessageBoxHook([](const plat::MessageBoxCall& call) {
    std::fprintf(stderr, "tzm_member: unexpected box: %s\n", call.text.c_str());
    ++g_boxes;
    return plat::IDOK;
  });
  WPSHandle store = WPS_OpenInMemory(256u << 20);
  DDMContext* ctx = DDM_Open(store);
  if (!ctx) return Fail("no design");
  // The seed design, beside the port file: the parent saves it before it
  // writes the port, so a child that reads the port finds it complete.
  DdmPathRecord seedPath{};
  TPW_MakePathRecord(plat::WindowsPath(std::filesystem::path(portFile).parent_path().string() + "/").c_str(),
                     "seed.tpw", &seedPath);

  TzmServerRec* manager = nullptr;
  uint16_t port = 0;
  if (parent) {
    DDM_Initialize(ctx, nullptr);
    // The seed every member's design starts from: the named net of the
    // signal data (signal data joins only a named net), made by a rats
    // record of element number 0 that no script edits.
    std::vector<unsigned char> seedRats = tzm_scripts::RecordBytes(tzm_scripts::Kind::Rats, 0, 1);
    if (DDM_RegistorRats(ctx, seedRats.data(), tzm_scripts::kNet, "N3", "") <= 0) return Fail("no seed net");
    if (DDM_SaveTPW(nullptr, ctx, &seedPath, 0, "seed", nullptr) != 1) return Fail("the seed design was not saved");

    std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n";
    TzmTimings t;
    t.stepMs = 20;
    manager = TZM_Open(nullptr, 1, kKey, &t);
    if (!manager) return Fail("no manager");
    TZM_SetNoticeSink(manager, [](const TzcNotice& n) {
      std::lock_guard<std::mutex> g(g_postedMutex);
      g_posted.push_back(n.text);
    });
    port = TZM_GetBoundPort(manager);
    std::ofstream(portFile + ".part") << port << "\n";
    std::filesystem::rename(portFile + ".part", portFile);
  } else {
    if (!Until(60, [&] { return std::filesystem::exists(portFile); })) return Fail("no port file");
    unsigned value = 0;
    std::ifstream(portFile) >> value;
    port = static_cast<uint16_t>(value);
    int32_t version = 0;
    if (DDM_LoadTPW(nullptr, ctx, &seedPath, 0, &version, "seed", nullptr, 1, 0) != 1)
      return Fail("the seed design did not load");
  }

  TzcClientRec* client = TZMC_Open(nullptr, 1);
  if (!client) return Fail("no client");
  TZMC_TestSetPort(client, port);
  TZMC_SetNoticeSink(client, [](const TzcNotice& n) {
    if (n.message != 0) return;
    std::fprintf(stderr, "tzm_member: unexpected box: %s\n", n.text.c_str());
    ++g_boxes;
  });
  TZMC_SetApplySink(client, [](TzcClientRec* c, const unsigned char* body, size_t bytes) {
    const bool notice = bytes >= kTzmUpdateHeadBytes && uint32_t(TzmGet32(body + 4)) == 0xF00C0;
    const int16_t level = notice ? TzmGet16(body + 12) : 0;
    tzc_ApplyUpdate(c, body, bytes);  // counted once applied and logged
    if (notice && level == tzm_scripts::kMarkerLevel) ++g_markers;
    if (notice && level == kDoneLevel) ++g_done;
  });
  if (TZMC_ConnectTo(client, "anyhost") != 0) return Fail("connect failed");
  // A child is refused until the parent has joined: it asks again.
  if (!Until(60, [&] { return TZMC_ReqJoinAs(client, parent ? 1 : 2, kKey, "m" + std::to_string(index + 1)) > 0; }))
    return Fail("join failed");
  // Edits start once all three have joined (a connection not yet joined
  // counts in the list with type 0 and would miss the first updates).
  const auto joined = [&] {
    TzcMemberEntry list[8];
    const int n = TZMC_ReqMemberList(client, list, 8);
    int count = 0;
    for (int i = 0; i < std::min(n, 8); ++i) count += list[i].type != 0 ? 1 : 0;
    return count;
  };
  if (!Until(60, [&] { return joined() >= 3; })) return Fail("the others did not join");

  std::ofstream(dumpFile + ".editing") << "\n";
  std::vector<int32_t> elnos;
  int failures = 0;
  for (const tzm_scripts::Step& st : tzm_scripts::MakeScript(index, edits, seed, tzm_design::kProcessKinds)) {
    TZMC_ReqLock(client, 0);
    int32_t elno = 0;
    if (st.op == tzm_scripts::Op::Register) {
      if (TZMC_ReqElementNo(client, &elno, 1) != 0) ++failures;
      elnos.push_back(elno);
    } else {
      elno = elnos[size_t(st.record)];
    }
    const tzm_scripts::Message m = tzm_scripts::MessageOf(st, elno);
    tzm_design::Own(ctx, st, m);
    if (tzm_scripts::Send(client, m) != 0) ++failures;
    TZMC_ReqUnlock(client);
    if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (tzm_scripts::SendMarker(client) != 0) ++failures;
  // The markers of the members still joined (one killed sends none).
  if (!Until(120, [&] { return g_markers.load() >= joined() - 1; }))
    return Fail("the others' quiet markers did not arrive");
  TZMC_TestWaitApplied(client);

  TZMC_ReqLock(client, 0);
  const tzm_scripts::Model model = tzm_design::Snapshot(ctx);
  TZMC_ReqUnlock(client);
  {
    std::ofstream out(dumpFile + ".part", std::ios::binary);
    out << "held " << model.Held() << "\n";
    for (const std::string& line : model.Dump()) out << line << "\n";
  }
  std::filesystem::rename(dumpFile + ".part", dumpFile);

  if (parent) {
    TZMC_UpdateData(client, 3, 0xF00C0, 0, kDoneLevel, 0, 0, 0, 0, 0, nullptr);
    Until(30, [&] { return joined() <= 1; });
  } else {
    Until(60, [] { return g_done.load() > 0; });
    TZMC_ReqDisjoin(client);
  }
  TZMC_Close(client);
  if (manager) {
    // Every member thread has ended here: nothing is posted any more.
    TZM_Close(manager);
    std::ofstream out(dumpFile + ".posted.part", std::ios::binary);
    std::lock_guard<std::mutex> g(g_postedMutex);
    for (const std::string& text : g_posted) out << text << "\n";
    out.close();
    std::filesystem::rename(dumpFile + ".posted.part", dumpFile + ".posted");
  }
  DDM_Close(ctx);
  WPS_Close(store);
  if (failures) return Fail("a request or a send failed");
  return g_boxes.load() == 0 ? 0 : 3;
}
#endif
