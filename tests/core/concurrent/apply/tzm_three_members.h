// Three members of one concurrent design in this process: a design manager on
// loopback, the parent and two children joined, each with a record model of
// its copy of the design (the design tables are process-wide, one design a
// process). Each member runs its script on a thread of its own, as its
// command thread would: under its data-control lock it takes element numbers
// from the manager, edits its model and sends the update; received updates
// are applied into its model by its apply thread through the frame of
// tzc_ApplyUpdate. Shared by the tests and the benchmark.
#pragma once
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/tzm_manager.h"
#include "platform/paths.h"
#include "tests/core/concurrent/apply/tzm_scripts.h"
#include "tests/core/concurrent/tzm_peer.h"

namespace tzm_scripts {

struct Member {
  TzcClientRec* client = nullptr;
  Model model;
  Script script;
  std::vector<int32_t> elnos;  // element number of own record i
  int sendFailures = 0;
  // A member whose connection is cut after this many steps (-1: never):
  // requests after the cut fail and it stops editing.
  int cutAfter = -1;
  int failedRequests = 0;
  bool cut = false;
};

class ThreeMembers {
 public:
  static constexpr uint32_t kKey = 0x5A5A1234;

  // Opens the manager and the three clients and joins them; false on a
  // failed step (what failed in *why).
  bool Start(std::string* why) {
    std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n";
    TzmTimings t;
    t.stepMs = 5;
    manager_ = TZM_Open(nullptr, 1, kKey, &t);
    if (!manager_) return *why = "no manager", false;
    for (int i = 0; i < 3; ++i) {
      members_.push_back(std::make_unique<Member>());
      Member& m = *members_.back();
      m.client = TZMC_Open(nullptr, 1);  // the update log starts again: the last open leaves it empty
      if (!m.client) return *why = "no client", false;
      TZMC_TestSetPort(m.client, TZM_GetBoundPort(manager_));
      TZMC_SetNoticeSink(m.client, [](const TzcNotice&) {});
      TZMC_SetApplySink(m.client, [&m](TzcClientRec* c, const unsigned char* body, size_t bytes) {
        ApplyFramed(c, body, bytes, [&m](const ApplyMsg& msg) { m.model.Received(msg); });
      });
    }
    for (int i = 0; i < 3; ++i) {
      Member& m = *members_[size_t(i)];
      if (TZMC_ConnectTo(m.client, "anyhost") != 0) return *why = "connect failed", false;
      if (TZMC_ReqJoinAs(m.client, i == 0 ? 1 : 2, kKey, "m" + std::to_string(i + 1)) <= 0)
        return *why = "join failed", false;
    }
    return true;
  }
  ~ThreeMembers() {
    for (auto& m : members_)
      if (m->client) TZMC_Close(m->client);
    if (manager_) tzmtest::CloseManager(manager_);
  }

  // Runs every member's script at once, then its quiet marker; waits (at
  // most 'waitS' seconds) until every member still linked has the marker of
  // every other member still linked.
  bool Run(int edits, uint32_t seed, int waitS) {
    std::vector<std::thread> threads;
    for (size_t i = 0; i < members_.size(); ++i) {
      Member& m = *members_[i];
      m.script = MakeScript(int(i), edits, seed);
      threads.emplace_back([&m] { Edit(m); });
    }
    for (std::thread& t : threads) t.join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(waitS);
    while (std::chrono::steady_clock::now() < until) {
      int linked = 0;
      for (auto& m : members_) linked += m->cut ? 0 : 1;
      bool quiet = true;
      for (auto& m : members_) {
        if (m->cut) continue;
        TZMC_ReqLock(m->client, 0);
        quiet = quiet && m->model.markers >= linked - 1;
        TZMC_ReqUnlock(m->client);
      }
      if (quiet) {
        for (auto& m : members_)
          if (!m->cut) TZMC_TestWaitApplied(m->client);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  Member& at(size_t i) { return *members_[i]; }
  size_t size() const { return members_.size(); }
  TzmServerRec* manager() { return manager_; }

  Model ExpectedModel() const {
    std::vector<Script> scripts;
    std::vector<std::vector<int32_t>> elnos;
    for (const auto& m : members_) scripts.push_back(m->script), elnos.push_back(m->elnos);
    return Expected(scripts, elnos);
  }

 private:
  static void Edit(Member& m) {
    int done = 0;
    for (const Step& st : m.script) {
      if (done++ == m.cutAfter) Cut(m);
      TZMC_ReqLock(m.client, 0);
      int32_t elno = 0;
      if (st.op == Op::Register) {
        if (TZMC_ReqElementNo(m.client, &elno, 1) != 0) {
          ++m.failedRequests;
          TZMC_ReqUnlock(m.client);
          if (m.cut) return;  // no numbers without the manager: the member stops
          elno = 0;
        }
        m.elnos.push_back(elno);
      } else {
        elno = m.elnos[size_t(st.record)];
      }
      const Message msg = MessageOf(st, elno);
      m.model.Own(st, msg);
      if (Send(m.client, msg) != 0) ++m.sendFailures;
      TZMC_ReqUnlock(m.client);
    }
    if (SendMarker(m.client) != 0) ++m.sendFailures;
  }

  // Cuts the member's connection as a pulled cable would and waits until its
  // link has ended.
  static void Cut(Member& m) {
    m.cut = true;
    plat::ShutdownSocket(m.client->socket.load());
    for (int i = 0; i < 2000 && TZMC_PermitNo(m.client) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  TzmServerRec* manager_ = nullptr;
  std::vector<std::unique_ptr<Member>> members_;
};

// The update log's lines with the tag.
inline int LogLines(const std::string& tag) {
  std::ifstream in(TzcUpdateLogPath(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string log = s.str();
  int n = 0;
  for (size_t at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1)) ++n;
  return n;
}

}  // namespace tzm_scripts
