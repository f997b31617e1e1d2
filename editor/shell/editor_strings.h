// The editor's string resources, by id (UTF-8).
//
// Id 1 is the request event's name, ids 2 to 180 the prompt texts of the
// input requests (prompt n is id n + 2), ids from 200 the command engine's
// messages.
#pragma once

enum EditorStringId {
  EDS_DIN_EVENT = 1,
  EDS_PROMPT_FIRST = 2,
  EDS_PROMPT_LAST = 180,
  EDS_FUNC_MEMORY_LEAK = 200,    // "%d" bytes left by a command
  EDS_FUNC_NO_HANDLER = 201,     // "%d" a function number without a row or handler
  EDS_FUNC_ENGINE_CAPTION = 202, // caption when no command is running
  EDS_FUNC_NOT_YET = 203,        // "%s" a command whose work is not built yet
  EDS_OPEN_NEW_QUESTION = 300,   // the opening dialog's question before a new design
  EDS_OPEN_NEW_CAPTION = 301,
  EDS_MAIN_CAPTION = 302,        // the main window's and the opening dialog's caption
  EDS_OPEN_CONTINUE = 303,       // the opening dialog's controls, 303-309
  EDS_OPEN_NEW = 304,
  EDS_OPEN_OPEN = 305,
  EDS_OPEN_CANCEL = 306,
  EDS_OPEN_SELECTED_LABEL = 307,
  EDS_OPEN_SELECTED_OPEN = 308,
  EDS_OPEN_CONCURRENT = 309,
  EDS_MAIN_NO_MANAGER = 310,     // the main window's creation failures, 310-313
  EDS_MAIN_NO_CLIENT = 311,
  EDS_MAIN_NO_CONNECT = 312,     // "%s": the client's error text
  EDS_MAIN_NO_JOIN = 313,
  EDS_ASSIGN_PIN_PROMPT = 320,   // the assign-pin jump's status line
  EDS_ASSIGN_PIN_NOT_FOUND = 321,
  EDS_ASSIGN_PIN_CAPTION = 322,
  EDS_MENU_PROMPT = 323,         // the status line after an assign-pin jump
  EDS_ORIGIN_CAPTION = 324,      // the origin move: dialog caption and question caption
  EDS_ORIGIN_RESET_QUESTION = 325,
  EDS_ORIGIN_RESET_CAPTION = 326,
  EDS_ORIGIN_MOVE_QUESTION = 327,  // "%s" the letter, then x and y in mm
  EDS_ORIGIN_CHOOSE = 328,
  EDS_ORIGIN_CLOSE = 329,
  EDS_PCBINFO_LIMITED = 330,     // appended to the design information's caption
  EDS_ORIGIN_RESET = 331,
  EDS_ORIGIN_GROUP = 332,
  EDS_PCBINFO_CAPTION = 333,
  EDS_OK = 334,
  EDS_CANCEL = 335,
  // Menu-command routing.
  EDS_ROUTE_NORMAL_ONLY = 700,
  EDS_ROUTE_PARENT_ONLY = 701,
  EDS_ROUTE_OTHERS_WORKING = 702,
  EDS_ROUTE_CAPTION = 703,
  EDS_ROUTE_COMPRESS_QUESTION = 704,
  EDS_ROUTE_COMPRESS_CAPTION = 705,
  EDS_ROUTE_TO_FIGURE_WARNING = 706,
  EDS_ROUTE_TO_FIGURE_CAPTION = 707,
  EDS_ROUTE_TO_FIGURE_NOTE = 708,
  EDS_ROUTE_PART_TO_FIGURE_WARNING = 709,
  EDS_ROUTE_OVERWRITE_QUESTION = 710,
  EDS_ROUTE_NO_WORK_FILE = 711,
  // Dialog commands.
  EDS_DLGCMD_UPDATING = 720,
  EDS_DLGCMD_DEFVIA_INCOMPLETE = 722,
  EDS_DLGCMD_WARNING_CAPTION = 723,
  EDS_DLGCMD_NO_JOIN = 724,        // "%s": the client's error text
  EDS_DLGCMD_TEMPLATE_LOAD = 726,
  // Start-up.
  EDS_START_NO_WORK_FILE = 730,
  EDS_START_CAPTION = 731,
  EDS_START_NEWER_DESIGN = 732,    // work-file date, design name and date
  EDS_START_OTHER_RUNNING = 733,
  EDS_START_CHECK_CAPTION = 734,
  EDS_START_SAME_DESIGN = 735,
  EDS_START_SAME_DESIGN_CAPTION = 736,
  EDS_START_NO_THREAD_CAPTION = 737,
  // Shutdown.
  EDS_CLOSE_COMMAND_RUNNING = 740,
  EDS_CLOSE_CAPTION = 741,
  EDS_CLOSE_MANAGER_ERROR = 742,   // "%s": the client's error text
  EDS_CLOSE_OTHERS_WORKING = 743,
  EDS_CLOSE_SAVED_QUESTION = 744,
  // Automatic backup and synchronisation.
  EDS_BACKUP_START = 750,
  EDS_BACKUP_CAPTION = 751,
  EDS_BACKUP_FAILED = 752,         // "%s": the newest backup's file name
  EDS_BACKUP_FAILED_CAPTION = 753,
  EDS_SYNC_PROGRESS = 754,
  EDS_SYNC_SAVE_CAPTION = 755,
  EDS_SYNC_CAPTION = 756,
  EDS_SYNC_TEXT = 757,
  // Main menu sections.
  EDS_MENU_VIEW = 760,
  EDS_MENU_FILES,
  EDS_MENU_TABLES,
  EDS_MENU_INFO,
  EDS_MENU_SIGNAL,
  EDS_MENU_FIGURE,
  EDS_MENU_PLANES,
  EDS_MENU_ARTWORK,
  EDS_MENU_TEXTS,
  EDS_MENU_PARTS,
  EDS_MENU_CHANGE,
  EDS_MENU_EDITING,
  EDS_MENU_LIBRARY,
  EDS_MENU_CHECKS,
  EDS_MENU_IO,
};

// The text of string id, or "" when the editor has none.
const char* EDT_LoadString(int id);
