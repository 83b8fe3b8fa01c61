#pragma once
// The sequence on the real serial line and the stop signal's real pauses,
// for the tests and benchmarks that time it without a run around it.

#include <optional>

#include "erase_link/stop_signal.h"
#include "erase_link/wipe_user_bank.h"

namespace tavrel::testing {

// The line opens `chosen` when given, else the device the port name stands
// for when the sequence opens it.
inline WipeSeams RealWipeSeams(StopSignal& stop, std::function<void()> showNotice,
                               std::function<void(const WipeProgress&)> progress = {},
                               std::optional<PortChoice> chosen = std::nullopt) {
    auto openLine = [&stop, chosen = std::move(chosen)](const std::string& port) {
        return chosen ? SerialLine::OpenChosen(port, *chosen, {}, &stop) : SerialLine::Open(port, &stop);
    };
    return WipeSeams{std::move(openLine), [&stop](std::chrono::milliseconds d) { return stop.PauseAtLeast(d); },
                     std::move(showNotice), std::move(progress)};
}

}  // namespace tavrel::testing
