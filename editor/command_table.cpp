// The editor's command definitions put together: each area keeps its definitions beside
// its handlers (editor/<area>/<area>_command_defs.h), and the command table,
// the mode lists, the shortcut pool's built-ins, the side menu's command rows
// and the dialog commands are all made from them (editor/shell/command_def.h).
//
// NOTES ON THE DESIGN
// (1) A definition's place (its first number) puts its row in the table. The order
//     is the main menu's (its sections start at given commands,
//     editor/shell/main_menu.cpp), and lookups take the first match, so it
//     decides which of two rows sharing a function number a lookup finds.
//     Places leave gaps of ten so a new definition fits between two; so do the
//     sort keys of the shortcut entries and side-menu rows.
// (2) The shell knows the definitions only through EditorCommandDefs and the
//     registry, so no shell file depends on an area.
// (3) The command table is made from the definitions at compile time: the engine
//     indexes it while static objects are still being built, and tests copy
//     rows from it.
// (4) A definition: place, menu id (editor/shell/menu_ids.h), function number,
//     level, name, handler (null for rows the UI thread runs), route; then the
//     concurrent-design lists that hold it, its shortcut-pool entry (sort key,
//     category, caption, tooltip), its side-menu row (group, sort key, text,
//     how a member sees it), its UI-thread entry and a second side-menu row.
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "editor/artwork/artwork_command_defs.h"
#include "editor/drc/drc_command_defs.h"
#include "editor/edit/edit_command_defs.h"
#include "editor/exchange/exchange_command_defs.h"
#include "editor/figure/figure_command_defs.h"
#include "editor/files/files_command_defs.h"
#include "editor/info/info_command_defs.h"
#include "editor/nets/nets_command_defs.h"
#include "editor/parts/parts_command_defs.h"
#include "editor/planes/planes_command_defs.h"
#include "editor/plot/plot_command_defs.h"
#include "editor/routing/routing_command_defs.h"
#include "editor/shell/shell_command_defs.h"

namespace {

constexpr std::span<const CommandDef> kAreas[] = {kShellCommands, kFilesCommands, kInfoCommands, kRoutingCommands, kFigureCommands, kPlanesCommands, kArtworkCommands, kPartsCommands, kEditCommands, kNetsCommands, kExchangeCommands, kPlotCommands, kDrcCommands};

constexpr size_t CountDefs() {
  size_t n = 0;
  for (std::span<const CommandDef> area : kAreas) n += area.size();
  return n;
}
constexpr size_t kRowCount = CountDefs();

constexpr std::array<CommandDef, kRowCount> Merged() {
  std::array<CommandDef, kRowCount> all{};
  size_t n = 0;
  for (std::span<const CommandDef> area : kAreas)
    for (const CommandDef& s : area) all[n++] = s;
  std::sort(all.begin(), all.end(), [](const CommandDef& a, const CommandDef& b) { return a.place < b.place; });
  return all;
}

constexpr std::array<CommandDef, kRowCount> kEditorCommands = Merged();

constexpr bool PlacesAreUnique() {
  for (size_t i = 1; i < kRowCount; ++i)
    if (kEditorCommands[i - 1].place == kEditorCommands[i].place) return false;
  return true;
}
static_assert(PlacesAreUnique(), "two command definitions share a place");

template <size_t... I>
constexpr std::array<FuncTblRec, kRowCount + 1> RowsOf(std::index_sequence<I...>) {
  return {kEditorCommands[I].Row()..., FuncTblRec{-1, 0, nullptr, 0, nullptr}};
}
template <size_t... I>
constexpr std::array<FuncRoute, kRowCount> RoutesOf(std::index_sequence<I...>) {
  return {kEditorCommands[I].route...};
}

constexpr auto kRows = RowsOf(std::make_index_sequence<kRowCount>());
constexpr auto kRoutes = RoutesOf(std::make_index_sequence<kRowCount>());

}  // namespace

constinit const FuncTblRec* const FuncTbl = kRows.data();
constinit const FuncRoute* const FuncTblRoute = kRoutes.data();

std::span<const CommandDef> EditorCommandDefs() { return kEditorCommands; }

const CommandRegistry& COMMANDS_Editor() {
  static const CommandRegistry registry = [] {
    CommandRegistry r;
    for (std::span<const CommandDef> area : kAreas) r.Add(area);
    return r;
  }();
  return registry;
}
