// The termios line against pseudo-terminals. A pty shows the settings and the
// bytes; it cannot show baud pacing or modem lines, so nothing here claims to.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "erase_link/exception.h"
#include "erase_link/serial_line.h"
#include "erase_link/stop_signal.h"
#include "support/failure.h"
#include "support/port_holder.h"
#include "support/pseudo_terminal.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using testing::Failure;
using testing::FailureFrom;
using testing::OpenDescriptorCount;
using testing::PointPortAt;
using testing::PseudoTerminal;

// Opens SerialLine on the near end of a pseudo-terminal and watches the far end for settings,
// bytes and the exclusive flag. Each test first points a com port at the pty's path and then opens
// it by its com name, so the variables must be set before Open. SetUp points the ports at missing
// devices beforehand, which keeps a test away from the computer's own ports unless it names one.
// The failure tests also count descriptors, to show that a failed or closed line gives its own
// back.
class SerialLineTest : public ::testing::Test {
protected:
    void SetUp() override { testing::PointAllPortsAtMissingDevices(); }
};

TEST_F(SerialLineTest, SetsTerminalModeLineSettingsWhateverThePortHadBefore) {
    PseudoTerminal far;
    // Leave the port as another program might have: 19200 7E2, both kinds of
    // flow control, cooked output, and our own XON/XOFF characters.
    termios before = far.Settings();
    // Each value here differs from what Open should leave, so a setting that Open forgot to change
    // would show in the checks below.
    cfsetispeed(&before, B19200);
    cfsetospeed(&before, B19200);
    before.c_cflag = (before.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    before.c_iflag |= IXON | IXOFF | IXANY | INPCK;
    before.c_oflag |= OPOST | ONLCR;
    before.c_lflag |= ICANON | ECHO;
    before.c_cc[VSTART] = 0x01;
    before.c_cc[VSTOP] = 0x02;
    PointPortAt(1, far.Path());
    {
        // Set through a descriptor of our own, closed again before the open.
        const int fd = open(far.Path().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &before), 0);
        close(fd);
    }

    const auto line = SerialLine::Open("com1");
    const termios after = far.Settings();

    EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&after), static_cast<speed_t>(B9600));
    EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(after.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u) << "parity, two stop bits or RTS/CTS left on";
    // CLOCAL makes the tty ignore the modem control lines, and CREAD lets it receive.
    EXPECT_EQ(after.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(after.c_iflag & (IXON | IXOFF | IXANY | INPCK), 0u) << "software flow control left on";
    EXPECT_EQ(after.c_oflag & OPOST, 0u) << "output processing would turn the line feed into two bytes";
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // With IXON and IXOFF off these characters have no effect, but Open has to start from the
    // port's present settings to keep them, not from a blank structure.
    EXPECT_EQ(after.c_cc[VSTART], 0x01) << "XON character must be left as it was";
    EXPECT_EQ(after.c_cc[VSTOP], 0x02) << "XOFF character must be left as it was";
}

TEST_F(SerialLineTest, PassesEveryByteValueUnchanged) {
    PseudoTerminal far;
    PointPortAt(2, far.Path());
    // The full range takes in the values a cooked tty would act on or change, such as 0x03, 0x0A,
    // 0x0D, 0x11 and 0x13.
    ByteString all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

    const auto line = SerialLine::Open("com2");
    EXPECT_TRUE(line->Send(all));
    EXPECT_TRUE(line->Send(ByteString{'\n'}));

    const auto arrivals = far.WaitForBytes(257, 5s);
    // 256 values and the extra line feed make 257. The count must match before the loop indexes
    // the arrivals.
    ASSERT_EQ(arrivals.size(), 257u);
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(arrivals[i].byte, all[i]) << "byte " << i;
    EXPECT_EQ(arrivals[256].byte, '\n');
}

