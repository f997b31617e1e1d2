// The editor files that still report to the other members, mark records in
// use or invalidate the view themselves, each with why. A file moved onto
// the edit batch leaves the list.
#include "tests/tree/edit_path.h"

namespace tree {

const std::vector<OwnEditFile>& OwnEditFilesAllowed() {
  static const std::vector<OwnEditFile> files = {
      {"editor/artwork/arc_taper_delete_cmd.cpp",
       "not yet moved: the signal strings whose taper marks the deletion clears are reported here (the figure pieces "
       "and lines edit through the batch)"},
      {"editor/artwork/dimension_line_cmd.cpp",
       "the angle dimension's centre mark is drawn on the view alone, no record of the design: taking the centre "
       "back repaints the view under it"},
      {"editor/artwork/fan_copy_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/intersection_cmd.cpp",
       "a confirmed split waits as the view's work data until it is registered: the view is drawn again to show "
       "the pieces from the work list in place of the elements they split; the elements are held, deleted and given "
       "back through the edit batch"},
      {"editor/artwork/mirror_copy.cpp", "not yet moved: artwork"},
      {"editor/artwork/mirror_copy_cmd.cpp", "not yet moved: artwork"},
      {"editor/artwork/rot_copy_engine.cpp",
       "the engine is the store of a part's rotated copy: it registers the new part with the other members as it "
       "stores it, as the core's stores register the records they store (the part kind of the batch holds parts, it "
       "stores none)"},
      {"editor/artwork/sig_arc_taper_cmd.cpp",
       "not yet moved: the candidate marks of the box's strings and vias, the strings' locks and releases, the "
       "reports of the strings whose taper marks a run changes, and the whole repaint and redraw request after "
       "each; the signal arc taper deletion shares them"},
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
      {"editor/edit/info_change_cmd.cpp",
       "no edit: the pin information and via layer dialogs show their pin or via highlighted while they are up and "
       "draw the whole view again when they close (the pin change edits through the batch)"},
      {"editor/edit/info_change_sig.cpp",
       "not yet moved: the signal line change marks the caught string by the plain signal marking (the string drawn "
       "in its net's colour, which no marker of the signal kind does) and tells the members of its whole net in use "
       "by net notices; the via change and detail edit through the batch"},
      {"editor/edit/update_cmd.cpp",
       "not yet moved: the line, via and text number updates and the pin names hold their records by the by-flag "
       "marks and repaint the view after a change (the pins edit through the batch, edit/update_pins.cpp)"},
      {"editor/exchange/dxf_in_geometry.cpp",
       "the aperture and line table rows a drawing adds are reported as they are written: the batch takes no table "
       "rows"},
      {"editor/exchange/group_length.cpp",
       "the common settings of the group lengths reported as written, then the redraw request: the batch takes no "
       "table rows"},
      {"editor/exchange/group_length_reg_model.cpp",
       "the net group rows reported as they are written: the batch takes no table rows"},
      {"editor/figure/by_flag_walk.h",
       "not yet moved: the walks over every record of a kind holding a selection flag (mark, move, copy, delete) "
       "report each record as they change it; their callers, the selection commands of editor/edit and the artwork "
       "taper commands, hold no batch yet"},
      {"editor/figure/fig_by_flag.cpp",
       "not yet moved: the figure lines' and vias' walks by selection flag (by_flag_walk.h) for the selection "
       "commands of editor/edit and the artwork taper commands; the via selection's walk closes with the members' "
       "redraw request"},
      {"editor/figure/fig_command.cpp",
       "the figure commands' frame: defines the members' redraw request and the whole-view repaint its commands call, "
       "and repaints the view when the placement work list, never stored in the design, is erased or rolled back"},
      {"editor/figure/fig_corner_cmd.cpp",
       "not yet moved: figure lines; corner add and move (vias and flashes at the corner move with its lines, and the "
       "batch takes no vias)"},
      {"editor/figure/fig_corner_delete_cmd.cpp", "not yet moved: figure lines; corner delete"},
      {"editor/figure/fig_corner_edit.cpp",
       "not yet moved: figure lines; the corner commands' commits, which report and draw themselves"},
      {"editor/figure/fig_cut_cmd.cpp",
       "not yet moved: figure lines; the cuts by box rewrite and report the records of their catch list and repaint "
       "the view (the single chamfer and fillet edit through the batch)"},
      {"editor/figure/fig_element_edit.cpp",
       "not yet moved: figure lines; the single element delete the make-up calls and the delete list the plane "
       "commands call each report what they delete"},
      {"editor/figure/fig_makeup_cmd.cpp", "not yet moved: figure lines; make-up"},
      {"editor/figure/fig_paint.cpp",
       "drawing of figure records and the placement work list: a paint that finds the work list held by the command "
       "asks the view to paint again rather than wait for it"},
      {"editor/figure/fig_pick_list.cpp",
       "not yet moved: an edit's hold; the pick lists mark and let go of the lines they hold (the cuts by box, "
       "corner delete, intersection)"},
      {"editor/figure/fig_rubber.cpp",
       "not yet moved: an edit's hold; the corner previews mark the two lines they show (chamfer, corner delete)"},
      {"editor/figure/fig_update_notify.cpp",
       "not yet moved: an edit's hold; the mark and lock of one picked line, arc, via or pin, which commands of "
       "editor/edit, routing and artwork and the corner offset still call"},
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
      {"editor/info/elem_frame.cpp",
       "not yet moved: the element dialogs' shared report helper (ElemFrame_Report), through which the text, "
       "figure line, part height and data count dialogs tell a record they stored anew or a part's name they "
       "changed"},
      {"editor/info/part_dlg_model.cpp",
       "not yet moved: the part dialog tells each line's change with the part's page head and record and "
       "repaints the part round it; the part kind of the batch tells holds only"},
      {"editor/info/pin_dlg_model.cpp",
       "not yet moved: the pin dialog's name change is told as one block list of the part's pin records (the "
       "members' block-list update), which no kind of the batch sends"},
      {"editor/info/via_stack_model.cpp",
       "no edit: tells the other members the via stack window is up and where the cursor is (window notices, not "
       "records)"},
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
       "not yet moved: the registered part's data (parts, pins, signal data) are marked, told held and hidden by "
       "the registration's own calls"},
      {"editor/nets/part_text_cmd.cpp",
       "not yet moved: the picked part is held by the part marking's own reports and the steps close with the "
       "members' redraw request of their own"},
      {"editor/nets/physical_net_cmd.cpp",
       "a display highlight, no edit: the net's records are flagged for drawing, nothing is reported or taken back; "
       "the whole view is repainted with them"},
      {"editor/nets/text_check_cmd.cpp", "no edit: the view repainted as the check's band and panel go"},
      {"editor/nets/text_place_cmd.cpp",
       "the report helpers the box text commands share (nets/text_box_cmd.cpp) are defined here; the place's own "
       "undo of a text still pending, never stored, sends the members' redraw request alone (no edit)"},
      {"editor/nets/text_split_cmd.cpp", "the finish after a split sends the members' redraw request without an edit"},
      {"editor/parts/part_delete.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_marked.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_pick.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_pick_one.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/part_regist_services.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/pin_create_cmds.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/shape_expand_cmds.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/smd_pin_fills.cpp", "not yet moved: part placement and editing"},
      {"editor/parts/text_draw.cpp", "not yet moved: the text repaint the part registration uses"},
      {"editor/parts/text_edit.cpp", "not yet moved: the marked walks report each text (the rotated copy uses them)"},
      {"editor/parts/text_marked.cpp", "not yet moved: the repaint helpers of the generic update and information commands (editor/edit)"},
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
      {"editor/routing/direct_connect_cmd.cpp",
       "the realisation's inputs go to the other members as a registration on the defined-via table, whatever its "
       "result, so that their copies reach the same result: the batch takes no table rows; the picked element is "
       "held and changed through the batch"},
      {"editor/routing/no_update_picks.cpp",
       "not yet moved: the figure vias and part pins of the number updates mark and report themselves; their picked "
       "signal data is held through the batch"},
      {"editor/routing/rats_cmds.cpp",
       "display only: the rats display shows and hides rats by their display flags (a part's rats through the in-use "
       "call with its in-use switch off) and repaints where they lie; the rats move holds and changes its rats line "
       "through the batch"},
      {"editor/routing/route_cmd_support.cpp",
       "no record edit: the net a routing command takes and gives back is told to the other members by the net's "
       "number, not by a record, and the whole view is drawn again when the active level or the contrast display "
       "changes or a net's highlight goes on or off"},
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
  };
  return files;
}

}  // namespace tree
