#pragma once
// What a run's progress and end read as, the same in every face: the window's
// progress box and the terminal's progress line.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "erase_link/wipe_user_bank.h"

namespace tavrel {

struct RunProgress {
    double fraction = 0;  // of the whole schedule, 0 to 1
    std::string status;   // the step and the seconds left
};

// Where a run stands `sinceProgress` after it last told `progress`: the bar
// moves on through the pause now running, never past its end.
RunProgress RunProgressAt(const WipeProgress& progress, std::chrono::steady_clock::duration sinceProgress);

// What runs where: "Erasing Port 0 of HP49 on com1".
std::string RunHeading(const std::string& port);
// The device under it, as DescribePort words it: "Device: /dev/ttyUSB0:
// FTDI FT232R USB UART" (its names shown already, so taken as they are).
std::string DeviceLine(const std::string& described);
// Why the system's session may not end yet, where the system shows the owner
// a reason for a program that holds it: "Erasing Port 0 of the HP49 on com1".
std::string SessionHeldReason(const std::string& port);
// While the port is being opened, and once a stop was taken.
std::string OpeningText();
std::string StoppingText();

// The progress box's caption: "Erasing Port 0".
std::string ProgressBoxCaption();

// The steps a terminal tells as lines where it shows no progress line, each
// once the sends it stands for are done, in order.
struct StepLine {
    std::size_t sendsDone;
    std::string text;
};
std::vector<StepLine> StepLines();
// The progress line's status once the whole sequence is out and the wait is over.
std::string DoneText();

// The notice the run ends with: "By now, your HP49 should have beeped and
// rebooted.", under its caption "Finish".
std::string NoticeText();
std::string NoticeCaption();

// The question a close asks during a run: before its last packet, whether to
// stop it; once the whole sequence is out, whether to close without the
// notice.
std::string StopTheRunQuestion();
std::string SequenceCompleteQuestion();

// What the owner is told first after a run on the port was stopped before
// the sequence was whole.
std::string WipeCancelledSummary(const std::string& port);

// The same with how to try again, for the window's box.
std::string WipeCancelledText(const std::string& port);

// What the standard error says once the display is gone and the program
// ends: how the run on `port` ended (stopped before its last packet, or with
// the whole sequence out) and that its port is released; `port` is empty
// when no run was going on.
std::string DisplayLostText(const std::string& port, bool sequenceComplete);

}  // namespace tavrel
