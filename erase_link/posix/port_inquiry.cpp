#include "erase_link/posix/port_inquiry.h"

#include <grp.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// An unreadable comm leaves the name empty but still reports the process number. The pid must be
// numeric, or std::stol throws.
PortHolder ProcessNamed(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/comm");
    std::string name;
    std::getline(in, name);
    return {name, std::stol(pid)};
}

// TakeExclusively searches for holders while this process has the device open and flocked; without
// this check it would find itself and refuse the port.
bool IsThisProcess(const std::string& pid) { return pid == std::to_string(getpid()); }

// /proc/locks names the locked file by its file system's device, in hex
// ("00:19"), and its inode: "1: FLOCK ADVISORY WRITE 4242 00:19:5 0 EOF".
// Waiters for a lock are marked "->" and hold nothing.
std::optional<PortHolder> FlockHolderOf(const struct stat& file) {
    std::ostringstream wanted;
    wanted << std::hex << major(file.st_dev) << ':' << minor(file.st_dev) << ':' << std::dec << file.st_ino;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, where;
        fields >> number >> kind >> mode >> access >> pid >> where;
        // On a waiter's line the "->" lands in kind, so this test drops it along with POSIX record
        // locks.
        if (kind != "FLOCK" || IsThisProcess(pid)) continue;
        // Leading zeros differ between kernels ("00:19" and "0:19"): compare numbers.
        unsigned long maj = 0, min = 0, inode = 0;
        char colon1 = 0, colon2 = 0;
        std::istringstream parts(where);
        // Device numbers are hex but the inode is decimal: "00:19:5" gives major 0, minor 25,
        // inode 5.
        parts >> std::hex >> maj >> colon1 >> min >> colon2 >> std::dec >> inode;
        if (parts && maj == major(file.st_dev) && min == minor(file.st_dev) && inode == file.st_ino) {
            return ProcessNamed(pid);
        }
    }
    return {};
}

std::optional<PortHolder> OpenerOf(const fs::path& device) {
    std::error_code error;
    for (fs::directory_iterator proc("/proc", error), end; !error && proc != end; proc.increment(error)) {
        const std::string pid = proc->path().filename().string();
        // Only all-digit names in /proc are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos || IsThisProcess(pid)) continue;
        std::error_code fdError;
        // Another user's fd directory usually can't be read; that sets fdError alone, so the walk
        // goes on to the next process.
        for (fs::directory_iterator fd(proc->path() / "fd", fdError); !fdError && fd != end; fd.increment(fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd->path(), linkError) == device) return ProcessNamed(pid);
        }
    }
    return {};
}

// The account databases through the C library, and this process's groups.
class SystemAccountBook final : public Accounts {
public:
    std::string UserName(uid_t user) const override {
        passwd entry{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        // A missing entry returns 0 with found left null, so both are tested. The name lies in
        // buffer and is copied out before that goes away.
        if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
            return found->pw_name;
        }
        return std::to_string(user);
    }

    std::string GroupName(gid_t group) const override {
        struct group entry {};
        struct group* found = nullptr;
        std::vector<char> buffer(16384);
        if (getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
            return found->gr_name;
        }
        return std::to_string(group);
    }

    bool UserListedIn(gid_t group) const override {
        passwd entry{};
        passwd* user = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &user) != 0 || user == nullptr) return false;
        std::vector<gid_t> groups(64);
        for (;;) {
            int count = static_cast<int>(groups.size());
            if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) >= 0) {
                // Unused places hold 0, which is root's group; left in, they would count every
                // user as a member of it.
                groups.resize(static_cast<std::size_t>(count));
                break;
            }
            // Too few places: count now says how many it needs.
            groups.resize(std::max(static_cast<std::size_t>(count), groups.size() * 2));
        }
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    }

    bool SessionHas(gid_t group) const override {
        // POSIX lets getgroups leave out the effective group, so it is checked separately.
        if (getegid() == group) return true;
        const int count = getgroups(0, nullptr);
        if (count <= 0) return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = getgroups(count, groups.data());
        return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
    }
};

}  // namespace

const Accounts& SystemAccounts() {
    static const SystemAccountBook book;
    return book;
}

DeviceAccess DeviceAccessOf(const std::string& device, const Accounts& accounts) {
    struct stat file {};
    if (stat(device.c_str(), &file) != 0) return {};
    DeviceAccess access;
    access.known = true;
    access.owner = accounts.UserName(file.st_uid);
    access.group = accounts.GroupName(file.st_gid);
    // Drops the file type and special bits: 020660 becomes 0660.
    access.mode = static_cast<unsigned>(file.st_mode) & 0777u;
    access.userInGroup = accounts.UserListedIn(file.st_gid);
    access.sessionInGroup = accounts.SessionHas(file.st_gid);
    return access;
}

std::optional<PortHolder> FindPortHolder(const std::string& device) {
    struct stat file {};
    if (stat(device.c_str(), &file) != 0) return std::nullopt;
    if (auto flockHolder = FlockHolderOf(file)) return flockHolder;
    std::error_code error;
    // The links under /proc/<pid>/fd show resolved paths, so a by-id name would match none of
    // them.
    const fs::path canonical = fs::canonical(device, error);
    return error ? std::nullopt : OpenerOf(canonical);
}

bool IsTheSystemsConsole(unsigned major, unsigned minor) {
    constexpr unsigned kVirtualConsoles = 4, kLastVirtualConsole = 63, kConsole = 5, kConsoleMinor = 1;
    return (major == kConsole && minor == kConsoleMinor) || (major == kVirtualConsoles && minor <= kLastVirtualConsole);
}

PortCause TerminalOfTheSystem(int fd) {
    // A terminal knows the session it controls; ours asks for our own.
    pid_t session = 0;
    if (ioctl(fd, TIOCGSID, &session) == 0 && session == getsid(0)) return PortCause::OwnTerminal;
    struct stat device {};
    if (fstat(fd, &device) == 0 && S_ISCHR(device.st_mode) && IsTheSystemsConsole(major(device.st_rdev), minor(device.st_rdev))) {
        return PortCause::SystemConsole;
    }
    return PortCause::None;
}

}  // namespace tavrel
