// The erase on real serial drivers: a Debian kernel's 8250 driver on a 16550
// UART and its ftdi_sio driver on an FTDI adapter, in a virtual PC
// (virtual_pc.h). What a pseudo-terminal cannot show is checked where the
// hardware sees it: the bytes and pauses at each far end, and what the
// drivers programmed into the UART and the adapter, from QEMU's trace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <memory>
#include <regex>

#include "support/wire_timing.h"
#include "hardware/virtual_pc.h"
#include "support/expected_wire.h"

namespace tavrel::testing {
namespace {

using namespace std::chrono_literals;

const char* const kNotice = "By now, your HP49 should have beeped and rebooted.";

VirtualPc* thePc = nullptr;

class ThePc : public ::testing::Environment {
public:
    void SetUp() override {
        const char* cache = std::getenv("TAVREL_HARDWARE_PC");
        ASSERT_TRUE(cache != nullptr && *cache != '\0') << "TAVREL_HARDWARE_PC names no folder made by make-pc.sh";
        const std::string scratch = TAVREL_HARDWARE_SCRATCH;
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        pc_ = std::make_unique<VirtualPc>(cache, scratch);
        thePc = pc_.get();
    }
    void TearDown() override {
        thePc = nullptr;
        pc_.reset();
    }

private:
    std::unique_ptr<VirtualPc> pc_;
};

// The program as an owner runs it in that PC, from its own root, with no
// variable pointing com1..com3 anywhere: they are the ports it finds there.
// `user`, when given, is setpriv's options to run it as someone else, and
// `program` where that user may reach it (a build tree may be in root's
// home).
std::string Tavrel(const std::string& arguments, const std::string& user = {},
                   const std::string& program = TAVREL_PROGRAM) {
    std::string line = "chroot /host ";
    if (!user.empty()) line += "/usr/bin/setpriv " + user + " ";
    return line + "/usr/bin/env -i PATH=/usr/bin:/bin " + program + " " + arguments;
}

class OnRealDrivers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(thePc, nullptr) << "the PC did not boot"; }

    // What a failed case leaves to look at, and where.
    void TearDown() override {
        if (!HasFailure() || thePc == nullptr) return;
        for (auto [name, end] : {std::pair{"uart", thePc->uart.get()}, std::pair{"adapter", thePc->adapter.get()}}) {
            std::ofstream file(thePc->Scratch() + "/" + name + ".far-end");
            for (const FarEndByte& b : end->Bytes()) file << std::hex << std::setw(2) << std::setfill('0') << int(b.byte) << "\n";
        }
        std::cout << "The PC's console, QEMU's trace and each far end's bytes are in " << thePc->Scratch() << "\n";
    }
};

// The whole sequence, byte for byte; each byte no earlier after the first
// than the pauses before it add up to (a late read of the first byte can
// only make the later ones look early, by at most the margin).
void ExpectTheWholeSequence(const std::vector<FarEndByte>& bytes) {
    ByteString received;
    for (const FarEndByte& b : bytes) received.push_back(b.byte);
    EXPECT_EQ(received, ExpectedWire());
    ASSERT_EQ(bytes.size(), 57u);
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        EXPECT_GE(bytes[i].at - bytes.front().at, PausesBeforeByte(i) - kFirstReadMargin) << "byte " << i << " came early";
    }
}

// QEMU's trace lines, with the wall-clock time -msg timestamp=on puts in
// front of each ("4242@1767225600.123456:serial_write ...").
struct TraceLine {
    std::chrono::system_clock::time_point at;
    std::string event;
};
std::vector<TraceLine> TraceLines(const std::string& trace) {
    static const std::regex line(R"((\d+)@(\d+)\.(\d+):(.*))");
    std::vector<TraceLine> lines;
    std::istringstream in(trace);
    std::smatch m;
    for (std::string text; std::getline(in, text);) {
        if (!std::regex_match(text, m, line)) continue;
        const auto since = std::chrono::seconds(std::stoll(m[2])) + std::chrono::microseconds(std::stoll(m[3]));
        lines.push_back({std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(since)),
                         m[4]});
    }
    return lines;
}

