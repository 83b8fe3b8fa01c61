#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "erase_link/erase_run.h"
#include "erase_link/serial_ports.h"
#include "window/application.h"

namespace tavrel {

// Runs the erase sequence on the port beside the window: the window's thread
// keeps the window painted and answering and shows the run in a progress box
// with Cancel while there is something to stop. The "Finish" notice is shown
// by the window's thread, the port still held behind it. Returns once the run
// has ended and the port is released; an error from the run is raised again
// here, on the window's thread, for the error box. A cancelled run is told to
// the owner in a box of its own.
void WipeUserBankBesideWindow(TApplication& application, const std::string& port);

// What the progress box shows of a run on the port, reaching the device
// `choice` names among the ports `present`, as it stood in `state`, at
// `now`: under the port the device with its description, however the port
// was named (a button's com1, or the device itself from the port menu).
ProgressView WipeProgressView(const std::string& port, const PortChoice& choice,
                              const std::vector<SerialPortInfo>& present, const RunSnapshot& state,
                              std::chrono::steady_clock::time_point now);

}  // namespace tavrel
