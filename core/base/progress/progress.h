// The progress port: the one interface through which a long operation (save,
// load, pack, voids, imports, the board check) shows its phase and position
// and learns whether the user wants it stopped, whichever thread runs it.
//
// The dialog library's progress box implements it; so will the check's own
// progress window. An operation that was handed no port (null) reports
// nothing and is never cancelled: PROGRESS_Send to null answers 0.
//
// Texts are UTF-8. A caller holding a record text (CP932) converts it first
// (plat::FromSjis).
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// The message form of the port, as operations that only carry a handle send
// it. Messages from kProgressFirstDetail on are the port's own (the check's
// window reads them; the plain progress box ignores them).
inline constexpr uint32_t WM_DOING_ISCANCEL = 0x400;  // answer: the cancel flag (1: stop)
inline constexpr uint32_t WM_DOING_SETTEXT = 0x401;   // lParam: the phase text (UTF-8)
inline constexpr uint32_t WM_DOING_SETPOS = 0x402;    // wParam: done, lParam: total
inline constexpr uint32_t kProgressFirstDetail = 0x403;

class QNT_API ProgressPort {
 public:
  virtual ~ProgressPort();
  // Replaces the phase line. Null counts as empty.
  virtual void Text(const char* utf8) = 0;
  // Done of total items; a total of 0 or less shows an empty bar.
  virtual void Pos(int32_t done, int32_t total) = 0;
  // 1 when the user has asked to stop the run, else 0. May ask the user
  // first (and so wait for the answer).
  virtual int IsCancel() = 0;
  // Messages from kProgressFirstDetail on; 0 unless the port knows them.
  virtual intptr_t Detail(uint32_t message, intptr_t wParam, intptr_t lParam);
  // Whether a text given now would reach the screen. A port that passes
  // texts on at its own rate says no between its passes, and a caller that
  // reports per element may then leave the text unmade. Yes by default.
  virtual bool TextShown();
};

// Sends one message to the port and gives its answer (see the constants
// above); a null port or a message below 0x400 answers 0.
QNT_API intptr_t PROGRESS_Send(ProgressPort* port, uint32_t message, intptr_t wParam, intptr_t lParam);
// The port's TextShown; false for a null port.
QNT_API bool PROGRESS_TextShown(ProgressPort* port);
