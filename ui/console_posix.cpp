#include "ui/console.h"

namespace tavrel {

// A POSIX program inherits its streams from whoever started it.
void ConnectStandardStreamsToConsole() {}

}  // namespace tavrel
