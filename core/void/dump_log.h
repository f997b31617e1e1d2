// Text dumps of contours, regions and region sets for diagnosing the void
// engine by hand; nothing in the engine calls them and they are not exported.
// Each appends to the Shift-JIS text file at 'nativePath' (the caller's
// choice of file), opening and closing it for every contour: 0, or the errno
// of the failure.
#pragma once

#include "core/void/heiro.h"

int HeiroDumpLog(const Heiro* h, const char* title, const char* nativePath);
int NuriDumpLog(const Nuri* r, const char* title, const char* nativePath);
int NurisDumpLog(const Nuris* s, const char* title, const char* nativePath);
