#pragma once
// POSIX only: what the system can say about a device the owner could not
// open, for the explanation under the error.

#include <sys/types.h>

#include <optional>
#include <string>

#include "erase_link/port_failure.h"

namespace tavrel {

// What the account databases and this process say of users and groups: the
// system's own by default; tests give a table instead.
class Accounts {
public:
    virtual ~Accounts() = default;
    // A name, or the number where the database has none.
    virtual std::string UserName(uid_t user) const = 0;
    virtual std::string GroupName(gid_t group) const = 0;
    // Whether the group database counts the user this process runs for as a
    // member of the group, its primary group included (getgrouplist).
    virtual bool UserListedIn(gid_t group) const = 0;
    // Whether this process has the group (getgroups, or its own group): a
    // user added to a group has it only from the next login on.
    virtual bool SessionHas(gid_t group) const = 0;
};

const Accounts& SystemAccounts();

// The device's owner, group and mode, and where this user stands with its
// group; not known when the device cannot be looked at.
DeviceAccess DeviceAccessOf(const std::string& device, const Accounts& accounts = SystemAccounts());

// Another process that holds the device: the holder of a flock on it, else
// any process with it open. This process never counts. Nothing when none is
// found (other users' processes are hidden from non-root users).
std::optional<PortHolder> FindPortHolder(const std::string& device);

// Whether the terminal device of that number is the system's console
// (/dev/console, 5:1) or one of its virtual consoles (/dev/tty0 to
// /dev/tty63, 4:0 to 4:63): not a serial port an owner plugs a calculator
// into, whatever it is called.
bool IsTheSystemsConsole(unsigned major, unsigned minor);

// What the terminal open on `fd` is to this program beside a serial port:
// the controlling terminal of its own session (/dev/tty, the terminal it was
// started from under any name), the system's console, or neither (None).
PortCause TerminalOfTheSystem(int fd);

}  // namespace tavrel
