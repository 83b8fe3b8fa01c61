// Each reason a port fails, made for real on pseudo-terminals and paths: the
// owner's first line stays exact, and the explanation names the cause.
#include <fcntl.h>
#include <grp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "erase_link/exception.h"
#include "erase_link/posix/port_inquiry.h"
#include "erase_link/serial_line.h"
#include "support/failure.h"
#include "support/port_holder.h"
#include "support/pseudo_terminal.h"
#include "support/sysfs_tree.h"
#include "support/test_ports.h"

namespace tavrel {
namespace {

using ::testing::HasSubstr;
using testing::Failure;
using testing::FailureFrom;
using testing::PointPortAt;
using testing::SysfsTree;

// A descriptor pair closed on scope exit.
struct Fd {
    // A value of -1 means nothing is held, so an Fd can be declared first and filled in later, as
    // openpty does below.
    int fd = -1;
    ~Fd() {
        // Descriptor 0 is a valid one, so the test is for negative values and not for zero.
        if (fd >= 0) close(fd);
    }
};

// A pty master whose slave was never unlocked: the slave node is there, but
// opening it fails with EIO, as a ttyS node without a chip does.
struct LockedPty {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    Fd master{posix_openpt(O_RDWR | O_NOCTTY)};
    // ptsname answers in a buffer that its next call may overwrite; the returned string is a copy
    // that stays valid.
    std::string SlavePath() const { return ptsname(master.fd); }
};

// Runs work in a child process with the result sent back as text.
std::string InChild(const std::function<std::string()>& work) {
    // channel[0] is the reading end and channel[1] the writing end. The child writes its result
    // into one and the parent reads it from the other.
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The work runs after the fork, so whatever it changes in its process, such as the user it
        // runs as, ends with the child and leaves the test program as it was.
        const std::string result = work();
        (void)!write(channel[1], result.data(), result.size());
        // _exit skips the exit handlers and the flushing of output buffers copied from the parent,
        // so the child neither prints buffered text twice nor goes on running tests.
        _exit(0);
    }
    // The parent must give up its own writing end before it reads: while any writing end is open,
    // read waits for more and never reports the end.
    close(channel[1]);
    std::string result;
    char buffer[512];
    // A result longer than 512 bytes takes several reads; the loop stops at 0, when the child has
    // closed its end, or at an error.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    // The wait comes after the reading, because a child with more text than the pipe holds could
    // not finish until someone had read it.
    waitpid(child, nullptr, 0);
    return result;
}

class PortErrorsTest : public ::testing::Test {
protected:
    // Every test starts with its ports pointed away from the real ones, then builds a small device
    // tree, so what it sees does not depend on the machine's own hardware.
    void SetUp() override {
        testing::PointAllPortsAtMissingDevices();
        tree_.AddOnBoard("ttyS0", "0");
        tree_.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
        stable_ = tree_.AddStableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB0");
    }

    // Discovery looks in the places of the test's tree, so the ports listed in an explanation are
    // the ones SetUp added.
    Failure OpenFailure(const std::string& port) {
        return FailureFrom([&] { SerialLine::OpenFrom(port, tree_.Places()); });
    }