// The 16550 as the first byte is written to its transmit register: the line
// parameters QEMU derived from the divisor and the line control register,
// and the modem control register.
struct UartAtFirstByte {
    bool sent = false;
    std::string parameters;
    unsigned modemControl = 0;
};
UartAtFirstByte UartWhenTheFirstByteWent(const std::vector<TraceLine>& lines) {
    static const std::regex write(R"(serial_write write addr 0x([0-9a-f]+) val 0x([0-9a-f]+))");
    static const std::regex parameters(R"(serial_update_parameters (.*))");
    UartAtFirstByte state;
    bool divisorLatch = false;
    std::smatch m;
    for (const TraceLine& line : lines) {
        if (std::regex_match(line.event, m, parameters)) state.parameters = m[1];
        if (!std::regex_match(line.event, m, write)) continue;
        const unsigned address = std::stoul(m[1], nullptr, 16), value = std::stoul(m[2], nullptr, 16);
        if (address == 3) divisorLatch = (value & 0x80) != 0;
        if (address == 4) state.modemControl = value;
        if (address == 0 && !divisorLatch) {
            state.sent = true;
            return state;
        }
    }
    return state;
}

// The FTDI adapter as its vendor requests left it before the first byte
// reached the far end: baud rate, data format, flow control (0: none; the
// driver's first open turns XON/XOFF on, from the default termios) and the
// modem lines (SET_MODEM_CTRL: a mask of the lines changed in the high
// byte, their levels in the low one; DTR bit 0, RTS bit 1).
struct AdapterBeforeFirstByte {
    std::string baud, data, flowControl;
    bool dtr = false, rts = false;
};
AdapterBeforeFirstByte AdapterBefore(const std::vector<TraceLine>& lines, std::chrono::system_clock::time_point firstByte) {
    static const std::regex baud(R"(usb_serial_set_baud dev \S+ baud rate (\d+))");
    static const std::regex data(R"(usb_serial_set_data dev \S+ (.*))");
    static const std::regex flow(R"(usb_serial_set_flow_control dev \S+ flow control (\d+))");
    static const std::regex modem(R"(usb_serial_handle_control dev \S+ got control 0x4001, value 0x([0-9a-f]+))");
    AdapterBeforeFirstByte state;
    std::smatch m;
    for (const TraceLine& line : lines) {
        if (line.at >= firstByte) break;
        if (std::regex_match(line.event, m, baud)) state.baud = m[1];
        if (std::regex_match(line.event, m, data)) state.data = m[1];
        if (std::regex_match(line.event, m, flow)) state.flowControl = m[1];
        if (std::regex_match(line.event, m, modem)) {
            const unsigned value = std::stoul(m[1], nullptr, 16);
            if (value & 0x100) state.dtr = (value & 1) != 0;
            if (value & 0x200) state.rts = (value & 2) != 0;
        }
    }
    return state;
}

TEST_F(OnRealDrivers, TheWholeSequenceGoesOutOnEachDriverAsTheHardwareWasToldIt) {
    struct Cable {
        const char* port;
        FarEnd* farEnd;
        std::function<void(const std::string& trace, const std::vector<FarEndByte>& bytes)> expectHardware;
    };
    const Cable cables[] = {
        {"com2", thePc->uart.get(),
         [](const std::string& trace, const std::vector<FarEndByte>&) {
             const UartAtFirstByte uart = UartWhenTheFirstByteWent(TraceLines(trace));
             ASSERT_TRUE(uart.sent) << "the trace shows no byte written to the UART";
             EXPECT_EQ(uart.parameters, "baudrate=9600 parity='N' data=8 stop=1");
             EXPECT_EQ(uart.modemControl & 0x3u, 0x3u) << "DTR and RTS, modem control register " << uart.modemControl;
         }},
        {"com3", thePc->adapter.get(),
         [](const std::string& trace, const std::vector<FarEndByte>& bytes) {
             ASSERT_FALSE(bytes.empty());
             const AdapterBeforeFirstByte adapter = AdapterBefore(TraceLines(trace), bytes.front().wallAt);
             EXPECT_EQ(adapter.baud, "9600");
             EXPECT_EQ(adapter.data, "parity N, data bits 8, stop bits 1");
             EXPECT_EQ(adapter.flowControl, "0") << "neither RTS/CTS nor XON/XOFF";
             EXPECT_TRUE(adapter.dtr);
             EXPECT_TRUE(adapter.rts);
         }},
    };
    for (const Cable& cable : cables) {
        SCOPED_TRACE(cable.port);
        cable.farEnd->Clear();
        thePc->MarkTrace();
        const CommandResult run = thePc->Run(Tavrel(std::string("--erase ") + cable.port));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(kNotice), std::string::npos) << run.output;
        const auto bytes = cable.farEnd->WaitForBytes(57, 2s);
        ExpectTheWholeSequence(bytes);
        cable.expectHardware(thePc->Trace(), bytes);
    }
}

