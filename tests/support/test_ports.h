#pragma once
// Keeps every test away from the machine's real serial ports: /dev/ttyS0 may
// be its console. Each com port is pointed at a path that does not exist
// unless a test points it at a pseudo-terminal.

#include <dirent.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tavrel::testing {

inline const char* const kMissingDevice = "/nonexistent/tavrel-test-port";

inline void PointAllPortsAtMissingDevices() {
    for (const char* name : {"TAVREL_COM1", "TAVREL_COM2", "TAVREL_COM3"}) setenv(name, kMissingDevice, 1);
}

// An empty TAVREL_COMn means "the first port found": the machine's own, maybe
// its console. A test that would leave one empty stops at once.
inline void RefuseAnEmptyPort(const std::string& name, const std::string& value) {
    if (name.rfind("TAVREL_COM", 0) == 0 && value.empty()) {
        throw std::logic_error(name + " would be empty, which means the machine's first serial port");
    }
}

inline void PointPortAt(int number, const std::string& path) {
    RefuseAnEmptyPort("TAVREL_COM" + std::to_string(number), path);
    setenv(("TAVREL_COM" + std::to_string(number)).c_str(), path.c_str(), 1);
}

// com1..com3 resolved by discovery in a fixture tree, in tests that open
// nothing: TAVREL_COM1..3 are unset only while this lives, and point at
// missing devices again after.
class PortsLeftToDiscovery {
public:
    PortsLeftToDiscovery() {
        for (const char* name : {"TAVREL_COM1", "TAVREL_COM2", "TAVREL_COM3"}) unsetenv(name);
    }
    ~PortsLeftToDiscovery() { PointAllPortsAtMissingDevices(); }
    PortsLeftToDiscovery(const PortsLeftToDiscovery&) = delete;
    PortsLeftToDiscovery& operator=(const PortsLeftToDiscovery&) = delete;
};

inline int OpenDescriptorCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

}  // namespace tavrel::testing
