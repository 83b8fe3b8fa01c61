#pragma once

#include <chrono>
#include <string>

#include "erase_link/wipe_user_bank.h"
#include "ui/application.h"

namespace tavrel {

// Runs the erase sequence on the port on a worker thread, while the window's
// thread keeps the window painted and answering and shows the run in a
// progress box with Cancel. The "Finish" notice is shown by the window's
// thread, the port still held behind it. Returns once the run has ended and
// the port is released; an error from the run is raised again here, on the
// window's thread, for the error box. A cancelled run is told to the owner
// in a box of its own.
void WipeUserBankBesideWindow(TApplication& application, const std::string& port);

// What the progress box shows for a run on the port (reaching the device)
// that last told `progress`, `sinceProgress` ago; no progress yet while the
// port is being opened.
ProgressView WipeProgressView(const std::string& port, const std::string& device, const WipeProgress* progress,
                              std::chrono::steady_clock::duration sinceProgress, bool stopping);

// What the owner is told after cancelling a run on the port.
std::string WipeCancelledText(const std::string& port);

}  // namespace tavrel
