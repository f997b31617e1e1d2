// Whole-design element numbering after a load: every record gets a fresh
// number, so numbers read from a file never collide with those the member
// client hands out next.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Numbers from 1 up, deleted records included, in this order: per net (in the
// root's list) the rats, strings each followed by its points, signal vias and
// signal tapers of its pages in list order; per level page the figure vias and
// lines, texts, one number per plane page and figure tapers; per part one
// number (part page and its symbol record) then its pin figure records and
// pins; per shape index page with a shape page one number for both. The
// member client then hands out the next number. Returns 0.
QNT_API int ElementNoRenumberAll(DDMContext* ctx);
