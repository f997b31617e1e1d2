// Writing every part shape of the design as a part-library file (.chi) into
// one folder, one file per shape named after it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct DDMContext;

// The settings of the part-library output dialog.
struct ChiOutParam {
  char folder[260];     // Windows-form folder, CP932
  int32_t noOverwrite;  // 1: files that already exist stay untouched
};

// The file name a shape is written to: its name with trailing blanks cut and
// ".CHI"; empty when the name is empty then or could leave the folder
// (a '\\', '/', ':' or "..").
std::string ChiOutFileName(const char* shapeName);

// Writes every shape. 1 when every shape was handled (written, kept because
// its file exists under no-overwrite, or skipped for its name: those names,
// trailing blanks cut, go to 'skipped'); 0 at the first file that cannot be
// created or written, the later shapes left unwritten, without a message.
int ChiOut_AllShapes(DDMContext* ctx, plat::Hwnd owner, const ChiOutParam& param, std::vector<std::string>* skipped);
