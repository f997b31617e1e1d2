// The text check: the texts of the chosen levels against the placed parts
// whose assign names they carry (missing part, mirror, distance), parts
// whose name no text carries, and duplicate texts; one line per finding in a
// log file (LF line ends).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/parts/text_report.h"
#include "platform/msgbox.h"

struct TextCheckSettings {
  plat::Hwnd owner = nullptr;
  int32_t textVsPart = 1;  // always on
  int32_t distanceOn = 0;
  int32_t duplicatesOn = 0;
  double distance = 0.0;  // mm
  int32_t excluded[kTextLevelFlags + 1] = {};  // by level from 1
  std::string logName;  // stored form
  std::FILE* log = nullptr;
  int32_t count = 0;
};

// The labels of the findings, by number.
enum TextCheckLabel : int { kCheckNoPart = 0, kCheckDuplicate = 1, kCheckFar = 2, kCheckNoText = 3, kCheckMirror = 4 };

// The program's settings of the check, as the dialog resets them.
TextCheckSettings& TextCheck_Settings();
void TextCheck_Reset(TextCheckSettings& s);

// The dialog's start: the settings reset and the proposed log name (the
// design's folder and name, "*" without one, and ".log").
void TextCheckDlg_OnInit(TextCheckSettings& s);
// The distance field as it shows the value.
std::string TextCheck_DistanceText(double mm);
// The file dialog of the log and list fields (mode 2 save, 1 open), in the
// design's folder: the chosen stored path, "" when cancelled.
std::string TextCheck_FileDialog(int mode, plat::Hwnd owner);
std::string TextList_FileDialog(int mode, plat::Hwnd owner);

// The check with its messages (caption "文字チェック出力"). A log that cannot be
// created is reported with the system's error text.
void TextCheck_Run(TextCheckSettings& s);
