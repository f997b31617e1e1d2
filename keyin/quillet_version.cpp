#include "keyin/quillet_api.h"

// The library's version, for the about box and for tests that load it.
QUILLET_API const char* QuilletVersion() { return "0.1"; }
