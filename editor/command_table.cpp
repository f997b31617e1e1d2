// The editor's command table: every menu command's row, assembled here from
// the handlers each area folder declares in its <area>_commands.h.
//
// NOTES ON THE DESIGN
// (1) Rows stand in the table's own order, group by group as the comments
//     name them; a group mixes areas. Lookups take the first match, so the
//     order decides which of two rows sharing a menu id or a function number
//     a lookup finds: a row is never moved to sit beside its area.
// (2) The shell knows the table only through its declaration in
//     editor/shell/func_table.h, so no shell file depends on an area.
// (3) The table is constant-initialised: the engine indexes it while static
//     objects are still being built, and tests copy rows from it.
#include "editor/artwork/artwork_commands.h"
#include "editor/drc/drc_commands.h"
#include "editor/edit/edit_commands.h"
#include "editor/exchange/exchange_commands.h"
#include "editor/figure/figure_commands.h"
#include "editor/files/files_commands.h"
#include "editor/info/info_commands.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/parts_commands.h"
#include "editor/planes/planes_commands.h"
#include "editor/plot/plot_commands.h"
#include "editor/routing/routing_commands.h"
#include "editor/shell/func_engine.h"

constinit const FuncTblRec FuncTbl[] = {
    // Engine rows
    {0, FUNC_NO_RESPONSE_WAIT, CMD_ResponseWait, FUNC_LEVEL_ENGINE, "レスポンス待ち"},
    {0, FUNC_NO_ROOT, CMD_RootApp, FUNC_LEVEL_ENGINE, "ルートアプリ"},
    {0, FUNC_NO_MENU_SELECT, CMD_MenuSelect, FUNC_LEVEL_ENGINE, "メニュー選択"},
    // Top-level modes
    // View, display and window commands
    // File commands, design tables and information
    // Signal lines
    // Figure lines
    // Planes and voids
    // Artwork and tapers of figures
    // Texts
    // Parts
    // Change and information dialogs
    // Leader lines, silk, updates and editing
    // Part library
    // Checks
    // Input and output
    {-1, 0, nullptr, 0, nullptr},
};
