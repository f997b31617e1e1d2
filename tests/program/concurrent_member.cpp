// One member editor of the multi-process concurrent-design test (see
// concurrent_members.h): the whole editor on the sample board, joined to the
// session, doing what its command files ask through the menus and the view.
// Run only when the test starts this program as a member.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QDialog>

#include "core/base/grid/grid.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_session.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/tzm_manager.h"
#include "core/db/files/design_file.h"
#include "core/db/parts/part_class.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/dozar_file.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/tables/level_table_dialog.h"
#include "dialogs/tables/line_row_dialog.h"
#include "dialogs/tables/line_table_dialog.h"
#include "dialogs/tables/table_frame.h"
#include "core/base/view/view_port.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_settings.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "platform/colour_dialog.h"
#include "platform/paths.h"
#include "tests/core/exchange/merge_designs.h"
#include "tests/dialogs/dialog_controls.h"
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

constexpr const char* kMovePick = "移動する部品を指定して下さい";
constexpr const char* kMoveTo = "移動部品は[";
constexpr const char* kDeletePick = "削除する部品を指定して下さい";

struct Member {
  fs::path dir;
  std::string name;
  std::unique_ptr<Editor> editor;
  TzcClientRec* client = nullptr;

  // The command's step as the status bar shows it: its line starts with
  // the text (the part move names the part taken after it).
  bool WaitStep(const std::string& start, int timeout_ms = 10000) {
    std::string shown;
    return tolva::test::PumpEventsUntil([&] { return (shown = editor->Prompt()).rfind(start, 0) == 0; }, timeout_ms) &&
           editor->WaitPrompt(shown.c_str(), timeout_ms);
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
    if (!editor->Menu("部品移動(シングル)") || !WaitStep(kMovePick)) return "no part move";
    editor->Click(Pad(j1, 1));
    if (!WaitStep(kMoveTo)) return "J1 was not taken";
    const QPoint to = editor->Pixel(j1.x + 7 * kMm, j1.y + 5 * kMm);
    editor->MouseMove(to);
    editor->Click(to);
    if (!WaitStep(kMovePick)) return "J1 was not set down";
    return Finish();
  }
  // The part's placement point now, from the design.
  bool PartAt(const char* assign, FmtXY* at) {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    char name[32] = {};
    std::snprintf(name, sizeof name, "%s", assign);
    const SymPlace* p = DDM_GetSymFromName(ctx, name);
    if (p) *at = FmtXY{p->originX, p->originY};
    DDM_Close(ctx);
    return p != nullptr;
  }
  // "move:NAME:DX:DY": the part taken by its first pad where it stands now
  // and set down DX, DY grid pitches away.
  std::string MoveBy(const std::string& args) {
    char name[32] = {};
    int dx = 0, dy = 0;
    if (std::sscanf(args.c_str(), "%31[^:]:%d:%d", name, &dx, &dy) != 3) return "bad move " + args;
    FmtXY at{};
    if (!PartAt(name, &at)) return std::string("no part ") + name;
    if (!editor->Menu("部品移動(シングル)") || !WaitStep(kMovePick)) return "no part move";
    editor->Click(editor->Pixel(at.x, at.y));
    if (!WaitStep(kMoveTo)) return std::string(name) + " was not taken";
    const QPoint to = editor->Pixel(at.x + dx * sb::kPitch, at.y + dy * sb::kPitch);
    editor->MouseMove(to);
    editor->Click(to);
    if (!WaitStep(kMovePick)) return std::string(name) + " was not set down";
    return Finish();
  }
  // A route of VCC started on U1.4 and left waiting for its next corner.
  std::string HoldRoute() {
    const FmtXY from = sb::PinPosition(sb::kParts[0], 3);
    if (!editor->Menu("連続配線") || !editor->WaitRequest(DIN_REQ_POINT)) return "no routing";
    editor->Click(editor->Pixel(from.x, from.y));
    return editor->WaitRequest(DIN_REQ_POINT_LOCK) ? "ok" : "the route did not start at U1.4";
  }
  // The held route given up: back steps until the command ends.
  std::string CancelRoute() {
    for (int i = 0; i < 5 && !editor->WaitIdle(300); ++i) editor->Click(editor->Pixel(0, 0), true);
    return editor->WaitIdle() ? "ok" : "the route did not end";
  }
  // A part move that picks the part: "refused" when the pick takes nothing
  // (the part's records are held by another designer) and the command is
  // left, "taken" when it took the part.
  std::string TryMove(const std::string& assign) {
    FmtXY at{};
    if (!PartAt(assign.c_str(), &at)) return "no part " + assign;
    if (!editor->Menu("部品移動(シングル)") || !WaitStep(kMovePick)) return "no part move";
    editor->Click(editor->Pixel(at.x, at.y));
    const bool taken = WaitStep(kMoveTo, 2000);
    for (int i = 0; i < 5 && !editor->WaitIdle(300); ++i) editor->Click(editor->Pixel(0, 0), true);
    if (!editor->WaitIdle()) return "the move did not end";
    return taken ? "taken" : "refused";
  }
  // The figure line of the board's bottom edge deleted, answered yes.
  std::string DeleteLine() {
    const QPoint edge = editor->Pixel(sb::kBoardW / 2, 0);
    if (!editor->Menu("単線削除") || !editor->WaitRequest(DIN_REQ_POINT)) return "no line delete";
    editor->Click(edge);
    if (!editor->WaitRequest(DIN_REQ_CLICK)) return "the edge was not taken";
    editor->Click(edge);  // yes
    if (!editor->WaitRequest(DIN_REQ_POINT)) return "the edge was not deleted";
    return Finish();
  }
  // The text "TX1" typed and placed by a click in the free middle of the
  // board; the next string box closed ends the command.
  std::string PlaceText() {
    quillet::ScriptAnswer({{"TX1"}});
    quillet::ScriptAnswer({{}, quillet::kIdClose});
    if (!editor->MenuId(40090) || !editor->WaitRequest(DIN_REQ_POINT)) return "no text place";
    editor->Click(editor->Pixel(24 * kMm, 28 * kMm));
    const bool idle = editor->WaitIdle();
    quillet::ClearScript();
    return idle ? "ok" : "the text command did not end";
  }
  // The boxes shown since the last command.
  std::string Boxes() { return "boxes"; }
  // ファイル → 終了 as the user chooses it: "closed" when the window went,
  // else "refused". "close:yes" answers Yes to ending the session for
  // everyone (the reminder to save takes OK).
  std::string Close(bool end_for_all) {
    if (end_for_all) tolva::test::MsgBoxScript::Expect("全員の並行設計を終了", plat::IDYES);
    if (!editor->MenuId(40041)) return "no 終了";
    const bool closed = tolva::test::PumpEventsUntil([&] { return !editor->MainWindow()->isVisible(); }, 5000);
    if (!closed) return "refused";
    // The window is gone with its boxes: what they said goes with the answer.
    std::string result = "closed";
    for (const plat::MessageBoxCall& box : tolva::test::MsgBoxScript::Shown()) result += "\n  box: " + box.text;
    return result;
  }
  // C1 (on no net) deleted, answered yes.
  std::string DeletePart() {
    const sb::Part& c1 = sb::kParts[3];
    if (!editor->Menu("部品削除") || !WaitStep(kDeletePick)) return "no part delete";
    editor->Click(Pad(c1, 1));
    if (!WaitStep("よろしいですか？[Y|N]")) return "C1 was not taken";
    editor->Click(Pad(c1, 1));  // yes
    if (!WaitStep(kDeletePick)) return "C1 was not deleted";
    return Finish();
  }

