// Finding part shapes by name: the shape already in the design, else loaded
// from its part file (folder + part name without trailing blanks + ".chi"),
// and the checks that a part file can be loaded.
#pragma once
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The part file of a part: the folder (Windows form, ending in '\' or not, as
// given) followed by the name without its trailing blanks and ".chi". A name
// that holds a path separator or is empty gives "" (no file).
QNT_API std::string ChiPartFileName(const char* folder, const char* partName);

// The shape page of the part name: a shape in the design is returned at once
// (its rectangle into *rect when given), the file untouched; otherwise the
// part file is read: with createFlag 1 the whole part becomes a shape of that
// name, with 0 only the header rectangle is read (and null returned). Null
// after a message when the file cannot be opened or read.
QNT_API DataPH* ChiShapeLoad(DDMContext* ctx, const char* folder, const char* partName, int createFlag,
                             MinMaxRect* rect);
// The same with the part update's own message for a missing file.
QNT_API DataPH* ChiShapeLoadForUpdate(DDMContext* ctx, const char* folder, const char* partName, int createFlag,
                                      MinMaxRect* rect);
// The same with the shape looked up and made under shapeName while the file is
// chosen by fileName.
QNT_API DataPH* ChiShapeLoadAs(DDMContext* ctx, const char* folder, const char* fileName, const char* shapeName,
                               int createFlag, MinMaxRect* rect);

// 1 when the header can be read from the file's position and its version,
// unsigned, is 200 or more and not 300. A header under 30 bytes shows
// "CH Read Error." and answers 0.
QNT_API int ChiHeaderCheck(ChiFile* file);
// 1 when the shape is in the design or its part file passes ChiHeaderCheck.
QNT_API int ChiFileCheck(DDMContext* ctx, const char* folder, const char* partName);