TEST_F(OnRealDrivers, TheListingNamesTheUartsWithHardwareAndTheAdapterByItsStrings) {
    const CommandResult listing = thePc->Run(Tavrel("--list-ports"));
    EXPECT_EQ(listing.status, 0);
    // ttyS2 and ttyS3, the kernel's empty slots, are not there.
    EXPECT_EQ(listing.output,
              "/dev/ttyS0: on-board serial port\n"
              "/dev/ttyS1: on-board serial port\n"
              "/dev/ttyUSB0: QEMU USB SERIAL\n"
              "com1: /dev/ttyS0: on-board serial port\n"
              "com2: /dev/ttyS1: on-board serial port\n"
              "com3: /dev/ttyUSB0: QEMU USB SERIAL\n");
    EXPECT_EQ(thePc->Run("ls /sys/class/tty | grep -c '^ttyS'").output, "4\n") << "the kernel lists four slots";
}

TEST_F(OnRealDrivers, AUartAnotherProgramHoldsIsRefusedAsInUseNamingIt) {
    const CommandResult holder = thePc->Run("sleep 600 <>/dev/ttyS1 >/dev/null 2>&1 & echo $!");
    ASSERT_EQ(holder.status, 0);
    const std::string pid = holder.output.substr(0, holder.output.find('\n'));
    thePc->uart->Clear();
    const CommandResult run = thePc->Run(Tavrel("--erase /dev/ttyS1"));
    thePc->Run("kill " + pid);
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("Error: Can not open /dev/ttyS1."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("/dev/ttyS1 is in use by sleep (process " + pid + ")."), std::string::npos) << run.output;
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(thePc->uart->Bytes().empty()) << "bytes went out on a port another program holds";
}

TEST_F(OnRealDrivers, TheAdapterPulledOutMidRunEndsItAndOncePluggedBackInItErasesWhole) {
    thePc->adapter->Clear();
    thePc->Start(Tavrel("--erase com3"));
    ASSERT_GE(thePc->adapter->WaitForBytes(5, 30s).size(), 5u) << "the run never began";
    thePc->PullTheAdapterOut();
    const CommandResult run = thePc->Finish(60s);
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_NE(run.output.find("Error: Can not write to com3."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the device stopped answering or went away"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(kNotice), std::string::npos) << run.output;
    EXPECT_LT(thePc->adapter->Bytes().size(), 57u);

    thePc->PlugTheAdapterIn();
    ASSERT_EQ(thePc->Run("for i in $(seq 300); do [ -e /dev/ttyUSB0 ] && exit 0; sleep 0.1; done; exit 1").status, 0)
        << "the adapter never came back";
    const CommandResult listing = thePc->Run(Tavrel("--list-ports"));
    EXPECT_NE(listing.output.find("com3: /dev/ttyUSB0: QEMU USB SERIAL"), std::string::npos) << listing.output;
    thePc->adapter->Clear();
    const CommandResult again = thePc->Run(Tavrel("--erase com3"));
    EXPECT_EQ(again.status, 0) << again.output;
    ExpectTheWholeSequence(thePc->adapter->WaitForBytes(57, 2s));
}

TEST_F(OnRealDrivers, AUserOutsideTheDevicesGroupIsToldToJoinItAndInItErasesWhole) {
    // The node as udev makes it on Debian: the group dialout may read and write.
    ASSERT_EQ(thePc->Run("chroot /host chown root:dialout /dev/ttyS1 && chmod 0660 /dev/ttyS1").status, 0);
    // A copy of the program any user may run, in the PC's own /run.
    ASSERT_EQ(thePc->Run("mkdir -p /for-any-user && cp '/host" TAVREL_PROGRAM "' /for-any-user/tavrel && "
                         "chmod 0755 /for-any-user /for-any-user/tavrel && mount --bind /for-any-user /host/run")
                  .status,
              0);
    const std::string program = "/run/tavrel";
    thePc->uart->Clear();
    const CommandResult refused =
        thePc->Run(Tavrel("--erase /dev/ttyS1", "--reuid=nobody --regid=nogroup --clear-groups", program));
    EXPECT_EQ(refused.status, 3) << refused.output;
    EXPECT_NE(refused.output.find("Error: Can not open /dev/ttyS1."), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("You may not open /dev/ttyS1: it belongs to the group dialout, and this session is "
                                  "not in it. Run \"sudo adduser $USER dialout\", then log out and in again."),
              std::string::npos)
        << refused.output;
    EXPECT_TRUE(thePc->uart->Bytes().empty());

    const CommandResult allowed =
        thePc->Run(Tavrel("--erase /dev/ttyS1", "--reuid=nobody --regid=nogroup --groups=dialout", program));
    EXPECT_EQ(allowed.status, 0) << allowed.output;
    ExpectTheWholeSequence(thePc->uart->WaitForBytes(57, 2s));
}

}  // namespace
}  // namespace tavrel::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tavrel::testing::ThePc);
    return RUN_ALL_TESTS();
}
