// Helpers shared by the error-section writer and its conflict texts.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

#include "editor/drc/drc_records.h"

struct DDMContext;

namespace drc_report {

// printf into a string (CP932 formats and arguments).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The CP932 form of a UTF-8 literal, made once per literal.
const std::string& Sj(const char* utf8);

// The assign name of a part index of the run's shape tables, trailing blanks
// removed; "" when the index names no live part page.
std::string PartName(DDMContext* ctx, int32_t part);
// The assign name of a placed part page (a part outline's source).
std::string PartPageName(const void* partPage);
// The pin name of a pin record (QNFigRec), trailing blanks removed.
std::string PinName(const void* pinRecord);
// SigLin_GetNetNo2NetName, trailing blanks removed.
std::string NetName(DDMContext* ctx, int32_t net);

// While one lives, NetName looks each net of its context up once: the
// findings of a large board name the same few nets many thousands of times.
// One at a time, on the writer's thread; the names are read again by the
// next one.
class NetNamesHeld {
 public:
  explicit NetNamesHeld(DDMContext* ctx);
  ~NetNamesHeld();
  NetNamesHeld(const NetNamesHeld&) = delete;
  NetNamesHeld& operator=(const NetNamesHeld&) = delete;
};

// The kinds whose pin name is read from their source (part and resist pins).
bool IsPinKind(int16_t kind);
// The net the net comparison gave a physical net; -1 for none.
int32_t ComparedNet(int32_t physNet);

}  // namespace drc_report
