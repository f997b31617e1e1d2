// The editor files that still report to the other members, mark records in
// use or invalidate the view themselves, each with why. A file moved onto
// the edit batch leaves the list.
#include "tests/tree/edit_path.h"

namespace tree {

const std::vector<OwnEditFile>& OwnEditFilesAllowed() {
  static const std::vector<OwnEditFile> files = {
      {"editor/artwork/analog_fillet_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/arc_taper_delete_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/dimension_line_cmd.cpp",
       "the angle dimension's centre mark is drawn on the view alone, no record of the design: taking the centre "
       "back repaints the view under it"},
      {"editor/artwork/fan_copy_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/fig_arc_taper_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/fig_taper_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/intersection_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/leader_picks.cpp",
       "a signal via or fillet the leader labels is held through the signal selection's marking: signal data joins "
       "the batch through a kind of its own, not yet there"},
      {"editor/artwork/mirror_copy.cpp", "not yet moved: artwork"},
      {"editor/artwork/mirror_copy_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/rot_copy_engine.cpp", "not yet moved: artwork"},
      {"editor/artwork/sig_arc_taper_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/smd_taper_cmd.cpp", "not yet moved: artwork"},
      {"editor/drc/drc_report.cpp",
       "no command edit: the check's error marks fill and empty whole error-output levels all over the board, "
       "nothing to take back; the view is drawn again once after the report, or after a level is emptied"},
      {"editor/drc/drc_run.cpp",
       "no command edit: after a clean run turned the wiring into signal lines, the solid figure display shows it "
       "only when the whole view is drawn again; the run holds no records of its own"},
      {"editor/drc/drc_setting.cpp",
       "no command edit: the settings dialog's level rows change how whole levels show, and the whole view is "
       "drawn again; no record is touched"},
      {"editor/edit/edit_cmd.cpp",
       "moving, copying and deleting by selection: the selection holds parts, signal data and planes, which wait for "
       "the part, signal and plane kinds of the batch"},
      {"editor/edit/info_change_cmd.cpp",
       "the change dialogs of parts, pins and planes report the element after the dialog: wait for the part and plane "
       "kinds of the batch"},
      {"editor/edit/info_change_sig.cpp",
       "the change of a signal element marks and reports signal data: waits for the signal kind of the batch"},
      {"editor/edit/update_cmd.cpp",
       "line, text, via and pin numbers: the pins and the elements of a pin wait for the part kind of the batch"},
      {"editor/edit/update_pins.cpp",
       "pin numbers and names reported pin by pin: waits for the part kind of the batch"},
      {"editor/exchange/dxf_in_geometry.cpp",
       "the aperture and line table rows a drawing adds are reported as they are written: the batch takes no table "
       "rows"},
      {"editor/exchange/group_length.cpp",
       "the common settings of the group lengths reported as written, then the redraw request: the batch takes no "
       "table rows"},
      {"editor/exchange/group_length_reg_model.cpp",
       "the net group rows reported as they are written: the batch takes no table rows"},
      {"editor/exchange/spin_reader.cpp",
       "the routed signal data read in are reported record by record as they are stored: waits for the signal kind of "
       "the batch"},
      {"editor/figure/by_flag_walk.h",
       "not yet moved: figure lines; the walk that marks, reports and draws every figure record of a kind by its flag"},
      {"editor/figure/fig_by_flag.cpp",
       "not yet moved: figure lines; selection by flag and its reset over every record of a kind"},
      {"editor/figure/fig_chain_cmd.cpp", "not yet moved: figure lines; the chain commands"},
      {"editor/figure/fig_command.cpp",
       "the figure commands' frame: defines the members' redraw request and the whole-view repaint its commands call, "
       "and repaints the view when the placement work list is erased"},
      {"editor/figure/fig_corner_cmd.cpp",
       "not yet moved: figure lines; corner add and move (vias and flashes at the corner move with its lines, and the "
       "batch takes no vias)"},
      {"editor/figure/fig_corner_delete_cmd.cpp", "not yet moved: figure lines; corner delete"},
      {"editor/figure/fig_corner_edit.cpp",
       "not yet moved: figure lines; the corner commands' commits, which report and draw themselves"},
      {"editor/figure/fig_cut_cmd.cpp",
       "not yet moved: figure lines; the single chamfer and the cuts by box (the single fillet edits through the "
       "batch)"},
      {"editor/figure/fig_element_edit.cpp",
       "not yet moved: figure lines; the single element edits the via commands and the make-up still call"},
      {"editor/figure/fig_layer_cmd.cpp", "not yet moved: figure lines; level change"},
      {"editor/figure/fig_makeup_cmd.cpp", "not yet moved: figure lines; make-up"},
      {"editor/figure/fig_paint.cpp",
       "drawing of figure records and the placement work list: a paint that finds the work list held by the command "
       "asks the view to paint again rather than wait for it"},
      {"editor/figure/fig_pick_list.cpp",
       "not yet moved: figure lines; the pick lists mark and let go of the lines they hold (the cuts by box, "
       "corner delete, intersection)"},
      {"editor/figure/fig_rubber.cpp",
       "not yet moved: figure lines; the corner previews mark the two lines they show (chamfer, corner delete)"},
      {"editor/figure/fig_update_notify.cpp",
       "not yet moved: figure lines; the shown state of a picked line, arc or via (level change)"},
      {"editor/figure/fig_work_list.cpp",
       "not yet moved: figure lines; the placement work list's commit stores what was placed and sends the members' "
       "redraw request"},
      {"editor/figure/view_update.cpp",
       "a view update: the repaint of one rectangle through the display's partial update, which the part, text and "
       "plane marking helpers call"},
      {"editor/files/design_save.cpp",
       "no edit: tells the other members a save is under way (a state, not a record) and repaints the view the "
       "question box covered"},
      {"editor/files/footprint_make.cpp",
       "the generated footprint is expanded as parts and pins: waits for the part kind of the batch; the repaint "
       "after the input is released is no edit"},
      {"editor/files/net_name_select.cpp",
       "a display highlight, no edit: the chosen net's records are flagged for drawing, nothing is reported or taken "
       "back; it repaints where the net lies"},
      {"editor/files/print_command.cpp", "no edit: repaints the view after the print dialog"},
      {"editor/info/defvia_change_model.cpp",
       "the defined via of a pin or signal via registered with its record: waits for the part and signal kinds of the "
       "batch"},
      {"editor/info/elem_frame.cpp",
       "the element dialogs' frame: reports what a dialog deletes or updates (parts' names and shapes, texts, figure "
       "lines) and paints the element round its change: waits for the part kind of the batch"},
      {"editor/info/part_dlg_model.cpp",
       "the part dialog's change reported with the part's page: waits for the part kind of the batch"},
      {"editor/info/pin_dlg_model.cpp",
       "the pin dialog's change reported as a block list of pins: waits for the part kind of the batch"},
      {"editor/info/plane_dlg_model.cpp",
       "the plane dialog deletes and registers the plane anew: waits for the plane kind of the batch"},
      {"editor/info/text_dlg_model.cpp",
       "the text dialog's change is reported when the change command lets the element go (edit/info_change_cmd.cpp), "
       "which holds parts, pins and planes too: moves with it"},
      {"editor/info/via_stack_model.cpp",
       "no edit: tells the other members the via stack window is up and where the cursor is (window notices, not "
       "records)"},
      {"editor/nets/assign_edit_cmd.cpp",
       "the count-up marks the parts and renames them a step at a time, with its own step back: waits for the part "
       "kind of the batch"},
      {"editor/nets/assign_edit_dialog.cpp",
       "assign names renamed on parts by the dialog: waits for the part kind of the batch"},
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
       "the registered part's data taken off the board with parts and signal data: waits for the part and signal "
       "kinds of the batch"},
      {"editor/nets/part_text_cmd.cpp",
       "part texts placed from parts, closed by the redraw request: the part's pending text waits for the part kind "
       "of the batch"},
      {"editor/nets/physical_net_cmd.cpp",
       "a display highlight, no edit: the net's records are flagged for drawing, nothing is reported or taken back; "
       "the whole view is repainted with them"},
      {"editor/nets/pin_inner_connect.cpp",
       "pins connected to inner levels, reported pin by pin: waits for the part kind of the batch"},
      {"editor/nets/text_check_cmd.cpp", "no edit: the view repainted as the check's band and panel go"},
      {"editor/nets/text_check_model.cpp", "not yet moved: the markers' delete and insert; the jump re-centres the view (no edit)"},
      {"editor/nets/text_check_panel.cpp", "not yet moved: the view repainted after the markers' edit"},
      {"editor/nets/text_place_cmd.cpp", "not yet moved: the text place and the reports the box text commands share"},
      {"editor/nets/text_split_cmd.cpp", "the finish after a split sends the members' redraw request without an edit"},
      {"editor/parts/part_box_move_cmd.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_delete.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_delete_copy_cmds.cpp", "not yet moved: the part copy"},
      {"editor/parts/part_marked.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_move_cmd.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_pick.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_pick_one.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_regist_services.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/pin_create_cmds.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/placed_parts_list.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/read_part_cmds.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/shape_expand_cmds.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/smd_pin_fills.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/sym_update.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/text_draw.cpp", "not yet moved: the text repaint the part registration uses"},
      {"editor/parts/text_edit.cpp", "not yet moved: the marked walks report each text (the rotated copy uses them)"},
      {"editor/parts/text_marked.cpp", "not yet moved: the repaint helpers of the generic update and information commands (editor/edit)"},
      {"editor/parts/text_part_texts.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/text_pending.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/text_pick.cpp", "not yet moved: the hold walks the rotated copy, the silk cut and the box text commands use"},
      {"editor/parts/text_search.cpp", "not yet moved: part placement and editing"},
      {"editor/planes/auto_void_cmd.cpp",
       "a display setting, no edit: the void runs on the plane's level, which becomes the active level, and the "
       "whole view is drawn again in that level's contrast; the plane's hold goes through the batch"},
      {"editor/planes/fig_to_plane_cmd.cpp", "not yet moved: planes, voids and silk cut"},
      {"editor/planes/hatch_disp_cmd.cpp",
       "changes no record: repaints the temporary hatching display it lays over the view and takes away"},
      {"editor/planes/manual_void_cmd.cpp",
       "a display highlight: the gathered elements' marks (status bits the void reads, no edit) are shown and "
       "taken away over the whole view; the plane's hold goes through the batch and the void engine tells its "
       "own changes"},
      {"editor/planes/plane_catch.cpp", "not yet moved: planes, voids and silk cut"},
      {"editor/planes/plane_drc.cpp",
       "a display highlight: a finding of the plane check is shown by a marker line stored only while its message "
       "stands (the store announces it, its delete is told here when the message goes) and the whole view is "
       "drawn again around the message; no edit of the design stays"},
      {"editor/planes/plane_edit_display.cpp",
       "a display highlight: the marks on the sides of the plane under edit live in the edit work's links, no "
       "record; marking or clearing them repaints the sides they light"},
      {"editor/planes/plane_edit_work.cpp",
       "drawing infrastructure: the plane under edit is drawn from the edit work's copy, not from its page; "
       "letting the work go, or drawing into the copy, repaints the copy's area (the commands' batches report, "
       "mark and repaint the planes)"},
      {"editor/planes/plane_marked.cpp", "not yet moved: planes, voids and silk cut"},
      {"editor/planes/plane_select_one.cpp", "not yet moved: planes, voids and silk cut"},
      {"editor/planes/silk_cut_geometry.cpp",
       "a whole-design run (the silk cut, ended by DesignRun_End): each silk line it cuts is told deleted as it "
       "goes, as the members expect a run's records one by one, and the batch holds none of a run's records"},
      {"editor/plot/gb_in_param.cpp", "no edit: repaints the view the input dialog covered"},
      {"editor/routing/continuous_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/corner_add_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/corner_cmd_common.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/corner_delete_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/corner_move_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/direct_connect_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/direct_edit_cmds.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/fillet_cmds.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/fillet_pair_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/layer_swap_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/makeup_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/net_change_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/no_update_cmds.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/no_update_picks.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/pair_route_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/parallel_move_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/part_to_fig_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/rats_cmds.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/route_change_picks.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/route_change_route.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/route_cmd_support.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/sig_copy_cmd.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/sig_del_panels.cpp",
       "the routing panels' contrast switch: a display setting, no edit; the whole view drawn again in the new "
       "contrast"},
      {"editor/routing/sig_polygon_select.cpp",
       "the polygon selection: its search marks shown over the whole view before a question, no edit; the "
       "command that asks ends them"},
      {"editor/routing/sig_strips.cpp",
       "the routing message strips: text painted over the view, no design record; each strip invalidates its own "
       "area when it is shown or cleared"},
      {"editor/common/plane_redraw.cpp", "not yet moved: planes, voids and silk cut; the repaint of one plane's area"},
      {"editor/routing/sig_taper_cmds.cpp", "not yet moved: signal routing and editing"},
      {"editor/routing/sig_via_place_cmd.cpp", "not yet moved: signal routing and editing"},
  };
  return files;
}

}  // namespace tree
