// Reporting a signal string to the member client in the form the receivers
// read: the record followed by zeros up to 106 + 26 bytes per point in use.
#pragma once
#include <cstdint>
#include <vector>

#include "core/concurrent/edit_sink.h"

struct SigStringData;

// The payload length of such a report for a string of 'used' points.
constexpr int32_t SigStringReportBytes(int32_t used) { return 106 + 26 * used; }

// Reports the string (operation, sub-mode, level-or-mode field, element
// number). Never reads past the record: what its length does not cover goes
// out as zeros.
void SigStringReport(int operation, int32_t subMode, int32_t levelField, int32_t elementNo, const SigStringData* s);
// The same report as a note for an edit sink, its payload kept in 'payload'
// (which must outlive the note).
EditNote SigStringNote(int32_t subMode, int32_t levelField, int32_t elementNo, const SigStringData* s,
                       std::vector<char>& payload);
