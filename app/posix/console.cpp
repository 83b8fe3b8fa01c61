#include "app/console.h"

#include <unistd.h>

namespace tavrel {

// A POSIX program inherits its streams from whoever started it.
void ConnectStandardStreamsToConsole() {}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace tavrel
