// Readers of the editor's keys in "dozar.are": the last design's name and
// folder, the display mode, the zoom maximum and the display-grid limits.
//
// 'folder' is a stored-form folder (CP932, ending in a backslash), usually
// the program folder.
#pragma once
#include <string>

// The design name ("%wpsname:") of the program folder's file into buf (at
// least 100 bytes), " no name " when it is empty; null when the file cannot
// be read (buf untouched).
char* Ini_GetWpsName(char* buf, int size);
// "%display:", 0 when missing or empty or the file cannot be read; a number
// beyond the int's range is held at its end.
int Ini_GetDisplay(const char* folder);
// "%ZoomMAX:", 0.0 when missing or empty or the file cannot be read.
double Ini_GetZoomMax(const char* folder);
// "%maingrid:" (2.0 when missing or empty) and "%subgrid:" (3.0); 0.0 when
// the file cannot be read. A value that is not a finite number, is negative
// or is wider than the work area (3000 mm) takes the default too.
double Ini_GetMainGrid(const char* folder);
double Ini_GetSubGrid(const char* folder);
// The folder and the name without its extension of the last design, or
// " no name " when the key read last is empty; null when the file cannot be
// read (buf untouched).
char* Ini_GetLastDesignPath(const char* folder, char* buf, int size);

// "%pcbpath:", the folder of the last design opened or saved; "" when
// missing or the file cannot be read.
std::string Ini_GetPcbPath(const char* folder);

// "%qvmode:": 0 when missing or "0", 1 for "1", 2 for any other first
// character; 0 when the file cannot be read.
int Ini_GetQvMode(const char* folder);

// Writers of the program folder's file. Each replaces every line of its key
// (compared exactly, case included) by its new line, or appends that line
// when none has the key; every other byte stays as it was. The file is
// replaced whole through a temporary file beside it, so a failure leaves it
// as it was. 1 when the file was rewritten; 0 when it was missing (it is then
// made with the one line) or could not be written (the user is told).
int Ini_SetWpsName(const char* name);
int Ini_SetPcbPath(const char* folder);
// Grid limits: "%3.3lf" in a rewrite, "%lf" in a new file.
int Ini_SetMainGrid(double limit);
int Ini_SetSubGrid(double limit);
