// Names in net and part records: CP932 bytes in fixed fields.
#pragma once
#include <cstddef>

// Copies src into a field of 'bytes' bytes, NUL-terminated, cutting at a
// character boundary (a double-byte character is never split). Null copies "".
void NetNameCopy(char* dst, size_t bytes, const char* src);
// The length of a name less its trailing blanks, looking at no more than
// 'bytes' bytes (fields need not be terminated).
size_t NetNameTrimmedLength(const char* s, size_t bytes);
// Whether two names are equal after their trailing blanks are cut, comparing
// at most 'limit' bytes of each (never splitting a double-byte character);
// noCase folds ASCII letters only.
bool NetNamesEqual(const char* a, size_t aBytes, const char* b, size_t bBytes, bool noCase, size_t limit);
