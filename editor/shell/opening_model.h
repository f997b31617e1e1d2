// The opening dialog's logic: the start choices, the recent-file line, where
// the dialog opens and the kept window placement it reads.
#pragma once
#include <cstdint>
#include <string>

// The opening parameter block, kept for the whole start-up.
struct OpeningDlgParam {
  int32_t choice;      // StartChoice
  int32_t verify;      // hidden check box "Verify(&V)"
  int32_t flash;       // hidden check box "Flash"
  int32_t selected;    // 1 when a design file was named on the command line
  int32_t concurrent;  // check box "並行設計ﾓｰﾄﾞ"
  char selectedFile[260];
};

// Controls of the opening dialog.
enum OpeningControl : int {
  OPEN_CONTINUE = 1035,
  OPEN_OPEN = 1036,
  OPEN_NEW = 1037,
  OPEN_CANCEL = 40041,
  OPEN_VERSION = 1327,
  OPEN_RECENT = 1744,
  OPEN_VERIFY = 1636,
  OPEN_FLASH = 1770,
  OPEN_HINT = 1785,
  OPEN_SELECTED_LABEL = 1705,
  OPEN_SELECTED_FILE = 1818,
  OPEN_SELECTED_OPEN = 1819,
  OPEN_CONCURRENT = 1890,
};

// "Tolva Ver. 16.001.008".
std::string OpenDlg_VersionLine();

// The recent-file line (UTF-8) and whether "継続(&C)" stays enabled. Writes
// the shown design name as "Recent Filename" when the work file exists.
struct OpeningRecent {
  std::string text;
  bool continueEnabled;
};
OpeningRecent OpenDlg_RecentLine();

// A window placement as the window system keeps it (44 bytes).
struct WindowPlacement {
  int32_t length, flags, showCmd;
  int32_t minX, minY, maxX, maxY;
  int32_t left, top, right, bottom;  // the normal rectangle
};
static_assert(sizeof(WindowPlacement) == 44);
// The private-profile struct form: every byte as two hex digits, then a
// checksum byte (the bytes' sum, modulo 256). Decode refuses a wrong length,
// a non-hex digit or a wrong checksum.
std::string PlacementEncode(const WindowPlacement& p);
bool PlacementDecode(const std::string& text, WindowPlacement* p);
// "PLACEMENT" of section "WINDOW" of the program folder's "QnDozar.are".
bool PlacementRead(WindowPlacement* p);
// Writes it there, keeping the file's other lines; false when the file
// cannot be written (it is then unchanged).
bool PlacementWrite(const WindowPlacement& p);

struct ScreenRect {
  int x, y, width, height;
};
// The dialog's top-left: centred on the kept placement's normal rectangle
// when it is present, has flags and its top-left lies on the virtual screen;
// otherwise centred on the primary screen.
void OpenDlg_Position(const WindowPlacement* kept, const ScreenRect& virtual_screen, int primary_w, int primary_h,
                      int dialog_w, int dialog_h, int* x, int* y);

// A click on control id: true when the dialog ends (the choice is written).
// ask_new asks the question of "新規(&N)" and gives true on OK.
bool OpenDlg_OnCommand(OpeningDlgParam* param, int id, int notification, int checked, bool (*ask_new)());
// The question of "新規(&N)" (OK and Cancel, information icon): true on OK.
bool OpenDlg_AskNew();
