#pragma once
// The parts of --help that differ from one build to the other: how a run
// from the terminal or console is stopped, how a device is named, what com1,
// com2 and com3 stand for and which statuses end a run. In English, marked
// for translation; one source file per platform, so that each build speaks
// of its own ports and signals only.

namespace tavrel {

struct PlatformHelp {
    const char* terminalFace;   // the paragraph on --erase and how to stop it
    const char* deviceExample;  // a device as --erase takes it: "/dev/ttyUSB0"
    const char* ports;          // the "Ports:" section
    const char* exitStatus;     // the "Exit status:" section
};

PlatformHelp HelpForThisPlatform();

}  // namespace tavrel
