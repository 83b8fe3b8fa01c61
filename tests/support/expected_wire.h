#pragma once
// The bytes one erase run must put on the line, written out here from the
// protocol rather than decoded from the sequence's own hex text, so that a
// fault in the decoder cannot agree with itself: the status text, then
// packet A, then packet B. 26 + 27 + 4 = 57 bytes.

#include "erase_link/byte_string.h"

namespace tavrel::testing {

// "Please Wait.\nErasing P0...", one byte at a time.
inline const ByteString kStatusBytes = {'P', 'l', 'e', 'a', 's', 'e', ' ', 'W', 'a', 'i', 't', '.', '\n',
                                        'E', 'r', 'a', 's', 'i', 'n', 'g', ' ', 'P', '0', '.', '.', '.'};
inline const ByteString kPacketA = {0x01, 0x00, 0x20, 0x08, 0x14, 0x00, 0x00, 0xCA, 0x32, 0x01, 0xAF, 0x7E, 0xF8, 0x3D,
                                    0x04, 0x30, 0x04, 0x00, 0x10, 0x08, 0xC1, 0x5E, 0xFA, 0xD8, 0x00, 0x00, 0x00};
inline const ByteString kPacketB = {0x02, 0x00, 0x20, 0x08};

inline ByteString ExpectedWire() {
    ByteString wire = kStatusBytes;
    wire.insert(wire.end(), kPacketA.begin(), kPacketA.end());
    wire.insert(wire.end(), kPacketB.begin(), kPacketB.end());
    return wire;
}

}  // namespace tavrel::testing