  // SIG3 routed on from U1.3 straight to J1.3 (before J1 moves).
  std::string Route() {
    const FmtXY from = sb::PinPosition(sb::kParts[0], 2), to = sb::PinPosition(sb::kParts[2], 2);
    // The level the route goes on, as the button bar's level list sets it.
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    DataPH* levels = DDM_Open_LevelTable(ctx);
    TLV_SetLevStatus(levels, sb::kTopLevel, kLevStatusListed | 1);
    TLV_SetActiveLevel(levels, sb::kTopLevel);
    DDM_Close(ctx);
    if (!editor->Menu("連続配線") || !editor->WaitRequest(DIN_REQ_POINT)) return "no routing";
    editor->Click(editor->Pixel(from.x, from.y));
    if (!editor->WaitRequest(DIN_REQ_POINT_LOCK)) return "the route did not start at U1.3";
    editor->Settle();
    editor->Click(editor->Pixel(to.x, to.y));  // the net's other pin: the route ends
    if (!editor->WaitRequest(DIN_REQ_POINT)) return "the route did not end at J1.3";
    editor->Settle();
    return Finish();
  }
  // The automatic void of the ground plane, its panel run as it comes.
  std::string VoidPlane() {
    if (!editor->MenuId(40238) || !editor->WaitRequest(DIN_REQ_POINT)) return "no automatic void";
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d->objectName() != "307") return;
      poll.stop();
      d->findChild<QPushButton*>("1")->click();
    });
    poll.start(20);
    const sb::PlaneBox& o = sb::kPlaneOutline;
    editor->Click(editor->Pixel(o.x0, (o.y0 + o.y1) / 2));
    const auto voided = [] {
      for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
        if (!(p->status & 0x6000u) && dam_Get_key_of_DataPH(p, 1) != sb::kBoardAreaLevel && p->cnt > 20) return true;
      return false;
    };
    if (!tolva::test::PumpEventsUntil(voided, 30000)) return "the plane was not voided";
    if (!editor->WaitRequest(DIN_REQ_POINT, 30000)) return "the void did not end";
    return Finish();
  }
  // A plane drawn with the mouse in the free corner above the ground plane,
  // a void drawn inside it; the questions about its plane line answered yes.
  std::string PlaneWithVoid() {
    tolva::test::MsgBoxScript::AllowAll(plat::IDYES);
    const auto at = [&](int gx, int gy) { return editor->Pixel(gx * sb::kPitch, gy * sb::kPitch); };
    if (!editor->Menu("塗り込み作成") || !editor->WaitRequest(DIN_REQ_POINT)) return "no plane create";
    for (auto [x, y] : {std::pair{19, 10}, {22, 10}, {22, 13}, {19, 13}}) {
      editor->Click(at(x, y));
      if (!editor->WaitRequest(DIN_REQ_POINT_BASE)) return "a corner of the outline was not taken";
    }
    editor->Click(at(19, 13), true, true);  // the outline closes
    if (!editor->WaitRequest(DIN_REQ_POINT)) return "the outline did not close";
    for (auto [x, y] : {std::pair{20, 11}, {21, 11}, {21, 12}}) {
      editor->Click(at(x, y));
      if (!editor->WaitRequest(DIN_REQ_POINT_BASE)) return "a corner of the void was not taken";
    }
    editor->Click(at(21, 12), true, true);  // the void closes
    if (!editor->WaitRequest(DIN_REQ_POINT)) return "the void did not close";
    editor->Click(at(21, 12), true, true);  // the plane is registered
    if (!editor->WaitRequest(DIN_REQ_POINT)) return "the plane was not registered";
    return Finish();
  }
  // The plane drawn by PlaneWithVoid made figure lines: taken by its left
  // edge, the question about the line answered OK.
  std::string PlaneToFigure() {
    tolva::test::MsgBoxScript::AllowAll(plat::IDOK);
    if (!editor->MenuId(40187) || !editor->WaitRequest(DIN_REQ_POINT)) return "no plane to figure";
    editor->Click(editor->Pixel(19 * sb::kPitch, 12 * sb::kPitch));
    if (!editor->WaitRequest(DIN_REQ_POINT)) return "the plane was not taken";
    editor->Settle();
    return Finish();
  }
  // The line table's third row takes colour 8; a table shown read-only says
  // so in its caption, which the answer carries.
  std::string TableRow() {
    bool played = false;
    std::string caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dlg = tolva::test::OpenDialogOf<zev::LineTableDialog>();
      if (!dlg) return;
      poll.stop();
      played = true;
      caption = dlg->windowTitle().toStdString();
      QTimer::singleShot(0, [] {
        if (auto* row = tolva::test::OpenDialogOf<zev::LineRowDialog>()) {
          row->Model().SetColourItem(5);
          tolva::test::Click(row, 1);
        }
      });
      dlg->OpenRow(2);
      tolva::test::Click(dlg, 1);
    });
    poll.start(5);
    if (!editor->MenuId(40138)) return "no line table";
    if (!tolva::test::PumpEventsUntil([&] { return played && !tolva::test::OpenDialogOf<zev::LineTableDialog>(); }))
      return "the line table did not close";
    if (!editor->WaitIdle()) return "the table command did not end";
    return caption.find(zev::kLimitCaptionSuffix) == std::string::npos ? "ok" : "read-only: " + caption;
  }
  // Level row 2 takes routing rule 3 in the level table's row editor; a
  // table shown read-only says so in its caption, which the answer carries.
  std::string LevelRule() {
    bool played = false;
    std::string caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dlg = tolva::test::OpenDialogOf<zev::LevelTableDialog>();
      if (!dlg) return;
      poll.stop();
      played = true;
      caption = dlg->windowTitle().toStdString();
      QTimer::singleShot(0, [] {
        if (auto* row = tolva::test::OpenDialogOf<zev::LevelRowDialog>()) {
          row->Model().SetRule(3);
          tolva::test::Click(row, 1);
        }
      });
      dlg->DoubleClickList(1, 5);
      tolva::test::Click(dlg, 1);
    });
    poll.start(5);
    if (!editor->MenuId(40133)) return "no level table";
    if (!tolva::test::PumpEventsUntil([&] { return played && !tolva::test::OpenDialogOf<zev::LevelTableDialog>(); }))
      return "the level table did not close";
    if (!editor->WaitIdle()) return "the level table command did not end";
    return caption.find(zev::kLimitCaptionSuffix) == std::string::npos ? "ok" : "read-only: " + caption;
  }
  // ＰＣＢ上書き登録: "refused" when a box was shown instead.
  std::string SaveOver() {
    if (!editor->MenuId(40035) || !editor->WaitIdle()) return "the save did not end";
    return tolva::test::MsgBoxScript::Shown().empty() ? "ok" : "refused";
  }
  // Colour 40 of the palette chosen anew.
  std::string Palette() {
    plat::SetColourDialogHook([](const plat::ColourDialogCall&, plat::ColorRef* c) {
      *c = plat::Rgb(0x12, 0xE4, 0x56);
      return true;
    });
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d->objectName() != "365" || clicked) return;
      clicked = true;
      d->findChild<QPushButton*>(QString::number(1837 + 40))->click();
      d->findChild<QPushButton*>(QStringLiteral("1"))->click();  // 閉じる
    });
    poll.start(10);
    const bool ran = editor->MenuId(40081) && editor->WaitIdle();
    plat::SetColourDialogHook({});
    if (!ran) return "the palette did not end";
    return clicked ? "ok" : "no palette shown";
  }
  // The other design a merge takes: a part MX1 and a net of its own.
  static bool OtherDesign(DDMContext* ctx) {
    if (!PDP_ModuleInit(ctx)) return false;
    DataPH* shape = merge_frame_test::MergeTwoPadShape(DDM_GetDamHandle(ctx), "MXS");
    return merge_frame_test::MergePlace(ctx, shape, "MX1", 0, 0) && merge_frame_test::MergeNet(ctx, 1, "MXN");
  }
  fs::path OtherFile() const { return dir / (name + "-other.tpw"); }
  // ＴＰＷ合成 of the other design at a free place of the board, its notice
  // and lists accepted, the question answered yes; "back" then takes the
  // merge back. "refused" when the yes was refused (the question is then
  // answered no and the command ended).
  std::string Merge(bool back) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    poll.start(10);
    tolva::test::FileDialogScript::Answer(plat::WindowsPath(OtherFile().string()));
    if (!editor->Menu("ＴＰＷ合成") || !editor->WaitRequest(DIN_REQ_POINT)) return "no merge";
    const QPoint at = editor->Pixel(6 * kMm, 26 * kMm);
    editor->MouseMove(at);
    editor->Click(at);
    if (!editor->WaitRequest(DIN_REQ_CLICK)) return "the point was not taken";
    editor->Click(at);  // yes
    const auto told = [] { return !tolva::test::MsgBoxScript::Shown().empty(); };
    if (!tolva::test::PumpEventsUntil([&] { return told() || editor->WaitRequest(DIN_REQ_POINT, 10); }, 30000))
      return "the merge did not end";
    if (told()) {
      editor->Click(at, true);  // no
      editor->WaitRequest(DIN_REQ_POINT);
      Finish();
      return "refused";
    }
    if (back) {
      editor->Click(at, true);  // back: the take-back question
      if (!editor->WaitRequest(DIN_REQ_CLICK)) return "no take-back question";
      editor->Click(at);  // yes
      if (!editor->WaitRequest(DIN_REQ_POINT)) return "the merge was not taken back";
      if (told()) return "the take-back was refused";
    }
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
    if (command == "route") return Route();
    if (command == "void") return VoidPlane();
    if (command == "plane") return PlaneWithVoid();
    if (command == "planefig") return PlaneToFigure();
    if (command == "table") return TableRow();
    if (command == "merge") return Merge(false);
    if (command == "mergeback") return Merge(true);
    if (command == "palette") return Palette();
    if (command == "level") return LevelRule();
    if (command == "save") return SaveOver();
    if (command == "title") return MAIN_TitleText();
    if (command.rfind("move:", 0) == 0) return MoveBy(command.substr(5));
    if (command == "holdroute") return HoldRoute();
    if (command == "delline") return DeleteLine();
    if (command == "text") return PlaceText();
    if (command == "cancelroute") return CancelRoute();
    if (command.rfind("try:", 0) == 0) return TryMove(command.substr(4));
    if (command == "boxes") return Boxes();
    if (command == "close" || command == "close:yes") return Close(command == "close:yes");
    if (command == "dump") return DumpDesign(n);
    return "unknown command " + command;
  }

  // A member joining a running session: the others write their design as
  // the snapshot and answer ready; it takes the parent's snapshot as its
  // design (element numbers as they are) and ends the synchronisation.
  std::string Synchronise() {
    if (TZMC_SyncSTART(client) != 0) return "the synchronisation did not start";
    TzcMemberEntry list[8];
    const int n = TZMC_ReqMemberList(client, list, 8);
    int others = -1;
    for (int i = 0; i < std::min(n, 8); ++i) others += list[i].type != 0 ? 1 : 0;
    if (!tolva::test::PumpEventsUntil([&] { return TZMC_SyncReadyCount(client) >= others; }, 30000))
      return "ready answers " + std::to_string(TZMC_SyncReadyCount(client)) + " of " + std::to_string(others);
    const fs::path written = fs::path(Read(dir / "m1.home")) / "_snapshot_.tpw";
    const fs::path mine = fs::path(plat::ProgramFolder()) / "_snapshot_.tpw";
    std::error_code ec;
    fs::copy_file(written, mine, fs::copy_options::overwrite_existing, ec);
    if (ec) return "no snapshot: " + ec.message();
    DdmPathRecord path{};
    TPW_MakePathRecord(ENV_GetBinPath(), "_snapshot_.tpw", &path);
    int32_t version = 0;
    TZMC_ReqLock(client, 0);
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    const int loaded = DDM_LoadTPW(editor->MainWindow(), ctx, &path, 0, &version, "sync", nullptr, 1, 0);
    DDM_Close(ctx);
    TZMC_ReqUnlock(client);
    TZMC_SyncFINISH(client);
    VPT_Invalidate(VPT_DefaultWindow(), nullptr, true);
    return loaded == 1 ? "ok" : "the snapshot did not load";
  }

  // Starts the editor on the sample board and joins the session.
  std::string Start(const std::string& role) {
    tolva::test::MsgBoxScript::AllowAll();
    if (!SaveDesign(OtherDesign, OtherFile().string())) return "no other design";
    if (!MakeWorkFile([](DDMContext*) { return true; })) return "no work file";
    Write(dir / (name + ".home"), plat::ProgramFolder());
    if (role == "parent") {
      // The manager takes any free port; the editor's client follows it.
      DozarAppendLine(plat::ProgramFolder(), "%tzm.port:0");
      SetConcurrentStart(true);
    }
    if (role == "designer") {
      // A second designer as a user starts one: concurrent design on the
      // port the parent serves, nothing handed over but the port setting.
      if (!Until(30000, [&] { return fs::exists(dir / "port"); })) return "no port";
      DozarAppendLine(plat::ProgramFolder(), "%tzm.port:" + Read(dir / "port"));
      SetConcurrentStart(true);
    }
    editor = std::make_unique<Editor>();
    SetConcurrentStart(false);
    if (!editor->Started()) {
      std::string why = "the editor did not start";
      for (const plat::MessageBoxCall& box : tolva::test::MsgBoxScript::Shown()) why += "\n  box: " + box.text;
      return why;
    }
    if (role == "designer") {
      client = TZMC_GetClient();
      return TZMC_PermitNo(client) > 1 ? "ok" : "not joined";
    }
    if (role != "joiner" && !editor->OpenDesign(plat::ProgramFolder() + sb::kFileName)) return "the sample did not open";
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
    if (permit <= 0) return "join refused: " + std::to_string(permit);
    return role == "joiner" ? Synchronise() : "ok";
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
    std::string result = m.Run(command, n);
    if (result.rfind("closed", 0) == 0) {
      // The window went as the user closed it: the program ends.
      Write(AckFile(m.dir, m.name, n), result);
      break;
    }
    // What the user was told since the last command goes with any answer
    // but "ok".
    if (result != "ok")
      for (const plat::MessageBoxCall& box : tolva::test::MsgBoxScript::Shown()) result += "\n  box: " + box.text;
    tolva::test::MsgBoxScript::Clear();
    tolva::test::MsgBoxScript::AllowAll();
    Write(AckFile(m.dir, m.name, n), result);
  }
  m.editor.reset();
}

}  // namespace