TEST_F(SerialLineTest, PortInUseCannotBeOpenedUntilClosed) {
    if (!PseudoTerminal::CanTellExclusive()) GTEST_SKIP() << "this system cannot read a tty's exclusive flag back";
    PseudoTerminal far;
    PointPortAt(3, far.Path());
    const auto first = SerialLine::Open("com3");
    EXPECT_TRUE(far.IsExclusive());
    // The message carries the name the caller used, com3, and not the pty's path.
    EXPECT_EQ(FailureFrom([] { SerialLine::Open("com3"); }).message, "Error: Can not open com3");
    EXPECT_TRUE(far.IsExclusive()) << "a refused open must not unlock the port for its holder";
    first->Close();
    EXPECT_FALSE(far.IsExclusive()) << "the port must not stay locked after close";
    // "no error" is what FailureFrom gives when nothing was thrown. It shows that Close released
    // the port fully, so the same process can open it again.
    EXPECT_EQ(FailureFrom([] { SerialLine::Open("com3"); }).message, "no error");
}

TEST_F(SerialLineTest, APortAnotherProgramHoldsInAnyWayIsRefusedAndLeftAsItsHolderHasIt) {
    if (!PseudoTerminal::CanTellExclusive()) GTEST_SKIP() << "this system cannot read a tty's exclusive flag back";
    using testing::PortHolder;
    // The three ways need different detection: a plain open leaves neither a lock nor a flag on
    // the port, and TIOCEXCL does not keep root out, so Open cannot rely on the system's open call
    // to refuse.
    const struct {
        PortHolder::Way way;
        const char* what;
        bool exclusive;  // as the holder left the port
    } cases[] = {
        {PortHolder::Way::Flock, "flock", false},
        {PortHolder::Way::Exclusive, "TIOCEXCL, and we are root", true},
        {PortHolder::Way::Plain, "a plain open", false},
    };
    for (const auto& c : cases) {
        PseudoTerminal far;
        PointPortAt(1, far.Path());
        PortHolder holder(far.Path(), c.way);
        ASSERT_TRUE(holder.Holding()) << c.what;
        const Failure failure = FailureFrom([] { SerialLine::Open("com1"); });
        EXPECT_EQ(failure.message, "Error: Can not open com1") << c.what;
        EXPECT_THAT(failure.explanation, ::testing::HasSubstr("is in use by " + holder.Name())) << c.what;
        // Only the second case starts with the flag set. A refused Open must neither clear that
        // one nor leave its own behind in the other two.
        EXPECT_EQ(far.IsExclusive(), c.exclusive) << "the holder's flag was changed; held with " << c.what;
        // A byte that still gets through shows that the refused Open did not disturb the holder's
        // use of the port.
        holder.WriteThroughItsDescriptor('H');
        const auto arrivals = far.WaitForBytes(1, 5s);
        ASSERT_EQ(arrivals.size(), 1u) << "the holder's descriptor no longer works; held with " << c.what;
        EXPECT_EQ(arrivals[0].byte, 'H');
    }
}

