// The settings record handed to SetCommState, field by field and as the flag
// word Windows reads.
#include "erase_link/win32/terminal_mode_dcb.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavrel {
namespace {

// The flags are bit-fields, which have no address or offsetof of their own, so the word is found
// as the four bytes right after BaudRate and copied out whole.
DWORD FlagWord(const DCB& dcb) {
    DWORD word = 0;
    std::memcpy(&word, reinterpret_cast<const char*>(&dcb) + offsetof(DCB, BaudRate) + sizeof dcb.BaudRate,
                sizeof word);
    return word;
}

// A port left by another program: 19200 7E2, hardware and software flow
// control, every flag bit set, its own special characters.
DCB BusyPort() {
    DCB dcb;
    // Filling with ones also sets the reserved bits, so a flag that is merely left alone shows up
    // in the word; the fields named below then get their own values.
    std::memset(&dcb, 0xFF, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = CBR_19200;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = TWOSTOPBITS;
    dcb.XonLim = 100;
    dcb.XoffLim = 200;
    dcb.XonChar = 0x01;
    dcb.XoffChar = 0x02;
    dcb.ErrorChar = '?';
    dcb.EofChar = 0x1A;
    dcb.EvtChar = '\n';
    return dcb;
}

TEST(TerminalModeDcb, Sets9600EightNoneOneWithoutFlowControlAndFlagWord5091) {
    ASSERT_EQ(sizeof(DCB), kDcbLength);
    // All ones, the fallback and all zeros: together they show that bits are both cleared and set,
    // and that DCBlength is filled in even from 0.
    for (const DCB& before : {BusyPort(), FallbackDcb(), DCB{}}) {
        const DCB dcb = TerminalModeDcb(before);
        EXPECT_EQ(dcb.DCBlength, 28u);
        EXPECT_EQ(dcb.BaudRate, 9600u);
        EXPECT_EQ(dcb.ByteSize, 8);
        EXPECT_EQ(dcb.Parity, NOPARITY);
        EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
        // 0x5091 is bits 0, 4, 7, 12 and 14: fBinary, DTR enabled, fTXContinueOnXoff, RTS enabled
        // and fAbortOnError.
        EXPECT_EQ(FlagWord(dcb), 0x5091u);
        EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
        EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
        EXPECT_EQ(dcb.fOutxCtsFlow | dcb.fOutxDsrFlow | dcb.fOutX | dcb.fInX, 0u);
    }
}

TEST(TerminalModeDcb, LeavesCharactersAndLimitsAsRead) {
    const DCB before = BusyPort();
    const DCB dcb = TerminalModeDcb(before);
    EXPECT_EQ(dcb.XonLim, 100);
    EXPECT_EQ(dcb.XoffLim, 200);
    EXPECT_EQ(dcb.XonChar, 0x01);
    EXPECT_EQ(dcb.XoffChar, 0x02);
    EXPECT_EQ(dcb.ErrorChar, '?');
    EXPECT_EQ(dcb.EofChar, 0x1A);
    EXPECT_EQ(dcb.EvtChar, '\n');
}

// SetCommState refuses a record whose XonChar equals XoffChar, as in a zeroed one.
TEST(FallbackDcb, HasDistinctXonXoffCharactersSoTheWriteBackIsNotRefused) {
    const DCB dcb = FallbackDcb();
    EXPECT_EQ(dcb.XonChar, 0x11);
    EXPECT_EQ(dcb.XoffChar, 0x13);
    EXPECT_GT(dcb.XonLim, 0);
    EXPECT_GT(dcb.XoffLim, 0);
}

}  // namespace
}  // namespace tavrel
