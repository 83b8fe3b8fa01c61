#pragma once

#include <chrono>

namespace tavrel {

// Blocks the calling thread for at least the given time, measured on a clock
// that does not jump with the wall clock. Never returns early, not even when a
// signal interrupts the wait.
void PauseAtLeast(std::chrono::milliseconds duration);

}  // namespace tavrel
