// Copying CP932 texts into the fixed text fields of records and pages.
#pragma once
#include <cstddef>

// Copies at most size - 1 bytes of 'src' (null counts as empty) into 'dst' and
// terminates it; the cut never falls between the two bytes of a double-byte
// character. Returns dst. A size of 0 writes nothing.
char* SjisCopyBounded(char* dst, size_t size, const char* src);

// The same for a source of 'len' bytes that need not be terminated.
char* SjisCopyBoundedN(char* dst, size_t size, const char* src, size_t len);
