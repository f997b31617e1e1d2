// The names of design files: a file's extension is what follows the last "."
// of its name, everywhere a design is loaded, saved or named.
#pragma once
#include <string>

struct EnvPathFile;

// The extension of a file name without its dot ("" when it has none).
std::string DesignName_Extension(const char* name);
// The name without its extension (the whole name when it has none).
std::string DesignName_Base(const char* name);
// Extension compared without regard to case: "pcb" for a board file.
bool DesignName_HasExtension(const char* name, const char* ext);
// The name the load reads: a name without extension gets ".TPW"; with the
// import allowed, an extension other than PCB or TPW (any case) becomes "TPW";
// without it the name is read as it is. False, the name untouched, when the
// result does not fit.
bool DesignName_ForLoad(EnvPathFile* path, int allowImport);
// Cuts the record's name at its extension (the environment keeps the base).
void DesignName_CutExtension(EnvPathFile* path);
// Folder and name joined, in stored form.
std::string DesignPath_Full(const EnvPathFile& path);
