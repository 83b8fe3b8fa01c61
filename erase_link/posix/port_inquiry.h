#pragma once
// POSIX only: what the system can say about a device the owner could not
// open, for the explanation under the error.

#include <optional>
#include <string>

#include "erase_link/port_failure.h"

namespace tavrel {

// The name of the group that owns the device ("dialout"), or its number when
// it has no name; empty when the device cannot be looked at.
std::string DeviceGroupName(const std::string& device);

// Another process that holds the device: the holder of a flock on it, else
// any process with it open. This process never counts. Nothing when none is
// found (other users' processes are hidden from non-root users).
std::optional<PortHolder> FindPortHolder(const std::string& device);

}  // namespace tavrel
