// One member editor of the multi-process concurrent-design test (see
// concurrent_members.h): the whole editor on the sample board, joined to the
// session, doing what its command files ask through the menus and the view.
// Run only when the test starts this program as a member.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/grid/grid.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_session.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/tzm_manager.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/store/dozar_file.h"
#include "core/base/view/view_port.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/program/concurrent_design_dump.h"
#include "tests/program/concurrent_members.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;
using namespace concurrent_members;
namespace sb = sample_board;
constexpr int32_t kMm = sb::kUnitsPerMm;

struct Member {
  fs::path dir;
  std::string name;
  std::unique_ptr<Editor> editor;
  TzcClientRec* client = nullptr;

  bool WaitStep(int type, int step) {
    return tolva::test::PumpEventsUntil([type, step] {
      DinRequest* r = DIN_TopRequest();
      return r && DIN_GetType(r) == type && r->step == step && DIN_IsWaiting(r) && !DIN_IsBusy(r);
    });
  }
  QPoint Pad(const sb::Part& part, int k) const {
    const FmtXY pad = sb::PinPosition(part, k);
    return editor->Pixel(pad.x, pad.y);
  }
  // Ends the command's loop with the finish (right button with shift).
  std::string Finish() {
    editor->Click(editor->Pixel(0, 0), true, true);
    return editor->WaitIdle() ? "ok" : "the command did not end";
  }

  // J1 taken by its second pad and set down 7 mm right, 5 mm up.
  std::string MovePart() {
    const sb::Part& j1 = sb::kParts[2];
    if (!editor->Menu("部品移動(シングル)") || !WaitStep(DIN_REQ_POINT, 0)) return "no part move";
    editor->Click(Pad(j1, 1));
    if (!WaitStep(DIN_REQ_POINT, 1)) return "J1 was not taken";
    const QPoint to = editor->Pixel(j1.x + 7 * kMm, j1.y + 5 * kMm);
    editor->MouseMove(to);
    editor->Click(to);
    if (!WaitStep(DIN_REQ_POINT, 0)) return "J1 was not set down";
    return Finish();
  }
  // C1 (on no net) deleted, answered yes.
  std::string DeletePart() {
    const sb::Part& c1 = sb::kParts[3];
    if (!editor->Menu("部品削除") || !WaitStep(DIN_REQ_POINT, 0)) return "no part delete";
    editor->Click(Pad(c1, 1));
    if (!WaitStep(DIN_REQ_CLICK, 1)) return "C1 was not taken";
    editor->Click(Pad(c1, 1));  // yes
    if (!WaitStep(DIN_REQ_POINT, 0)) return "C1 was not deleted";
    return Finish();
  }

  std::string DumpDesign(int n) {
    TZMC_TestWaitApplied(client);
    tolva::test::PumpEventsUntil([] { return false; }, 50);
    TZMC_ReqLock(client, 0);
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    const concurrent_dump::Dump d = concurrent_dump::Take(ctx);
    DDM_Close(ctx);
    TZMC_ReqUnlock(client);
    Write(DumpFile(dir, name, n), d.Text());
    return "ok";
  }

  std::string Run(const std::string& command, int n) {
    if (command == "move") return MovePart();
    if (command == "delete") return DeletePart();
    if (command == "dump") return DumpDesign(n);
    return "unknown command " + command;
  }

  // Starts the editor on the sample board and joins the session.
  std::string Start(const std::string& role) {
    tolva::test::MsgBoxScript::AllowAll();
    if (!MakeWorkFile([](DDMContext*) { return true; })) return "no work file";
    Write(dir / (name + ".home"), plat::ProgramFolder());
    if (role == "parent") {
      // The manager takes any free port; the editor's client follows it.
      DozarAppendLine(plat::ProgramFolder(), "%tzm.port:0");
      SetConcurrentStart(true);
    }
    editor = std::make_unique<Editor>();
    SetConcurrentStart(false);
    if (!editor->Started()) return "the editor did not start";
    if (!editor->OpenDesign(plat::ProgramFolder() + sb::kFileName)) return "the sample did not open";
    client = TZMC_GetClient();
    if (role == "parent") {
      if (TZMC_PermitNo(client) != 1) return "the parent did not join";
      Write(dir / "key", std::to_string(TZM_DesignJoinKey(kTzmProductKey)));
      Write(dir / "port", std::to_string(TZM_GetBoundPort(TZM_GetManager())));
      return "ok";
    }
    if (!Until(30000, [&] { return fs::exists(dir / "port"); })) return "no port";
    const auto port = static_cast<uint16_t>(std::stoul(Read(dir / "port")));
    const auto key = static_cast<uint32_t>(std::stoul(Read(dir / "key")));
    // The editor started alone on the board the parent opened: it links a
    // client of its own and joins as a child.
    client = TZMC_Open(editor->MainWindow(), 1);
    if (!client) return "no client";
    TzcHooks_Install(client);
    ENGENV_SetConcurrentMode(1);
    TZMC_TestSetPort(client, port);
    if (TZMC_ConnectTo(client, "anyhost") != 0) return "no connection";
    const int permit = TZMC_ReqJoinAs(client, 2, key, name);
    return permit > 0 ? "ok" : "join refused: " + std::to_string(permit);
  }
};

TEST(ConcurrentMember, DISABLED_Run) {
  const char* dir = std::getenv("TOLVA_TZM_DIR");
  const char* role = std::getenv("TOLVA_TZM_ROLE");
  const char* name = std::getenv("TOLVA_TZM_NAME");
  ASSERT_TRUE(dir && role && name) << "started only by the multi-process test";
  Member m;
  m.dir = dir;
  m.name = name;
  const std::string started = m.Start(role);
  Write(m.dir / (m.name + ".joined"), started);
  ASSERT_EQ(started, "ok");
  for (int n = 1;; ++n) {
    const fs::path file = CommandFile(m.dir, m.name, n);
    // Updates of the others are applied and painted meanwhile.
    if (!tolva::test::PumpEventsUntil([&] { return fs::exists(file); }, 120000)) break;
    const std::string command = Read(file);
    if (command == "quit") {
      Write(AckFile(m.dir, m.name, n), "ok");
      break;
    }
    const std::string result = m.Run(command, n);
    Write(AckFile(m.dir, m.name, n), result);
    EXPECT_EQ(result, "ok") << command;
  }
  m.editor.reset();
}

}  // namespace
