#include "core/qnt_api.h"

// The library's version, for the about box and for tests that load it.
QNT_API const char* QntVersion() { return "0.1"; }
