// The COM ports Windows knows of: their names from the registry's serial
// device map, their friendly names from the Ports device class.
#include <windows.h>
// After windows.h: these need its types.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "erase_link/serial_ports.h"
#include "erase_link/serial_ports_platform.h"

namespace tavrel {
namespace {

class RegistryKey {
public:
    explicit RegistryKey(HKEY key) : key_(key) {}
    ~RegistryKey() {
        // RegOpenKeyExA leaves the handle null on failure, but SetupDiOpenDevRegKey returns
        // INVALID_HANDLE_VALUE, so both mean there is no key to close.
        if (key_ != nullptr && key_ != INVALID_HANDLE_VALUE) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY get() const { return key_; }
    bool valid() const { return key_ != nullptr && key_ != INVALID_HANDLE_VALUE; }

private:
    HKEY key_;
};

struct DeviceInfoListCloser {
    void operator()(void* list) const { SetupDiDestroyDeviceInfoList(static_cast<HDEVINFO>(list)); }
};
using DeviceInfoList = std::unique_ptr<void, DeviceInfoListCloser>;

std::string Upper(std::string text) {
    // toupper is undefined for a negative char, which a byte above 0x7F can be; hence the cast to
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Empty for a missing value, one that is not REG_SZ, or one too long for the buffer; callers
// cannot tell these apart.
std::string StringValue(HKEY key, const char* name) {
    char data[256] = {};
    // The registry may hold a string without its final null; the byte held back stays zero and
    // ends it.
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return std::string(data);
}

// The COM names in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: one value a port,
// its data the port's name.
std::vector<std::string> PortNamesInRegistry() {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return {};
    }
    const RegistryKey key(opened);
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char valueName[256] = {};
        // Both sizes are set afresh each turn, because the call overwrites them with the lengths
        // it found.
        DWORD valueNameSize = sizeof valueName;
        char data[256] = {};
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        const LONG result = RegEnumValueA(key.get(), index, valueName, &valueNameSize, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result == ERROR_SUCCESS && type == REG_SZ && data[0] != '\0') names.emplace_back(data);
    }
    return names;
}

// "Communications Port (COM1)" -> "Communications Port": the port's name is
// already in front of the description.
std::string WithoutPortSuffix(std::string friendlyName, const std::string& portName) {
    const std::string suffix = " (" + portName + ")";
    // The size test keeps substr in range and leaves a name that is nothing but the suffix whole.
    // "USB Serial Port (COM7)" has 22 characters and the suffix 7, so 15 remain.
    if (friendlyName.size() > suffix.size() &&
        Upper(friendlyName.substr(friendlyName.size() - suffix.size())) == Upper(suffix)) {
        friendlyName.resize(friendlyName.size() - suffix.size());
    }
    return friendlyName;
}

// Friendly names of the Ports class devices, by the upper-case "PortName"
// in each device's own registry key.
std::map<std::string, std::string> FriendlyNamesByPort() {
    std::map<std::string, std::string> names;
    const DeviceInfoList devices(SetupDiGetClassDevsA(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT));
    if (devices.get() == INVALID_HANDLE_VALUE) return names;
    SP_DEVINFO_DATA device{};
    // SetupDiEnumDeviceInfo fails unless cbSize is set beforehand.
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices.get(), index, &device); ++index) {
        const RegistryKey key(SetupDiOpenDevRegKey(devices.get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ));
        if (!key.valid()) continue;
        const std::string portName = StringValue(key.get(), "PortName");
        char friendly[256] = {};
        if (portName.empty() || !SetupDiGetDeviceRegistryPropertyA(devices.get(), &device, SPDRP_FRIENDLYNAME, nullptr,
                                                                   reinterpret_cast<BYTE*>(friendly),
                                                                   sizeof friendly - 1, nullptr)) {
            continue;
        }
        // If two devices claim the same port, the one enumerated later wins.
        names[Upper(portName)] = WithoutPortSuffix(friendly, portName);
    }
    return names;
}

// "\\.\COM7" and "com7" name the same port.
std::string PlainPortName(const std::string& device) {
    const std::string prefix = "\\\\.\\";
    return Upper(device.compare(0, prefix.size(), prefix) == 0 ? device.substr(prefix.size()) : device);
}

}  // namespace

std::vector<SerialPortInfo> FindSerialPorts(const PortPlaces&) {
    std::vector<std::string> names = PortNamesInRegistry();
    // By number first, since plain text order would put COM10 before COM9. The name breaks ties,
    // which brings equal names together for the unique below.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::make_pair(ComPortNumber(a), a) < std::make_pair(ComPortNumber(b), b);
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const std::map<std::string, std::string> friendly = FriendlyNamesByPort();
    std::vector<SerialPortInfo> ports;
    for (const std::string& name : names) {
        const auto found = friendly.find(Upper(name));
        // Windows gives its friendly names in the owner's language already.
        ports.push_back({name, {}, PortKind::Other, found != friendly.end() ? found->second : std::string(), {}});
    }
    return ports;
}

std::string SystemDeviceFor(int number, const PortPlaces&) { return "COM" + std::to_string(number); }

// The list is not consulted: the name follows from the number alone, whether or not such a port is
// present.
std::string SystemDeviceAmong(int number, const std::vector<SerialPortInfo>&) { return SystemDeviceFor(number, {}); }

bool SameDevice(const std::string& a, const std::string& b) { return PlainPortName(a) == PlainPortName(b); }

bool NamesDeviceDirectly(const std::string& name) { return ComPortNumber(PlainPortName(name)) != 0; }

}  // namespace tavrel
