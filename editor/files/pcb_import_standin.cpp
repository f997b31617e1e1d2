// Board import entry points until the import itself is linked in.
#include "editor/files/pcb_import.h"

int PcbImport(DDMContext*, plat::Hwnd, int, MinMaxRect*) { return 0; }
int PcbImportAptCommon(DDMContext*, plat::Hwnd, int, MinMaxRect*) { return 0; }
