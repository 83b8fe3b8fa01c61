#pragma once
// POSIX only: what the system can say about a device the owner could not
// open, for the explanation under the error.

#include <string>

namespace tavrel {

// The name of the group that owns the device ("dialout"), or its number when
// it has no name; empty when the device cannot be looked at.
std::string DeviceGroupName(const std::string& device);

// Another process that holds the device, as "minicom (process 4242)": the
// holder of a flock on it, else any process with it open. This process never
// counts. Empty when none is found (other users' processes are hidden from
// non-root users).
std::string FindPortHolder(const std::string& device);

}  // namespace tavrel
