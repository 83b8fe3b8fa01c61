#include "erase_link/posix/port_inquiry.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace tavrel {
namespace {

namespace fs = std::filesystem;

PortHolder ProcessNamed(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/comm");
    std::string name;
    std::getline(in, name);
    return {name, std::stol(pid)};
}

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
        if (kind != "FLOCK" || IsThisProcess(pid)) continue;
        // Leading zeros differ between kernels ("00:19" and "0:19"): compare numbers.
        unsigned long maj = 0, min = 0, inode = 0;
        char colon1 = 0, colon2 = 0;
        std::istringstream parts(where);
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
        if (pid.find_first_not_of("0123456789") != std::string::npos || IsThisProcess(pid)) continue;
        std::error_code fdError;
        for (fs::directory_iterator fd(proc->path() / "fd", fdError); !fdError && fd != end; fd.increment(fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd->path(), linkError) == device) return ProcessNamed(pid);
        }
    }
    return {};
}

}  // namespace

std::string DeviceGroupName(const std::string& device) {
    struct stat file {};
    if (stat(device.c_str(), &file) != 0) return {};
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(16384);
    if (getgrgid_r(file.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->gr_name;
    }
    return std::to_string(file.st_gid);
}

std::optional<PortHolder> FindPortHolder(const std::string& device) {
    struct stat file {};
    if (stat(device.c_str(), &file) != 0) return std::nullopt;
    if (auto flockHolder = FlockHolderOf(file)) return flockHolder;
    std::error_code error;
    const fs::path canonical = fs::canonical(device, error);
    return error ? std::nullopt : OpenerOf(canonical);
}

}  // namespace tavrel
