#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "erase_link/byte_string.h"
#include "erase_link/serial_ports.h"

namespace tavrel {

class StopSignal;

// At 9600 baud a byte with its start and stop bits takes 10/9600 s on the wire.
inline constexpr std::chrono::microseconds kByteOnTheWire{1042};

// How long a send of this many bytes may take: their time on the wire and a
// second more. A send that has not gone out by then never will; the line has
// stopped taking data.
std::chrono::milliseconds SendBound(std::size_t byteCount);

// One open serial port, set to the calculator's Terminal mode line settings:
// 9600 baud, 8 data bits, no parity, one stop bit, no flow control, DTR and RTS
// raised. Write-only: nothing is ever read back from the calculator.
//
// The port belongs to this object from Open until Close or destruction, and is
// released on every path, errors included. Each platform implements it in a
// source file of its own; tests put recording lines in its place.
class SerialLine {
public:
    SerialLine() = default;
    virtual ~SerialLine() = default;
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the port the owner chose ("com1", "com2" or "com3") for exclusive
    // use and configures it. Throws Exception "Error: Can not open <port>" or
    // "Error: Can not configure <port>", with the cause and the next step
    // beside it; on either, nothing stays held. A port that any other program
    // has open, or that is marked for one user alone, is in use. The port
    // name is resolved now (see ChoosePort); OpenFrom says where POSIX finds
    // its ports. A stop requested on `stop` ends a send at once.
    static std::unique_ptr<SerialLine> Open(const std::string& port, const StopSignal* stop = nullptr);
    static std::unique_ptr<SerialLine> OpenFrom(const std::string& port, const PortPlaces& places,
                                                const StopSignal* stop = nullptr);
    // The same for a port name already resolved to `choice`, so that a run
    // opens the very device it showed the owner. Each platform has its own.
    static std::unique_ptr<SerialLine> OpenChosen(const std::string& port, const PortChoice& choice,
                                                  const PortPlaces& places = {}, const StopSignal* stop = nullptr);

    // Hands every byte to the port in one go and returns true once they have
    // all left the driver. Returns false as soon as a stop is requested
    // before then: the send was cut short, and some of its bytes may never go
    // out, so it is not done. Throws Exception "Error: Can not write to
    // <port>" when the system reports that they did not go out, or when the
    // line stops taking them within SendBound.
    [[nodiscard]] virtual bool Send(const ByteString& bytes) = 0;

    // Releases the port. Harmless when it is already released.
    virtual void Close() = 0;
};

}  // namespace tavrel
