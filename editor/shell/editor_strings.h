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
  EDS_POPUP_GO_UP = 700,         // the view's pop-up menu, 700-706
  EDS_POPUP_LOCK = 701,
  EDS_POPUP_INPUT_GRID = 702,
  EDS_POPUP_LEAD_IN = 703,
  EDS_POPUP_EDGE = 704,
  EDS_POPUP_PART_LIST = 705,
  EDS_POPUP_LEVEL_TABLE = 706,
  EDS_LOCK_MODE_FIRST = 710,     // the angle-lock modes 0-3, 710-713
  EDS_LOCK_ANGLE = 714,          // "%d" the lock angle
  EDS_BAR_FREE_ZOOM = 715,       // the zoom list's free entry
  EDS_BAR_KIND_LINE = 716,       // the line-table button by data kind, 716-718
  EDS_BAR_KIND_PLANE = 717,
  EDS_BAR_KIND_TEXT = 718,
  EDS_BAR_VIA = 719,             // the via button by via kind, 719-720
  EDS_BAR_DEF_VIA = 720,
  EDS_ATR_CONTRAST_ON = 721,     // the attribute bar's changed captions, 721-722
  EDS_ATR_FILL_ON = 722,
  EDS_ATR_FILL_OFF = 723,
  EDS_SHORTCUT_OPEN_CAPTION = 730,  // file errors of the shortcut panel
  EDS_SHORTCUT_EDIT = 731,
  EDS_GRID_GROUP_CAPTION = 740,  // the grid dialogs, 740-
  EDS_GRID_NO_EMPTY_ACTIVE = 741,
  EDS_GRID_EMPTY_SLOT = 742,
  EDS_GRID_SLOT_NONE = 743,       // an empty slot in a group row
  EDS_GRID_SLOT_NONE_CHOICE = 744,  // the empty choice of a slot list
  EDS_GRID_SETTINGS = 745,       // dialog captions and button texts, 745-756
  EDS_GRID_GROUP_EDIT_TITLE = 746,  // "%c" the group's letter
  EDS_GRID_INPUT_LIST = 747,
  EDS_GRID_INPUT_EDIT = 748,
  EDS_GRID_DISPLAY = 749,
  EDS_GRID_EDIT = 750,
  EDS_GRID_HIDE = 751,
  EDS_GRID_HIDE_BUTTON = 752,
  EDS_GRID_GROUPS_TITLE = 753,
  EDS_GRID_MAIN_TITLE = 754,
  EDS_GRID_SUB_TITLE = 755,
  EDS_GRID_AUTO = 756,
};

// The text of string id, or "" when the editor has none.
const char* EDT_LoadString(int id);