    SysfsTree tree_;
    // Kept because the advice is expected to name the adapter by this path and not by ttyUSB0.
    std::string stable_;
};

TEST_F(PortErrorsTest, NothingBehindThePortListsThePortsPresentAndHowToReachOne) {
    const std::string regularFile = ::testing::TempDir() + "tavrel-not-a-tty";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a port is pointed at it.
    std::ofstream(regularFile) << "x";
    // This must live as long as the loop: closing the master would take the slave's node away, and
    // the EIO case would become a missing path.
    LockedPty locked;
    // The tree also holds ttyS0, yet the first case expects "only one" port: the adapter on this
    // line is the one that counts.
    const std::string usbLine = tree_.Node("ttyUSB0") + ": FTDI FT232R USB UART";
    const struct {
        const char* why;
        std::string device;  // what com2 points at; empty: left to discovery
        const char* message;
        std::vector<std::string> sayings;
    } cases[] = {
        {"fewer ports than com2 needs", "", "Error: Can not open com2",
         {"No serial port is behind com2: it is the second serial port found, and this computer has only one.",
          usbLine, "TAVREL_COM2=" + stable_}},
        {"the variable names a missing path", testing::kMissingDevice, "Error: Can not open com2",
         {std::string("TAVREL_COM2 names ") + testing::kMissingDevice + ", which is not there.", usbLine,
          "(System: No such file or directory, error 2.)"}},
        {"a node with no UART behind it (EIO)", locked.SlavePath(), "Error: Can not open com2",
         {locked.SlavePath() + " is there, but no serial port hardware answers behind it.", usbLine,
          "error 5.)"}},
        {"not a tty", regularFile, "Error: Can not configure com2",
         {"The system would not set " + regularFile + " to 9600 baud", "Inappropriate ioctl for device",
          "Check that com2 is a serial port", "error 25.)"}},
        {"the pseudo-terminal multiplexer", "/dev/ptmx", "Error: Can not configure com2",
         {"/dev/ptmx is not a serial port: it is the pseudo-terminal multiplexer", usbLine, "TAVREL_COM2="}},
    };
    for (const auto& c : cases) {
        // Removing the variable, and not setting it to an empty text, leaves com2 to discovery.
        if (c.device.empty()) {
            unsetenv("TAVREL_COM2");
        } else {
            PointPortAt(2, c.device);
        }
        const Failure failure = OpenFailure("com2");
        // The variables are set back before the checks, which also restores the one removed above,
        // so no case inherits the device of the one before it.
        testing::PointAllPortsAtMissingDevices();
        // The whole line is compared here, so it also proves the step: the regular file and
        // /dev/ptmx open and fail only at "configure".
        EXPECT_EQ(failure.message, c.message) << c.why;
        for (const std::string& saying : c.sayings) EXPECT_THAT(failure.explanation, HasSubstr(saying)) << c.why;
    }
    std::remove(regularFile.c_str());
}

// As another user: the advice fits the device's mode. Joining its group
// helps where the group may read and write it, and nothing of the kind
// where it may not.
TEST_F(PortErrorsTest, ADeviceThisUserMayNotOpenGetsTheAdviceItsModeCallsFor) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the pty to another group and to become nobody";
    const group* dialout = getgrnam("dialout");
    if (dialout == nullptr) GTEST_SKIP() << "no dialout group on this machine";
    // In 0660 the group digit 6 grants reading and writing, so joining helps; in 0600 it is 0, so
    // joining would change nothing.
    const struct {
        mode_t mode;
        std::vector<std::string> sayings;
    } cases[] = {
        {0660, {": it belongs to the group dialout", "sudo adduser $USER dialout", "log out and in again"}},
        {0600, {": it belongs to root and the group dialout, with mode 600 (rw-------), so joining that group would "
                "not help", "udev rule"}},
    };
    for (const auto& c : cases) {
        Fd master, slave;
        ASSERT_EQ(openpty(&master.fd, &slave.fd, nullptr, nullptr, nullptr), 0);
        const std::string path = ttyname(slave.fd);
        // With root as owner and dialout as group, the child below is neither, and both modes give
        // others nothing: that yields error 13.
        ASSERT_EQ(chown(path.c_str(), 0, dialout->gr_gid), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        PointPortAt(1, path);

        // The port variable is already set, so the child inherits it. Dropping root happens in the
        // child because it could not be taken back here.
        const std::string seen = InChild([] {
            // The order matters: once setuid has given up root, the groups can no longer be
            // changed. On failure the text returned has no newline and matches no expected line,
            // so the test fails.
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return std::string("no setuid");
            const Failure failure = FailureFrom([] { SerialLine::Open("com1"); });
            return failure.message + "\n" + failure.explanation;
        });

        EXPECT_EQ(seen.substr(0, seen.find('\n')), "Error: Can not open com1") << c.mode;
        // The first saying must follow the path directly, which is why it begins with a colon.
        EXPECT_THAT(seen, HasSubstr("You may not open " + path + c.sayings.front()));
        for (const std::string& saying : c.sayings) EXPECT_THAT(seen, HasSubstr(saying)) << c.mode;
        EXPECT_THAT(seen, HasSubstr("(System: Permission denied, error 13.)"));
    }
}

using testing::PortHolder;

TEST_F(PortErrorsTest, APortAnotherProgramHoldsNamesThatProgram) {
    testing::PseudoTerminal far;
    PointPortAt(3, far.Path());
    const PortHolder holder(far.Path(), PortHolder::Way::Flock);
    // Without a holder in place the open below could succeed, and the test would prove nothing.
    ASSERT_TRUE(holder.Holding());

    const Failure failure = OpenFailure("com3");

    EXPECT_EQ(failure.message, "Error: Can not open com3");
    EXPECT_THAT(failure.explanation, HasSubstr("com3 (" + far.Path() + ") is in use by tavrel-holder (process " +
                                               std::to_string(holder.Pid()) + ")."));
    EXPECT_THAT(failure.explanation, HasSubstr("Close that program"));
}

TEST_F(PortErrorsTest, AHolderWithoutALockIsFoundByItsOpenFilesButThisProcessNeverCounts) {
    testing::PseudoTerminal far;
    const Fd ours{open(far.Path().c_str(), O_RDWR | O_NOCTTY)};
    ASSERT_GE(ours.fd, 0);
    EXPECT_FALSE(FindPortHolder(far.Path())) << "our own descriptor is no holder";
    {
        // This holder takes no lock, so the search has only its open descriptor to go by, while
        // our own stays open beside it. The block ends the holder before the second half.
        const PortHolder holder(far.Path(), PortHolder::Way::Plain);
        ASSERT_TRUE(holder.Holding());
        const auto found = FindPortHolder(far.Path());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->program, "tavrel-holder");
        EXPECT_EQ(found->process, holder.Pid());
    }
    // Held by this very process: refused, but no program is named.
    PointPortAt(1, far.Path());
    // The line is kept in a variable so that the port is still held during the second attempt.
    const auto first = SerialLine::Open("com1");
    const Failure failure = OpenFailure("com1");
    EXPECT_EQ(failure.message, "Error: Can not open com1");
    EXPECT_THAT(failure.explanation, HasSubstr("is in use by another program."));
}

