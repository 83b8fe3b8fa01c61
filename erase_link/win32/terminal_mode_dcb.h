#pragma once
// Windows only: the port settings record for the calculator's Terminal mode.

#include <windows.h>

namespace tavrel {

// The record is 28 bytes on every Windows; its length is set before the
// current settings are read into it.
constexpr DWORD kDcbLength = 28;

// The settings Windows starts from when the port's own cannot be read: a
// zeroed record with the usual XON/XOFF characters and limits, so that the
// write-back is not refused for equal XON and XOFF characters.
DCB FallbackDcb();

// The port's current settings changed to 9600 baud, 8 data bits, no parity,
// one stop bit, binary mode, no flow control of either kind, DTR and RTS
// raised, abort on error. The flag word is replaced as a whole (0x5091); the
// XON/XOFF limits and characters and the special characters stay as read.
DCB TerminalModeDcb(const DCB& current);

}  // namespace tavrel
