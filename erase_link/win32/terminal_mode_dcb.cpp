/*
 * Builds port settings records purely in memory: neither function touches a port, so reading the
 * current settings and writing the result back are left to the caller.
 */
#include "erase_link/win32/terminal_mode_dcb.h"

namespace tavrel {

DCB FallbackDcb() {
    DCB dcb{};
    dcb.DCBlength = kDcbLength;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.XonLim = 2048;
    dcb.XoffLim = 512;
    return dcb;
}

DCB TerminalModeDcb(const DCB& current) {
    // Fields not assigned below, such as XonLim and XoffChar, keep the values of this copy.
    DCB dcb = current;
    dcb.DCBlength = kDcbLength;
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fParity = 0;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = 0;
    dcb.fTXContinueOnXoff = 1;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fErrorChar = 0;
    dcb.fNull = 0;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fAbortOnError = 1;
    dcb.fDummy2 = 0;
    return dcb;
}

}  // namespace tavrel
