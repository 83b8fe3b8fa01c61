// Windows only, run under Wine: the COM ports come from the registry's serial
// device map, and an open that finds nothing behind a port lists them.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "erase_link/exception.h"
#include "erase_link/serial_line.h"
#include "support/failure.h"

namespace tavrel {
namespace {

using ::testing::HasSubstr;

// A port added to HKLM\HARDWARE\DEVICEMAP\SERIALCOMM for the test's life.
class RegisteredPort {
public:
    RegisteredPort(const char* valueName, const char* portName) : valueName_(valueName) {
        // An existing key is opened and a missing one created, and KEY_SET_VALUE is enough both to
        // write the value and to delete it later.
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            // A null handle tells the destructor there is nothing to close, and added_ stays false
            // so no value is deleted either.
            key_ = nullptr;
            return;
        }
        // The size of a REG_SZ value counts the terminating null: "COM12" is stored as 6 bytes.
        added_ = RegSetValueExA(key_, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(portName),
                                static_cast<DWORD>(strlen(portName) + 1)) == ERROR_SUCCESS;
    }
    ~RegisteredPort() {
        // The value goes before the key is closed, because the deletion works through the open
        // handle. The key itself stays.
        if (added_) RegDeleteValueA(key_, valueName_);
        if (key_ != nullptr) RegCloseKey(key_);
    }
    // A copy would delete the same value and close the same handle a second time.
    RegisteredPort(const RegisteredPort&) = delete;
    RegisteredPort& operator=(const RegisteredPort&) = delete;
    bool Added() const { return added_; }

private:
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // object; the tests pass string literals.
    const char* valueName_;
    HKEY key_ = nullptr;
    bool added_ = false;
};

std::vector<std::string> Devices(const std::vector<SerialPortInfo>& ports) {
    std::vector<std::string> devices;
    for (const SerialPortInfo& p : ports) devices.push_back(p.device);
    return devices;
}

TEST(Win32SerialPorts, PortsInTheSerialMapAreFoundInNumberOrderAndListedWhenAPortIsMissing) {
    // COM12 is registered ahead of COM9, so neither the order of adding nor a comparison as text
    // ('1' sorts before '9') gives the order expected below.
    const RegisteredPort com12("\\Device\\TavrelTest12", "COM12");
    const RegisteredPort com9("\\Device\\TavrelTest9", "COM9");
    ASSERT_TRUE(com12.Added() && com9.Added());

    const std::vector<std::string> devices = Devices(FindSerialPorts());
    const auto at9 = std::find(devices.begin(), devices.end(), "COM9");
    const auto at12 = std::find(devices.begin(), devices.end(), "COM12");
    // Both must be found before the positions are compared: a missing COM12 would leave at12 at
    // the end, and COM9 would pass as being before it.
    ASSERT_NE(at9, devices.end());
    ASSERT_NE(at12, devices.end());
    EXPECT_LT(at9, at12) << "COM9 before COM12: numbers compared as numbers";

    _putenv_s("TAVREL_COM2", "COM8");  // no such port
    // Had the open succeeded, the message would be "no error" and the next check would fail.
    const testing::Failure failure = testing::FailureFrom([] { SerialLine::Open("com2"); });
    EXPECT_EQ(failure.message, "Error: Can not open com2");
    EXPECT_THAT(failure.explanation, HasSubstr("TAVREL_COM2 names COM8, which is not there."));
    // The line feed and four spaces pin each port to an indented line of its own in the list.
    EXPECT_THAT(failure.explanation, HasSubstr("\n    COM9: "));
    EXPECT_THAT(failure.explanation, HasSubstr("\n    COM12: "));
    EXPECT_THAT(failure.explanation, HasSubstr("Device Manager > Ports (COM & LPT) > the adapter > Properties > "
                                               "Port Settings > Advanced > COM Port Number"));
    // On Windows an empty value removes the variable, so com2 falls back to COM2 and later tests
    // do not inherit COM8.
    _putenv_s("TAVREL_COM2", "");
    EXPECT_EQ(ChoosePort("com2").device, "COM2");
}

// From the command line: com1..com3 are the buttons' ports, a COM name in
// any case or in the device namespace is that port, anything else is none.
TEST(SerialPortsWin32, AComNameNamesItsPortDirectly) {
    const struct {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM7", "COM7"}, {"com12", "com12"}, {"\\\\.\\COM12", "\\\\.\\COM12"},
        {"COM", ""},      {"COMX", ""},       {"/dev/ttyUSB0", ""},
    };
    for (const auto& c : cases) {
        // An empty device is the answer for a name that is no port; a name that is one comes back
        // in the spelling it was given, so com12 stays in lower case.
        EXPECT_EQ(ChoosePort(c.name).device, c.device) << c.name;
        EXPECT_FALSE(ChoosePort(c.name).fromVariable) << c.name;
    }
}

TEST(Win32SerialPorts, ANameThatIsNoPortIsToldAsWhatItIsNotAsInUse) {
    // The whole name is expected back in the explanation, so a cut anywhere along its 5000
    // characters fails the case.
    const std::string longName(5000, 'X');
    const struct {
        std::string device;
        std::string saying;
    } cases[] = {
        {"C:\\windows", "C:\\windows is not a serial port: it is a path"},
        {"\\\\.\\C:\\windows", "is not a serial port: it is a path"},
        {longName, "TAVREL_COM2 names " + longName + ", which is not there."},
    };
    for (const auto& c : cases) {
        _putenv_s("TAVREL_COM2", c.device.c_str());
        try {
            SerialLine::Open("com2");
            // This failure does not end the test, so the remaining cases still run; the name is
            // cut to 40 characters to keep the 5000 out of the report.
            ADD_FAILURE() << c.device.substr(0, 40) << " opened";
        } catch (const PortFailure& e) {
            EXPECT_STREQ(e.what(), "Error: Can not open com2");
            EXPECT_THAT(PortFailureExplanation(e), HasSubstr(c.saying));
            EXPECT_THAT(PortFailureExplanation(e), ::testing::Not(HasSubstr("in use")));
        }
    }
    _putenv_s("TAVREL_COM2", "");
}

}  // namespace
}  // namespace tavrel
