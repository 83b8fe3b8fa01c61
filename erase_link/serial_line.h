#pragma once

#include <memory>
#include <string>

#include "erase_link/byte_string.h"

namespace tavrel {

// One open serial port, set to the calculator's Terminal mode line settings:
// 9600 baud, 8 data bits, no parity, one stop bit, no flow control, DTR and RTS
// raised. Write-only: nothing is ever read back from the calculator.
//
// The port belongs to this object from Open until Close or destruction, and is
// released on every path, errors included. Each platform has its own source
// file behind this header.
class SerialLine {
public:
    SerialLine();
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the port the owner chose ("com1", "com2" or "com3") for exclusive
    // use and configures it. Throws Exception "Error: Can not open <port>" or
    // "Error: Can not configure <port>"; on either, nothing stays held.
    void Open(const std::string& port);

    // Hands every byte to the port in one go and returns once the system has
    // taken them all. Throws Exception "Error: Can not write to <port>" when
    // the system reports that they did not go out.
    void Send(const ByteString& bytes);

    // Releases the port. Harmless when nothing is open.
    void Close();

    bool IsOpen() const;

    // An open, configured port, as each platform's source file implements it.
    class Port {
    public:
        virtual ~Port() = default;
        virtual void WriteAll(const ByteString& bytes) = 0;
    };

private:
    // Opens and configures the port, or throws; one definition per platform.
    static std::unique_ptr<Port> OpenPort(const std::string& port);

    std::unique_ptr<Port> port_;
};

}  // namespace tavrel
