#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "erase_link/erase_run.h"
#include "erase_link/serial_ports.h"
#include "window/application.h"

namespace tavrel {

// What is done with a run's error, once it has ended and nothing else is up
// (the error box, or the box that offers the ports present).
using FailureTeller = std::function<void(const std::exception_ptr& error)>;

// Starts the erase sequence on the port beside the window and returns at
// once: the window follows it (TApplication::Follow), showing it in a
// progress box with Cancel while there is something to stop, then the
// "Finish" notice with the port still held behind it. A cancelled run is
// told to the owner in a box of its own, an error to `tellFailure`; the
// port is released by then. Nothing starts while a run lasts.
void StartRunBesideWindow(TApplication& application, const std::string& port, FailureTeller tellFailure);

// What the progress box shows of a run on the port, reaching the device
// `choice` names among the ports `present`, as it stood in `state`, at
// `now`: under the port the device with its description, however the port
// was named (a button's com1, or the device itself from the port menu).
ProgressView WipeProgressView(const std::string& port, const PortChoice& choice,
                              const std::vector<SerialPortInfo>& present, const RunSnapshot& state,
                              std::chrono::steady_clock::time_point now);

}  // namespace tavrel
