// What every CSV list of the element dialogs shares: the chooser, the two
// head lines, Shift-JIS lines ended by a line feed alone, the closing message
// and the failure box.
#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "platform/msgbox.h"

struct DDMContext;

// The local time the head line shows; tests fix it.
void DataCsv_SetClock(std::function<std::tm()> clock);

// "<design>.TPW,y/m/d:h:m:s,,,,,\n" and ",,,,,\n" (UTF-8).
std::string DataCsv_HeadLines(const std::string& designNameUtf8, const std::tm& when);

// The chooser ("CSVファイル名の指定") starting in the design folder with
// defaultName: the full stored path chosen, or "" after Cancel.
std::string InfoCsvFileDlg(plat::Hwnd owner, const std::string& folder, const std::string& defaultName);

// The whole list: chooser, head lines of the open design, body (UTF-8, each
// line ending "\n"), written in Shift-JIS; then "ファイルを出力しました"
// (caption "情報"). A failure shows the system's text captioned "保存".
// 1 when written, 0 when cancelled or failed (nothing written).
int DataCsv_Write(plat::Hwnd owner, const std::string& defaultName, const std::string& body);
