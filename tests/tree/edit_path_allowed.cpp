// The editor files that still report to the other members, mark records in
// use or invalidate the view themselves, each with why. A file moved onto
// the edit batch leaves the list.
#include "tests/tree/edit_path.h"

namespace tree {

// Supplies the table that says which editor files may make such calls and which of them may be
// called freely by others. FindOwnEditCalls reads two fields of a row: a row with callers text
// puts its file in the set whose functions are never collected as holds, so a call of them
// elsewhere adds no finding. The reason is not read there, and being listed does not silence a
// file: its direct matches are still returned. File names are compared as exact strings with paths
// taken from the root, so a row must be spelled with forward slashes and begin with editor/.
const std::vector<OwnEditFile>& OwnEditFilesAllowed() {
  // Built once, on the first call, from string literals, so the pointers in the rows stay valid
  // for the whole run. A row with two values leaves callers null through its default initialiser.
  // Neighbouring literals join into one string, so the comma between reason and callers is what
  // separates them: without it the two texts merge, callers becomes null and calls into that file
  // count again. Callers text frees every function of the file from being collected, but not the
  // patterns themselves: by_flag_walk.h has it, yet by_flag::Report< in another scanned file still
  // matches in the first pass. Row order does not matter to FindOwnEditCalls, which puts the names
  // in a set.
  static const std::vector<OwnEditFile> files = {
      {"editor/artwork/dimension_line_cmd.cpp",
       "the angle dimension's centre mark is drawn on the view alone, no record of the design: taking the centre "
       "back repaints the view under it"},
      {"editor/artwork/intersection_cmd.cpp",
       "a confirmed split waits as the view's work data until it is registered: the view is drawn again to show "
       "the pieces from the work list in place of the elements they split; the elements are held, deleted and given "
       "back through the edit batch"},
      {"editor/artwork/rot_copy_engine.cpp",
       "the engine is the store of a part's rotated copy: it registers the new part with the other members as it "
       "stores it, as the core's stores register the records they store (the part kind of the batch holds parts, it "
       "stores none, and tells copies registered only as the part copy's stream of count and offset, which a turned "
       "part has not)",
       "its mark, copy and undo walks run over the whole design for the rotated, mirror and fan copies, whose steps end as a design run of the batch (DesignRunKind)"},
      {"editor/drc/drc_run.cpp",
       "no command edit: after a clean run turned the wiring into signal lines, the solid figure display shows it "
       "only when the whole view is drawn again; the run holds no records of its own"},
      {"editor/drc/drc_setting.cpp",
       "no command edit: the settings dialog's level rows change how whole levels show, and the whole view is "
       "drawn again; no record is touched"},
      {"editor/exchange/dxf_in_geometry.cpp",
       "the aperture and line table rows a drawing adds are reported as they are written: the batch takes no table "
       "rows",
       "table rows: the drawing input writes the rows it needs through it"},
      {"editor/exchange/group_length.cpp",
       "the common settings of the group lengths reported as written, then the redraw request: the batch takes no "
       "table rows",
       "table rows, no record: the group length dialogs write them through it"},
      {"editor/exchange/group_length_reg_model.cpp",
       "the net group rows reported as they are written: the batch takes no table rows"},
      {"editor/figure/by_flag_walk.h",
       "the walks over every record of a kind holding a flag (or in a selection group) tell each record as they "
       "mark, move, copy or delete it, as the members expect a whole-design run's records one by one: the edit by "
       "selection and the copy commands run them over the design and end each step as a design run of the batch "
       "(DesignRunKind), which holds none of a run's records. Their one-record report is theirs alone (the tree "
       "test finds it called anywhere else)",
       "the walks of the edit by selection and the copies, whose steps end as a design run"},
      {"editor/figure/fig_by_flag.cpp",
       "the figure line walk by selection flag marks each line's tapers with the line (the taper in-use call), as "
       "the walks of by_flag_walk.h mark and tell the line itself; the via walk's redraw request goes through a "
       "batch",
       "the selection-flag walks of the edit by selection, the bundle, the silk cut and the SMD taper's box, whole-design runs that end as a design run"},
      {"editor/figure/fig_command.cpp",
       "the figure commands' frame: defines the members' redraw request and the whole-view repaint its commands call, "
       "and repaints the view when the placement work list, never stored in the design, is erased or rolled back",
       "the frame every figure command runs in; its work list commit registers new records held by nobody"},
      {"editor/figure/fig_paint.cpp",
       "drawing infrastructure, no edit: the painters of figure records and of the placement work list; a paint "
       "that finds the work list held by the command asks the view to paint again rather than wait for it"},
      {"editor/figure/fig_update_notify.cpp",
       "the shown hold of one picked line, arc or via outside a batch (its marks, lock or unlock, repaint and "
       "the members' redraw request) for a record the command shows and does not change: the check mark pick "
       "(fig_chain_cmd.cpp), the corner offset's reference lines (fig_layer_cmd.cpp) and the leader's picks "
       "(artwork/leader_picks.cpp); a command that changes what it picks holds it in a batch"},
      {"editor/figure/fig_chain_cmd.cpp",
       "the check mark pick shows the picked mark held (PdlUpdateNotify) while its message stands and lets it go "
       "unchanged"},
      {"editor/figure/fig_layer_cmd.cpp",
       "the corner offset shows its reference lines held (PdlUpdateNotify) while it places copies from them on "
       "the work list; the lines themselves are not changed"},
      {"editor/artwork/leader_picks.cpp",
       "the leader shows the via, arc or pin it starts from held (PdlUpdateNotify) and lets it go unchanged; "
       "the held records of its other picks go through its batch"},
      {"editor/artwork/leader_cmd.cpp",
       "lets the leader's shown pick go through leader_picks.cpp (LeaderRelease): a record shown, not changed"},
      {"editor/figure/fig_work_list.cpp",
       "the placement work list's commit: each store registers the placed record it stores, and the commit closes "
       "with the members' redraw request when anything was stored; placed records are new and held by nobody (no "
       "hold, image or mark to keep; the command repaints the view as it erases the list), and taking them into a "
       "batch made the commit of a thousand lines five times slower (bench/fig_commands_bench.cpp)",
       "the placement work list's commit registers new records held by nobody (see above)"},
      {"editor/figure/view_update.cpp",
       "drawing infrastructure, no edit: the repaint of one design rectangle through the display's partial update "
       "(as the batch's own repaint does), which the part, text and plane marking helpers call"},
      {"editor/files/design_save.cpp",
       "no edit: tells the other members a save is under way (a state, not a record) and repaints the view the "
       "question box covered"},
      {"editor/files/footprint_make.cpp",
       "no edit: ViewReleaseAndUpdate, which the drill data output calls after its dialog, lets the view's pointer "
       "go and draws the whole view again"},
      {"editor/files/net_name_select.cpp",
       "a display highlight, no edit: the chosen net's records are flagged for drawing, nothing is reported or taken "
       "back; it repaints where the net lies"},
      {"editor/files/print_command.cpp", "no edit: repaints the view after the print dialog"},
      {"editor/info/defvia_change_model.cpp",
       "a table row, which the batch does not take: the defined via a pin or signal via dialog makes is "
       "registered with the members as a defined-via row; the via or pin record itself is told by the core's via "
       "calls"},
      {"editor/info/via_stack_model.cpp",
       "no edit: tells the other members the via stack window is up and where the cursor is (window notices, not "
       "records)",
       "window notices, no record: the via structure dialogs open through it"},
      {"editor/nets/assign_edit_cmd.cpp",
       "a display highlight, no edit: the count-up marks the parts whose assigns it counts for drawing (nothing "
       "told or taken back) and draws the whole view again when the marks go on or off and after its count's "
       "message; each rename and its step back are told by the core's rename"},
      {"editor/nets/chain_length_cmd.cpp",
       "a display highlight, no edit: the measured chain is marked in use to show it (signal data marks, nothing "
       "reported or taken back) and the view is repainted when it is taken down"},
      {"editor/nets/logical_net_cmd.cpp",
       "a display highlight, no edit: the net's records are flagged for drawing, nothing is reported or taken back; "
       "it repaints where the net lies"},
      {"editor/nets/net_check_cmd.cpp",
       "a display highlight, no edit: the start and the checked net are marked to show them (nothing reported or "
       "taken back) and the view is repainted with them"},
      {"editor/nets/part_regist_cmd.cpp",
       "the picked origin's mark is drawn on the view alone, no record of the design: after a cancelled or failed "
       "write the view is drawn again under it; the collected data are held, let go and deleted through the edit "
       "batch"},
      {"editor/nets/physical_net_cmd.cpp",
       "a display highlight, no edit: the net's records are flagged for drawing, nothing is reported or taken back; "
       "the whole view is repainted with them"},
      {"editor/nets/text_check_cmd.cpp", "no edit: the view repainted as the check's band and panel go"},
      {"editor/nets/text_split_cmd.cpp", "the finish after a split sends the members' redraw request without an edit"},
      {"editor/parts/part_delete.cpp",
       "the core's part delete tells the members each part it deletes or restores as it changes it, which the part "
       "kind relies on (PartEditKind::Deleted); the part copy, the placements and the marked deletes call it",
       "the part kind of the batch relies on the core's part delete telling each part itself (PartEditKind::Deleted)"},
      {"editor/parts/part_marked.cpp",
       "the by-mark walks of whole-design runs: the edit by selection (editor/edit/sel_mark.cpp, sel_apply.cpp; "
       "its steps end through DesignRunKind) and the rotated copy's engine mark, move, copy and delete every part "
       "holding a mark beside the other kinds' marked walks, each part told to the members as the walk reaches it "
       "(held or let go, moved, registered), as they expect a run's records one by one; the batch holds none of a "
       "run's records. The marked parts' repaint (the selection's and the copies' marks, the pin names, the rats) "
       "is a view update",
       "by-mark walks of whole-design runs, whose steps end as a design run"},
      {"editor/parts/part_pick_one.cpp",
       "no edit: the part repaint past its body (by half the widest aperture), a view update other commands ask "
       "for after their own edits (the placement, part input, pin names, SMD taper marks, rats, part delete and "
       "copy); the one-part pick beside it holds and tells nothing"},
      {"editor/parts/part_regist_services.cpp",
       "no edit: the view drawn again after the part file dialog, which paints over it"},
      {"editor/parts/pin_create_cmds.cpp",
       "no edit: the view drawn again when the SMD pin pattern's display highlight is taken off"},
      {"editor/parts/text_marked.cpp",
       "a view update: the repaint of one text's frame, which the selection marks, the information dialogs' "
       "highlight and the number updates call; the marked walks here report through editor/figure/by_flag_walk.h"},
      {"editor/parts/text_search.cpp",
       "no command's edit: the editable and level searches take a text without characters, which shows nothing, "
       "off the design as they pass it (reported deleted); nothing is held, drawn or taken back",
       "the text searches every text command and the mirror copy use; a text without characters they pass is no command's edit"},
      {"editor/planes/auto_void_cmd.cpp",
       "a display setting, no edit: the void runs on the plane's level, which becomes the active level, and the "
       "whole view is drawn again in that level's contrast; the plane's hold goes through the batch"},
      {"editor/planes/hatch_disp_cmd.cpp",
       "changes no record: repaints the temporary hatching display it lays over the view and takes away"},
      {"editor/planes/manual_void_cmd.cpp",
       "a display highlight: the gathered elements' marks (status bits the void reads, no edit) are shown and "
       "taken away over the whole view; the plane's hold goes through the batch and the void engine tells its "
       "own changes"},
      {"editor/planes/plane_drc.cpp",
       "a display highlight: a finding of the plane check is shown by a marker line stored only while its message "
       "stands (the store announces it, its delete is told here when the message goes) and the whole view is "
       "drawn again around the message; no edit of the design stays",
       "the plane check's marker line stands only while its message does; the plane commands and the check run it before they store a plane"},
      {"editor/planes/plane_edit_display.cpp",
       "a display highlight: the marks on the sides of the plane under edit live in the edit work's links, no "
       "record; marking or clearing them repaints the sides they light"},
      {"editor/planes/plane_edit_work.cpp",
       "drawing infrastructure: the plane under edit is drawn from the edit work's copy, not from its page; "
       "letting the work go, or drawing into the copy, repaints the copy's area (the commands' batches report, "
       "mark and repaint the planes)"},
      {"editor/planes/plane_marked.cpp",
       "the by-mark walks of whole-design runs: the edit by selection (its steps end through DesignRunKind) and the "
       "rotated copy's engine mark, move, copy and delete every plane holding a mark, each told to the members as the "
       "walk reaches it, as they expect a run's records one by one, and the marked planes' area repainted; the batch "
       "holds none of a run's records",
       "by-mark walks of whole-design runs, whose steps end as a design run"},
      {"editor/planes/silk_cut_geometry.cpp",
       "a whole-design run (the silk cut, ended by DesignRun_End): each silk line it cuts is told deleted as it "
       "goes, as the members expect a run's records one by one, and the batch holds none of a run's records",
       "the silk cut's passes, a whole-design run that ends by DesignRun_End"},
      {"editor/plot/gb_in_param.cpp", "no edit: repaints the view the input dialog covered"},
      {"editor/routing/direct_connect_cmd.cpp",
       "the realisation's inputs go to the other members as a registration on the defined-via table, whatever its "
       "result, so that their copies reach the same result: the batch takes no table rows; the picked element is "
       "held and changed through the batch"},
      {"editor/routing/rats_cmds.cpp",
       "display only: the rats display shows and hides rats by their display flags (a part's rats through the in-use "
       "call with its in-use switch off) and repaints where they lie; the rats move holds and changes its rats line "
       "through the batch"},
      {"editor/routing/route_cmd_support.cpp",
       "no record edit: the net a routing command takes and gives back is told to the other members by the net's "
       "number, not by a record, and the whole view is drawn again when the active level or the contrast display "
       "changes or a net's highlight goes on or off",
       "the net notices by the net's number, no record: every routing command tells the net it takes and gives back through it"},
      {"editor/routing/sig_del_panels.cpp",
       "the routing panels' contrast switch: a display setting, no edit; the whole view drawn again in the new "
       "contrast"},
      {"editor/routing/sig_polygon_select.cpp",
       "the polygon selection: its search marks shown over the whole view before a question, no edit; the "
       "command that asks ends them"},
      {"editor/routing/sig_strips.cpp",
       "the routing message strips: text painted over the view, no design record; each strip invalidates its own "
       "area when it is shown or cleared"},
      {"editor/info/elem_frame.cpp",
       "left to move: the element dialogs' frame marks the line a dialog changes in use and paints it round the "
       "change (ElemFrame_RedrawChange), which the figure line dialog still calls; the pin dialog shows its "
       "change through the batch that holds the pin (PinEditKind::ShowChanged)"},
      {"editor/info/figline_dlg_model.cpp",
       "left to move: the figure line dialog marks its line in use and paints it round each change while it is "
       "up (ElemFrame_RedrawChange, and the level move's old line); its batch holds, deletes and touches the lines"},
      // The shell files a command reaches (the engine's view, window and
      // table commands, the dialogs' frame, the bars).
      {"editor/shell/atr_bar.cpp",
       "a display setting, no edit: the attribute bar's toggles change what the view shows; the whole view drawn "
       "again"},
      {"editor/shell/btn_bar.cpp",
       "a display setting, no edit: the active level chosen on the button bar; the whole view drawn again when "
       "the contrast display shows the levels"},
      {"editor/shell/bulletin_board.cpp",
       "the bulletin board's write-back replaces its rows whole when its panel closes: each row text it "
       "rewrites is told deleted as it is marked so and the new rows are stored (the store registers them); the "
       "board's own texts, no record a command picked, and the panel holds no batch"},
      {"editor/shell/concurrent_carry.cpp",
       "no edit here: another designer's design put in place whole; the bars filled from its tables and the whole "
       "view drawn again"},
      {"editor/shell/concurrent_hooks.cpp",
       "the member client's link: the engine's reports (the batch's among them) pass through it, the backup "
       "notices are window notices, and another designer's table edit draws the view again; it edits no record"},
      {"editor/shell/dialog_command.cpp",
       "the dialog commands' frame: the view drawn again under a dialog that closed; the dialog's own edits are "
       "its own"},
      {"editor/shell/main_command.cpp",
       "no edit: the view drawn again when a panel over it (the group length list) closes"},
      {"editor/shell/main_layout.cpp", "no edit: the view drawn first when the main window is made"},
      {"editor/shell/origin_move.cpp",
       "no record: the grid origins are the session's; resetting or moving them draws the whole view again"},
      {"editor/shell/screen_port.cpp", "no edit: the view drawn again under a message box that closed"},
      {"editor/shell/setting_bar.cpp",
       "a display setting, no edit: the input grid's pitch; the whole view drawn again with it"},
      {"editor/shell/ui_completions.cpp",
       "no edit: a design made from a template shows its tables in the bars and the whole view; a dialog command "
       "run from the window draws the view again under it"},
      {"editor/shell/view_area.cpp",
       "the view itself: it defines the invalidation and draws the view again as its area changes (zoom, scroll, "
       "the area history)"},
      {"editor/shell/view_commands.cpp",
       "the view commands (zoom, pan, redraw, the display toggles, the jump to an assign's part): what shows "
       "changes, no record; the view drawn again"},
      {"editor/shell/view_jump.cpp", "no edit: the view moved to a rectangle (the searches' jump) and drawn again"},
      {"editor/common/plane_redraw.cpp",
       "drawing infrastructure: the repaint of one plane's area (the plane kind's extent) that the SMD pin commands' "
       "marks on a pattern's fills and the change commands' plane hold call; it edits no record"},
  };
  // The reference is to the static table, so it outlives the call and repeated calls give the same
  // object; callers can loop over it directly without taking a copy. For a row such as
  // fig_update_notify.cpp, whose callers is null, FindOwnEditCalls goes on to examine the file's
  // functions, so one that holds records and is visible counts where another file calls it. That
  // is why the files whose reasons name PdlUpdateNotify have rows of their own.
  return files;
}

}  // namespace tree
