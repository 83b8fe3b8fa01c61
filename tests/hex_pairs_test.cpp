/*
 * Checks a decoder from hex text to bytes, with one table for the bytes it returns and one for the
 * messages it fails with. The rows share no state, so a new case is just another row.
 */
#include "erase_link/hex_pairs.h"

#include <gtest/gtest.h>

#include "support/failure.h"

namespace tavrel {
namespace {

struct DecodeCase {
    const char* text;
    ByteString bytes;
};

TEST(HexPairsToBytes, DecodesLowNibbleFirst) {
    // The first digit of a pair fills the low half of the byte: in "AC", A goes low and C goes
    // high, which gives 0xCA.
    const DecodeCase cases[] = {
        {"", {}},
        {"10", {0x01}},
        {"02", {0x20}},
        {"AC", {0xCA}},
        {"20000280", {0x02, 0x00, 0x20, 0x08}},
        {"10000280410000AC2310FAE78FD34003400001801CE5AF8D000000",
         {0x01, 0x00, 0x20, 0x08, 0x14, 0x00, 0x00, 0xCA, 0x32, 0x01, 0xAF, 0x7E, 0xF8, 0x3D,
          0x04, 0x30, 0x04, 0x00, 0x10, 0x08, 0xC1, 0x5E, 0xFA, 0xD8, 0x00, 0x00, 0x00}},
        {"ABC", {0xBA}},  // the unpaired last digit is dropped
        {"F", {}},
        {"ac", {0xCA}},  // lower case reads as upper case
        {"fF", {0xFF}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexPairsToBytes(c.text), c.bytes) << "text \"" << c.text << "\"";
    }
}

TEST(HexPairsToBytes, RejectsOtherCharactersNamingThemAndWhere) {
    const struct {
        // A std::string because one text holds a zero byte: its length, 4, is passed since a plain
        // literal would end at that byte.
        std::string text;
        const char* message;
    } cases[] = {
        {"0G", "Error: 'G' at position 1 is not a hex digit"},
        {"10 2", "Error: ' ' at position 2 is not a hex digit"},
        {std::string("00\0" "1", 4), "Error: byte 0x00 at position 2 is not a hex digit"},
        {"\xC3" "0", "Error: byte 0xC3 at position 0 is not a hex digit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::FailureFrom([&] { HexPairsToBytes(c.text); }).message, c.message) << "text \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace tavrel
