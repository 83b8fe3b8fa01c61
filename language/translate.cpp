#include "language/translate.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace tavrel {


}  // namespace tavrel