// From the command line, a device may be named instead of com1..com3.
TEST_F(PortErrorsTest, ADeviceNamedDirectlyThatIsNotThereIsNamedWithThePortsPresent) {
    const Failure failure = OpenFailure("/nonexistent/tavrel-test-port");
    EXPECT_EQ(failure.message, "Error: Can not open /nonexistent/tavrel-test-port");
    // One unbroken text is matched, which fixes the order too: the cause, the list, then the
    // advice.
    EXPECT_THAT(failure.explanation, HasSubstr("This computer has no /nonexistent/tavrel-test-port.\n"
                                               "Serial ports present:\n    " +
                                               tree_.Node("ttyUSB0") + ": FTDI FT232R USB UART\n"
                                               "Name one of the serial ports present, or plug in the adapter and "
                                               "try again."));
    // The variables stand for com1 to com3, so they are no help to someone who named a device.
    EXPECT_THAT(failure.explanation, ::testing::Not(HasSubstr("TAVREL_")));
}

TEST_F(PortErrorsTest, AWriteToADeviceThatWentAwaySaysSoAndGivesTheSystemsReasonOnItsLine) {
    testing::PseudoTerminal far;
    PointPortAt(1, far.Path());
    const auto line = SerialLine::Open("com1");
    // The line is opened first and loses its far end afterwards, so it is the write that fails,
    // with EIO, and not the opening.
    far.CloseMaster();
    const Failure failure = FailureFrom([&] { static_cast<void>(line->Send(ByteString{'P'})); });
    EXPECT_EQ(failure.message, "Error: Can not write to com1");
    EXPECT_THAT(failure.explanation,
                HasSubstr("The bytes did not all reach " + far.Path() + ": the device stopped answering or went away."));
    EXPECT_THAT(failure.explanation, HasSubstr("(System: Input/output error, error 5.)"));
}

}  // namespace
}  // namespace tavrel
