// What both platforms' lines share: the send bound, and the port name
// resolved before the platform opens the device.
#include "erase_link/serial_line.h"

namespace tavrel {

std::chrono::milliseconds SendBound(std::size_t byteCount) {
    return std::chrono::ceil<std::chrono::milliseconds>(kByteOnTheWire * static_cast<long long>(byteCount) +
                                                        std::chrono::seconds(1));
}

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& port, const StopSignal* stop) {
    return OpenFrom(port, PortPlaces{}, stop);
}

std::unique_ptr<SerialLine> SerialLine::OpenFrom(const std::string& port, const PortPlaces& places,
                                                 const StopSignal* stop) {
    return OpenChosen(port, ChoosePort(port, places), places, stop);
}

}  // namespace tavrel
