// Every failure a port raises, without a device: the system's message for
// each step, and the whole explanation the owner reads for each cause, in
// both builds' wording, made from the facts alone. A change of words shows
// here first.
#include "words/port_failure_text.h"
#include "words/error_text.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// Builds the facts that most checks need and leaves the others at their defaults: the ports
// present, the access, the holder, the cause and whether a variable named the device. A test that
// needs those sets them on the result.
PortFacts Facts(PortSystem system, const std::string& port, const std::string& device, SystemError reason = {}) {
    PortFacts facts;
    facts.system = system;
    facts.port = port;
    facts.device = device;
    facts.reason = std::move(reason);
    return facts;
}

// The line is made in three places, the message function, the exception's what() and FirstLine,
// and they must agree to the letter for each step.
TEST(PortFailure, TheOwnersLineNamesTheStepAndThePortAsChosen) {
    const struct {
        PortStep step;
        const char* port;
        const char* message;
    } cases[] = {
        {PortStep::Open, "com1", "Error: Can not open com1"},
        {PortStep::Configure, "com2", "Error: Can not configure com2"},
        {PortStep::Write, "com3", "Error: Can not write to com3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortErrorMessage(c.step, c.port), c.message);
        // The device is /dev/ttyS0 in all three rows, even for com2 and com3, so a match shows
        // that the line takes the port as chosen and not the device behind it.
        EXPECT_STREQ(PortFailure(c.step, PortTrouble::Refused, Facts(PortSystem::Posix, c.port, "/dev/ttyS0")).what(),
                     c.message);
        EXPECT_EQ(FirstLine(c.step, c.port), c.message);
    }
}

// Only "nothing behind the port" lets the window offer another port.
TEST(PortFailure, OnlyNothingBehindThePortIsMarkedSo) {
    // NoDevice and NoUart are easily confused: with NoUart the device's node exists but nothing
    // answers, and that does not count as nothing behind the port.
    const struct {
        PortTrouble trouble;
        bool marked;
    } cases[] = {
        {PortTrouble::NoDevice, true},        {PortTrouble::NoUart, false},
        {PortTrouble::PermissionDenied, false}, {PortTrouble::InUse, false},
        {PortTrouble::NotASerialPort, false},  {PortTrouble::Refused, false},
    };
    for (const auto& c : cases) {
        // Six troubles on two systems make twelve checks: the mark depends on the trouble and not
        // on the system. The device name is COM1 for both, as it has no part in the answer.
        for (const PortSystem system : {PortSystem::Posix, PortSystem::Windows}) {
            EXPECT_EQ(PortFailure(PortStep::Open, c.trouble, Facts(system, "com1", "COM1")).NothingBehindPort(), c.marked)
                << static_cast<int>(c.trouble);
        }
    }
}

// Each row is compared as a whole text, so a changed word, line break or order of parts fails it.
// The parts come in a fixed order: the cause, the ports present where they help, the next step,
// and last the system's own line if it gave a reason.
TEST(PortFailure, EachCauseExplainsItselfAndTheNextStepInEachBuildsWords) {
    // The text stops before the variable, as each row adds its own. The value is the stable name
    // of a port present if it has one, as with the adapter, or else its path, as with /dev/ttyS0.
    // With no port present, /dev/ttyUSB0 serves as the example.
    const std::string posixWay =
        "com1, com2 and com3 are the serial ports found in turn, on-board ones first, then USB adapters. Plug in a "
        "USB serial adapter, or start Tavrel with ";
    // The text stops before the port's name, which each row adds. With COM1 and COM9 present it is
    // COM9, a port that really is there; with COM1 alone it is the example COM7.
    const std::string windowsWay =
        "give it a number from 1 to 3: Device Manager > Ports (COM & LPT) > the adapter > Properties > Port Settings "
        "> Advanced > COM Port Number. Or use the port as it is: in the window, right-click a button and choose it "
        "in the menu of the ports present; in a console, run tavrel --erase ";
    // With no description to show, the list falls back on the kind of port: "/dev/ttyS0: on-board
    // serial port".
    const SerialPortInfo onBoard{"/dev/ttyS0", "", PortKind::OnBoard, "", ""};
    // The two names go to different places: the list shows /dev/ttyUSB0 with the description,
    // while the advice gives the longer by-id path.
    const SerialPortInfo usb{"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_A50285BI-if00-port0", PortKind::UsbAdapter,
                             "FTDI FT232R USB UART", ""};
    // The kind is Other and there is a description, so the list shows the description: "COM1:
    // Communications Port".
    const SerialPortInfo com1{"COM1", "", PortKind::Other, "Communications Port", ""};
    const SerialPortInfo com9{"COM9", "", PortKind::Other, "USB Serial Port", ""};
    // An empty holder. In a row about a port in use it means that the program was not found, and
    // elsewhere that the question does not arise.
    const std::optional<PortHolder> nobody;
    const auto Posix = PortSystem::Posix;
    const auto Windows = PortSystem::Windows;
    // One text for the system's words is enough here, because the loop below uses it for both the
    // locale's and the English wording. The choice between the two languages has its own test.
    struct Reason {
        long code;
        const char* words;
    };
    const Reason notFound{2, "The system cannot find the file specified"};
    // Owner, group, mode; whether the group database counts the user in the
    // group, and whether this session has it.
    const DeviceAccess dialout{true, "root", "dialout", 0660, false, false};
    // Here the group is root too and the mode gives it nothing, so the text says "only root may"
    // and does not speak of joining a group.
    const DeviceAccess rootsOwn{true, "root", "root", 0600, false, false};

    const struct {
        // Printed when a row fails, since the long texts alone would not show quickly which case
        // it was.
        const char* what;
        // For a refusal the step chooses the sentence: "would not open", "would not set ... to
        // 9600 baud", or "The bytes did not all reach". The advice changes with it: a failed
        // setting asks to check the port, a failed write to check the cable and the adapter.
        PortStep step;
        // The trouble chooses the kind of explanation; the remaining facts fill it in. The same
        // error code can stand under several troubles: code 5 appears with NoUart, InUse,
        // PermissionDenied, NotASerialPort and Refused, so the text cannot be derived from the
        // code alone.
        PortTrouble trouble;
        // The same trouble reads differently on each system. PermissionDenied on Posix is
        // explained from the owner, group and mode, while on Windows it offers both possible
        // causes, another program or a missing right. The way to get a port differs as well: a
        // variable on Posix, a port number on Windows.
        PortSystem system;
        // When this equals the device, the name is given once: "/dev/pts/1 is in use", against
        // "com3 (/dev/ttyUSB0) is in use". The advice follows suit, with "Check that it is a
        // serial port" in place of "Check that com2 is a serial port".
        const char* port;
        // Empty means that discovery found no device for the port, so the text counts: com2 is the
        // second port found and there is only one. If a device is given but missing, the text
        // names it: "this computer has no /dev/ttyS2".
        const char* device;
        // When this is true and the device is missing, the text blames the variable, "TAVREL_COM2
        // names COM8", so the owner knows which setting to change. When false, it says that the
        // computer has no such device.
        bool fromVariable;
        // Code 0 with no words means that the system gave no reason, and the closing "(System:
        // ...)" line is then left out. The sentence before it also ends without a reason if no
        // cause is known, as in "one stop bit. Check that it is a serial port."
        Reason reason;
        // What the program knows beyond the system's words. It can replace them: code 16 with
        // OpenInAnotherProgram closes with "another program has the port open, error 16". It does
        // not always do so: with DeviceGone the sentence says that the device went away, but the
        // last line keeps "Input/output error, error 5".
        PortCause cause;
        // Listed in the order given, one per line. For a missing device an empty list becomes "No
        // serial port is present on this computer." In rows about access, use by others or a
        // refusal it stays empty, and their texts have no list.
        std::vector<SerialPortInfo> present;
        // The group must be able to both read and write. In 0620 its digit is 2, writing only, so
        // even a user already in the group is told that joining would not help. In 0660 it is 6,
        // and the two flags decide: neither set gives the adduser advice, the first alone says to
        // log in again, and both mean that something other than the mode refuses. An empty value
        // says that who may open the device could not be found out.
        DeviceAccess access;
        // A name and number give "minicom (process 4242)"; a number without a name gives "process
        // 77". With no holder the text says "another program", or "another copy of Tavrel" if the
        // cause says so.
        std::optional<PortHolder> holder;
        // A string and not a plain literal, because many rows join their own words to the shared
        // advice while the table is built.
        std::string explanation;
    } cases[] = {
        {"too few ports found", PortStep::Open, PortTrouble::NoDevice, Posix, "com2", "", false, {0, ""}, PortCause::None, {onBoard}, {}, nobody,
         "No serial port is behind com2: it is the second serial port found, and this computer has only one.\n"
         "Serial ports present:\n    /dev/ttyS0: on-board serial port\n" +
             posixWay + "TAVREL_COM2=/dev/ttyS0 to use a device of your choice."},
        {"no such device, none present", PortStep::Open, PortTrouble::NoDevice, Posix, "com3", "/dev/ttyS2", false,
         {0, ""}, PortCause::None, {}, {}, nobody,
         "No serial port is behind com3: this computer has no /dev/ttyS2.\nNo serial port is present on this "
         "computer.\n" +
             posixWay + "TAVREL_COM3=/dev/ttyUSB0 to use a device of your choice."},
        {"the variable names a missing port", PortStep::Open, PortTrouble::NoDevice, Windows, "com2", "COM8", true,
         notFound, PortCause::None, {com1, com9}, {}, nobody,
         "No device is behind com2: TAVREL_COM2 names COM8, which is not there.\nSerial ports present:\n    COM1: "
         "Communications Port\n    COM9: USB Serial Port\nTo make an adapter com2, " +
             windowsWay + "COM9.\n(System: The system cannot find the file specified, error 2.)"},
        {"no COM3 and none beyond it", PortStep::Open, PortTrouble::NoDevice, Windows, "com3", "COM3", false, notFound,
         PortCause::None, {com1}, {}, nobody,
         "No serial port is behind com3: this computer has no COM3.\nSerial ports present:\n    COM1: "
         "Communications Port\nTo make an adapter com3, " +
             windowsWay + "COM7.\n(System: The system cannot find the file specified, error 2.)"},
        {"a node with no UART behind it", PortStep::Open, PortTrouble::NoUart, Posix, "com1", "/dev/ttyS0", false,
         {5, "Input/output error"}, PortCause::None, {usb}, {}, nobody,
         "/dev/ttyS0 is there, but no serial port hardware answers behind it.\nSerial ports present:\n    "
         "/dev/ttyUSB0: FTDI FT232R USB UART\n" +
             posixWay +
             "TAVREL_COM1=/dev/serial/by-id/usb-FTDI_A50285BI-if00-port0 to use a device of your choice.\n(System: "
             "Input/output error, error 5.)"},
        {"a group this session is not in", PortStep::Open, PortTrouble::PermissionDenied, Posix, "com1",
         "/dev/ttyUSB0", false, {13, "Permission denied"}, PortCause::None, {}, dialout, nobody,
         "You may not open /dev/ttyUSB0: it belongs to the group dialout, and this session is not in it. Run \"sudo "
         "adduser $USER dialout\", then log out and in again.\n(System: Permission denied, error 13.)"},
        {"root's alone", PortStep::Open, PortTrouble::PermissionDenied, Posix, "com1", "/dev/ttyS0", false,
         {13, "Permission denied"}, PortCause::None, {}, rootsOwn, nobody,
         "You may not open /dev/ttyS0: only root may. Ask the administrator to give you access.\n(System: "
         "Permission denied, error 13.)"},
        // Joining a group that may not read and write the device helps
        // nobody: the owner, group and mode say what the administrator must
        // change.
        {"a group with no read-write access (600 root:uucp)", PortStep::Open, PortTrouble::PermissionDenied, Posix,
         "com1", "/dev/ttyS0", false, {13, "Permission denied"}, PortCause::None, {},
         DeviceAccess{true, "root", "uucp", 0600, false, false}, nobody,
         "You may not open /dev/ttyS0: it belongs to root and the group uucp, with mode 600 (rw-------), so joining "
         "that group would not help. Ask the administrator to grant access, for example with a udev rule.\n(System: "
         "Permission denied, error 13.)"},
        {"a group that may only write (620 root:tty), the user in it", PortStep::Open, PortTrouble::PermissionDenied,
         Posix, "/dev/tty3", "/dev/tty3", false, {13, "Permission denied"}, PortCause::None, {},
         DeviceAccess{true, "root", "tty", 0620, true, true}, nobody,
         "You may not open /dev/tty3: it belongs to root and the group tty, with mode 620 (rw--w----), so joining "
         "that group would not help. Ask the administrator to grant access, for example with a udev rule.\n(System: "
         "Permission denied, error 13.)"},
        {"root's group, another owner", PortStep::Open, PortTrouble::PermissionDenied, Posix, "com1", "/dev/ttyS0",
         false, {13, "Permission denied"}, PortCause::None, {}, DeviceAccess{true, "alice", "root", 0660, false, false},
         nobody,
         "You may not open /dev/ttyS0: it belongs to alice and the group root, with mode 660 (rw-rw----), so joining "
         "that group would not help. Ask the administrator to grant access, for example with a udev rule.\n(System: "
         "Permission denied, error 13.)"},
        {"joined, but not logged in again", PortStep::Open, PortTrouble::PermissionDenied, Posix, "com1",
         "/dev/ttyUSB0", false, {13, "Permission denied"}, PortCause::None, {},
         DeviceAccess{true, "root", "dialout", 0660, true, false}, nobody,
         "You may not open /dev/ttyUSB0: you are in its group dialout, but this session began before you joined it. "
         "Log out and in again, or start Tavrel with \"sg dialout -c tavrel\".\n(System: Permission denied, error "
         "13.)"},
        {"the mode lets this session in", PortStep::Open, PortTrouble::PermissionDenied, Posix, "com1",
         "/dev/ttyUSB0", false, {13, "Permission denied"}, PortCause::None, {},
         DeviceAccess{true, "root", "dialout", 0660, true, true}, nobody,
         "You may not open /dev/ttyUSB0 (owner root, group dialout, mode 660 (rw-rw----)), though its mode lets you: "
         "something else keeps you out, such as an access control list or a security policy. Ask the administrator "
         "to give you access.\n(System: Permission denied, error 13.)"},
        {"the mode lets everyone in", PortStep::Open, PortTrouble::PermissionDenied, Posix, "com1", "/dev/ttyUSB0",
         false, {1, "Operation not permitted"}, PortCause::None, {},
         DeviceAccess{true, "root", "dialout", 0666, false, false}, nobody,
         "You may not open /dev/ttyUSB0 (owner root, group dialout, mode 666 (rw-rw-rw-)), though its mode lets you: "
         "something else keeps you out, such as an access control list or a security policy. Ask the administrator "
         "to give you access.\n(System: Operation not permitted, error 1.)"},
        {"a device that could not be looked at", PortStep::Open, PortTrouble::PermissionDenied, Posix, "com1",
         "/dev/ttyUSB0", false, {13, "Permission denied"}, PortCause::None, {}, {}, nobody,
         "You may not open /dev/ttyUSB0, and who may could not be found out. Ask the administrator to give you "
         "access.\n(System: Permission denied, error 13.)"},
        {"held by a program found", PortStep::Open, PortTrouble::InUse, Posix, "com3", "/dev/ttyUSB0", false,
         {11, "Resource temporarily unavailable"}, PortCause::None, {}, {}, PortHolder{"minicom", 4242},
         "com3 (/dev/ttyUSB0) is in use by minicom (process 4242). Close that program, or wait until it is done, then "
         "try again.\n(System: Resource temporarily unavailable, error 11.)"},
        {"held by a process whose name is hidden", PortStep::Open, PortTrouble::InUse, Posix, "com1", "/dev/ttyS0", false,
         {16, "Device or resource busy"}, PortCause::OpenInAnotherProgram, {}, {}, PortHolder{"", 77},
         "com1 (/dev/ttyS0) is in use by process 77. Close that program, or wait until it is done, then try again.\n"
         "(System: another program has the port open, error 16.)"},
        {"held by another copy of this program", PortStep::Open, PortTrouble::InUse, Windows, "com2", "COM2", false,
         {5, ""}, PortCause::AnotherCopyOfThisProgram, {}, {}, nobody,
         "com2 (COM2) is in use by another copy of Tavrel. Close that program, or wait until it is done, then try "
         "again.\n(System: another copy of this program has the port open, error 5.)"},
        {"held by a program not found", PortStep::Open, PortTrouble::InUse, Windows, "com1", "COM1", false,
         {5, "Access is denied"}, PortCause::None, {}, {}, nobody,
         "com1 (COM1) is in use by another program. Close that program, or wait until it is done, then try again.\n"
         "(System: Access is denied, error 5.)"},
        // Windows says only "access denied", of a port another program holds
        // and of a device this user may not open alike.
        {"access denied on Windows", PortStep::Open, PortTrouble::PermissionDenied, Windows, "com1", "COM1", false,
         {5, "Access is denied"}, PortCause::None, {}, {}, nobody,
         "Windows would not let this program open COM1: another program may have it open, or this user may not use "
         "it. Close any program that uses the port, or wait until it is done, then try again; if none does, ask the "
         "administrator to give you access.\n(System: Access is denied, error 5.)"},
        {"a folder where the port should be", PortStep::Open, PortTrouble::NotASerialPort, Windows, "com1", "COM1",
         false, {5, "Access is denied"}, PortCause::AFolder, {com9}, {}, nobody,
         "COM1 is not a serial port: it is a folder.\nSerial ports present:\n    COM9: USB Serial Port\nTo make an "
         "adapter com1, " +
             windowsWay + "COM9.\n(System: it is a folder, error 5.)"},
        // A port named by its device, on the command line or in the port
        // menu: the device is said once.
        {"held, named by its device", PortStep::Open, PortTrouble::InUse, Posix, "/dev/pts/1", "/dev/pts/1", false,
         {11, "Resource temporarily unavailable"}, PortCause::None, {}, {}, PortHolder{"minicom", 4242},
         "/dev/pts/1 is in use by minicom (process 4242). Close that program, or wait until it is done, then try "
         "again.\n(System: Resource temporarily unavailable, error 11.)"},
        {"held by a program not found, named by its device", PortStep::Open, PortTrouble::InUse, Windows, "COM7",
         "COM7", false, {5, "Access is denied"}, PortCause::None, {}, {}, nobody,
         "COM7 is in use by another program. Close that program, or wait until it is done, then try again.\n"
         "(System: Access is denied, error 5.)"},
        {"refused the settings, named by its device", PortStep::Configure, PortTrouble::Refused, Posix, "/dev/null",
         "/dev/null", false, {25, "Inappropriate ioctl for device"}, PortCause::None, {}, {}, nobody,
         "The system would not set /dev/null to 9600 baud, 8 data bits, no parity, one stop bit: Inappropriate "
         "ioctl for device. Check that it is a serial port.\n(System: Inappropriate ioctl for device, error 25.)"},
        {"refused the settings without a reason, named by its device", PortStep::Configure, PortTrouble::Refused,
         Windows, "COM7", "COM7", false, {0, ""}, PortCause::None, {}, {}, nobody,
         "The system would not set COM7 to 9600 baud, 8 data bits, no parity, one stop bit. Check that it is a "
         "serial port."},
        {"refused to open", PortStep::Open, PortTrouble::Refused, Posix, "com1", "/dev/ttyS0", false,
         {22, "Invalid argument"}, PortCause::None, {}, {}, nobody,
         "The system would not open /dev/ttyS0: Invalid argument.\n(System: Invalid argument, error 22.)"},
        {"refused the settings", PortStep::Configure, PortTrouble::Refused, Posix, "com2", "/tmp/notes", false,
         {25, "Inappropriate ioctl for device"}, PortCause::None, {}, {}, nobody,
         "The system would not set /tmp/notes to 9600 baud, 8 data bits, no parity, one stop bit: Inappropriate "
         "ioctl for device. Check that com2 is a serial port.\n(System: Inappropriate ioctl for device, error 25.)"},
        {"settings not kept, no system reason", PortStep::Configure, PortTrouble::Refused, Posix, "com1",
         "/dev/ttyUSB0", false, {0, ""}, PortCause::SettingsNotKept, {}, {}, nobody,
         "The system would not set /dev/ttyUSB0 to 9600 baud, 8 data bits, no parity, one stop bit: the driver did "
         "not keep the settings. Check that com1 is a serial port."},
        {"refused the settings on Windows", PortStep::Configure, PortTrouble::Refused, Windows, "com2", "COM2", false,
         {87, "The parameter is incorrect"}, PortCause::None, {}, {}, nobody,
         "The system would not set COM2 to 9600 baud, 8 data bits, no parity, one stop bit: The parameter is "
         "incorrect. Check that com2 is a serial port.\n(System: The parameter is incorrect, error 87.)"},
        {"a multiplexer, not a port", PortStep::Configure, PortTrouble::NotASerialPort, Posix, "com1", "/dev/ptmx",
         true, {0, ""}, PortCause::PseudoTerminalMultiplexer, {usb}, {}, nobody,
         "/dev/ptmx is not a serial port: it is the pseudo-terminal multiplexer, which gives every program that opens "
         "it a new terminal with nothing at the far end.\nSerial ports present:\n    "
         "/dev/ttyUSB0: FTDI FT232R USB UART\n" +
             posixWay + "TAVREL_COM1=/dev/serial/by-id/usb-FTDI_A50285BI-if00-port0 to use a device of your choice."},
        {"a folder, not a port", PortStep::Open, PortTrouble::NotASerialPort, Windows, "com2", "C:\\windows", true,
         {0, ""}, PortCause::NamedAsAPath, {com9}, {}, nobody,
         "C:\\windows is not a serial port: it is a path, and a serial port is named like COM7.\nSerial ports "
         "present:\n    COM9: USB Serial Port\nTo make an adapter com2, " +
             windowsWay + "COM9."},
        {"the adapter pulled out", PortStep::Write, PortTrouble::Refused, Posix, "com1", "/dev/ttyUSB0", false,
         {5, "Input/output error"}, PortCause::DeviceGone, {}, {}, nobody,
         "The bytes did not all reach /dev/ttyUSB0: the device stopped answering or went away. Check that the cable "
         "and the adapter are still connected, then put the calculator back in Terminal mode and try again.\n(System: "
         "Input/output error, error 5.)"},
        {"a write refused for another reason", PortStep::Write, PortTrouble::Refused, Posix, "com1", "/dev/ttyUSB0",
         false, {27, "File too large"}, PortCause::None, {}, {}, nobody,
         "The bytes did not all reach /dev/ttyUSB0: File too large. Check that the cable and the adapter are still "
         "connected, then put the calculator back in Terminal mode and try again.\n(System: File too large, error "
         "27.)"},
        {"the line stalled", PortStep::Write, PortTrouble::Refused, Windows, "com3", "COM3", false,
         {0, ""}, PortCause::LineStalled, {}, {}, nobody,
         "The bytes did not all reach COM3: the line stopped taking data. Check that the cable and the adapter are "
         "still connected, then put the calculator back in Terminal mode and try again."},
    };
    // The facts are built anew for each row, so nothing set for one row can reach the next.
    for (const auto& c : cases) {
        // The words are passed twice, as the locale's and as the English ones, so the expected
        // text is the same whichever of the two is chosen.
        PortFacts facts = Facts(c.system, c.port, c.device, {c.reason.code, c.reason.words, c.reason.words});
        facts.deviceFromVariable = c.fromVariable;
        facts.portsPresent = c.present;
        facts.access = c.access;
        facts.holder = c.holder;
        facts.cause = c.cause;
        // The text is made from the exception alone, so the step, the trouble and all the facts
        // must have come through it whole.
        EXPECT_EQ(PortFailureExplanation(PortFailure(c.step, c.trouble, facts)), c.explanation) << c.what;
    }
}

// The system's reason comes in the language of the sentence around it. No
// catalogue answers here, as none does in a language Tavrel does not speak
// (it_IT): every sentence is English, and so are the system's words in it,
// though the locale's are Italian.
TEST(PortFailure, TheSystemsWordsComeInTheLanguageOfTheSentenceAroundThem) {
    // The fields are the code, the words in the locale's language and the words in English. The
    // two texts differ, so each check below shows which one was taken.
    const SystemError italian{2, "File o directory non esistente", "No such file or directory"};
    PortFacts facts = Facts(PortSystem::Posix, "com1", "/dev/ttyUSB0", italian);
    // The reason appears twice, in the sentence and in the closing line, and both must be English:
    // mixing the languages within one explanation is what this test rules out.
    EXPECT_EQ(PortFailureExplanation(PortFailure(PortStep::Open, PortTrouble::Refused, facts)),
              "The system would not open /dev/ttyUSB0: No such file or directory.\n"
              "(System: No such file or directory, error 2.)");
    // The closing line made by itself follows the same rule as when it is part of an explanation.
    EXPECT_EQ(SystemLine(italian), "(System: No such file or directory, error 2.)");
    // A translated sentence takes the locale's words.
    EXPECT_EQ(SystemWordsIn(italian, true), "File o directory non esistente");
    // The flag says whether the sentence around the words is translated; false asks for English
    // although the locale's words are there.
    EXPECT_EQ(SystemWordsIn(italian, false), "No such file or directory");
    // Where the system has no English words (a Windows without its English
    // messages), its own are better than none.
    facts.reason.wordsInEnglish.clear();
    // With the English words gone, both places fall back on the Italian ones. Only the copy in the
    // facts was cleared, and the step is now Write, so the fallback is seen in another sentence
    // too.
    EXPECT_EQ(PortFailureExplanation(PortFailure(PortStep::Write, PortTrouble::Refused, facts)),
              "The bytes did not all reach /dev/ttyUSB0: File o directory non esistente. Check that the cable and "
              "the adapter are still connected, then put the calculator back in Terminal mode and try again.\n"
              "(System: File o directory non esistente, error 2.)");
    // The fallback works the other way as well: a translated sentence with no words from the
    // locale takes the English ones and does not end without a reason.
    EXPECT_EQ(SystemWordsIn({5, "", "Access is denied"}, true), "Access is denied");
}

}  // namespace
// A box gives a name so many characters at most: one of 1500 short words
// is shortened in its middle, its head and its longer tail kept, and the
// explanation stays whole beside it; everywhere else it is shown whole.
TEST(PortFailure, ANameTooLongForABoxIsShortenedInItsMiddleAndTheExplanationStays) {
    // The name comes to 18 characters here, 1500 words of 3 characters each with their space, and
    // 8 at the end: 4526 in all, far over the limit of 160. Its start and end are distinctive, so
    // the checks can tell which parts were kept.
    std::string device = "/dev/serial/by-id/";
    for (int word = 0; word < 1500; ++word) device += "w" + std::to_string(word % 10) + " ";
    device += "A50285BI";
    // The long name is both the port and the device, so it stands in the first line and again in
    // the explanation, and both places must be shortened.
    const PortFailure failure(PortStep::Open, PortTrouble::Refused,
                              Facts(PortSystem::Posix, device, device, {13, "Permission denied", "Permission denied"}));
    const std::string boxed = ErrorText(failure, 160);
    const std::string head = "/dev/serial/by-id/w0 w1 w2";
    // Position 0 means that the text begins with this: the first line is intact, and the name
    // keeps at least this much of its head.
    EXPECT_EQ(boxed.find("Error: Can not open " + head), 0u) << boxed;
    // A "w" right after the dots shows that the kept tail starts at the beginning of a word and
    // not at a digit or a space.
    EXPECT_NE(boxed.find("...w"), std::string::npos) << boxed;
    // The end of the name runs straight into the reason, so the cut took nothing from the tail's
    // last word or from the sentence after it.
    EXPECT_NE(boxed.find("A50285BI: Permission denied."), std::string::npos) << "the explanation, whole: " << boxed;
    EXPECT_NE(boxed.find("(System: Permission denied, error 13.)"), std::string::npos) << boxed;
    // Two names of at most 160 characters and a little over 100 of fixed text come to about 425,
    // well under 600. A single name left whole would bring 4526 and fail.
    EXPECT_LT(boxed.size(), 600u) << boxed;
    // Without a limit as the second argument nothing is cut, and the full name can be found in the
    // text.
    EXPECT_NE(ErrorText(failure).find(device), std::string::npos) << "whole where no box counts its room";
}

}  // namespace tavrel