TEST_F(SerialLineTest, ALineThatFailsAfterAByteEndsTheNextSendWithAWriteError) {
    const struct {
        const char* what;
        void (*fail)(PseudoTerminal&);
        const char* saying;
        std::chrono::milliseconds atLeast;  // how long the send goes on first
        bool ttyLeft;  // whether the tty is still there to look at once the port is closed
    } cases[] = {
        {"vanished", [](PseudoTerminal& far) { far.CloseMaster(); }, "Input/output error", 0ms, false},
        // The bound is the 27 bytes' wire time and a second.
        {"stalled", [](PseudoTerminal& far) { far.StopOutput(); }, "the line stopped taking data", 1s, true},
    };
    for (const auto& c : cases) {
        PseudoTerminal far;
        PointPortAt(1, far.Path());
        const auto line = SerialLine::Open("com1");
        // One byte goes out first, so the error comes from a line that was working and not from a
        // bad open.
        ASSERT_TRUE(line->Send(ByteString{'P'})) << c.what;
        c.fail(far);
        // Counted after the failure has been set up, so that closing the master is not mistaken
        // for the line's own descriptor. Close must then lower the count by exactly one.
        const int descriptorsWithThePort = OpenDescriptorCount();
        const auto start = std::chrono::steady_clock::now();
        const Failure failure = FailureFrom([&] { static_cast<void>(line->Send(ByteString(27, 'x'))); });
        EXPECT_EQ(failure.message, "Error: Can not write to com1") << c.what;
        EXPECT_THAT(failure.explanation, ::testing::HasSubstr(c.saying)) << c.what;
        // For the stalled line the bound is 270 bits at 9600 baud, 28.125 ms, plus a second,
        // rounded up to 1029 ms. The check asks for 1 s and sets no upper limit, so a slow machine
        // does not fail it.
        EXPECT_GE(std::chrono::steady_clock::now() - start, c.atLeast) << c.what;
        line->Close();
        EXPECT_EQ(OpenDescriptorCount(), descriptorsWithThePort - 1) << "port left open: " << c.what;
        // Once the master is closed there is no pty left to ask for its flag.
        if (c.ttyLeft) {
            EXPECT_FALSE(far.IsExclusive()) << "left marked for our use alone: " << c.what;
        }
    }
}

TEST_F(SerialLineTest, AStopEndsASendTheLineIsNotTaking) {
    PseudoTerminal far;
    PointPortAt(1, far.Path());
    StopSignal stop;
    const auto line = SerialLine::Open("com1", &stop);
    far.StopOutput();
    std::thread stopper([&] {
        // 100 ms is far below the 1002 ms bound of a one-byte send, so the stop comes first.
        std::this_thread::sleep_for(100ms);
        stop.Request();
    });
    // Ended by the stop, well before its bound, so without the write error,
    // and not done: its byte never went out.
    bool done = true;
    // Catching a throw here also lets the join below run; leaving the scope with the thread
    // unjoined would end the whole program.
    EXPECT_NO_THROW(done = line->Send(ByteString{'x'}));
    stopper.join();
    EXPECT_FALSE(done) << "a send cut short by a stop says it went out";
    EXPECT_TRUE(far.Arrivals().empty());
}

TEST_F(SerialLineTest, FailuresNameThePortAsChosenAndHoldNothing) {
    const std::string regularFile = ::testing::TempDir() + "tavrel-not-a-tty";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before Open sees it.
    std::ofstream(regularFile) << "x";
    // A path that cannot be opened fails at the open; one that opens but is no terminal, like the
    // regular file or /dev/null, fails at configuring. Names are matched exactly, so "COM1" is not
    // com1.
    const struct {
        const char* device;  // what com1 points at; nullptr leaves the default
        const char* port;
        const char* message;
    } cases[] = {
        {testing::kMissingDevice, "com1", "Error: Can not open com1"},
        {regularFile.c_str(), "com1", "Error: Can not configure com1"},
        {"/dev/null", "com1", "Error: Can not configure com1"},
        {nullptr, "com4", "Error: Can not open com4"},
        {nullptr, "COM1", "Error: Can not open COM1"},
        {nullptr, "", "Error: Can not open "},
        {nullptr, "/nonexistent/tavrel-test-port", "Error: Can not open /nonexistent/tavrel-test-port"},
        {nullptr, "/dev/null", "Error: Can not configure /dev/null"},
    };
    for (const auto& c : cases) {
        // The setting lasts into later cases, which is harmless because those with nullptr do not
        // use com1.
        if (c.device != nullptr) PointPortAt(1, c.device);
        const int descriptorsBefore = OpenDescriptorCount();
        EXPECT_EQ(FailureFrom([&] { SerialLine::Open(c.port); }).message, c.message) << c.port << " -> " << (c.device ? c.device : "default");
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "descriptor left open for " << c.message;
    }
    std::remove(regularFile.c_str());
}

}  // namespace
}  // namespace tavrel
