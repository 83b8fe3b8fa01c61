#pragma once
// The bytes one erase run must put on the line, built from the sequence's
// own constants: the status text, then packet A, then packet B.

#include "erase_link/hex_pairs.h"
#include "erase_link/wipe_user_bank.h"

namespace tavrel::testing {

inline ByteString ExpectedWire() {
    ByteString wire(wipe::kStatusText.begin(), wipe::kStatusText.end());
    for (const auto text : {wipe::kCommandTextA, wipe::kCommandTextB}) {
        const ByteString packet = HexPairsToBytes(text);
        wire.insert(wire.end(), packet.begin(), packet.end());
    }
    return wire;
}

}  // namespace tavrel::testing
