#pragma once
// What the owner reads of a port that failed, made from the failure's facts.

#include <cstddef>
#include <string>

#include "erase_link/port_failure.h"

namespace tavrel {

// The error's first line in the owner's language, without its full stop:
// "Error: Can not open com1".
// longestName: the most characters a name takes (0: no limit), as
// ShownName(name, longest) shortens it.
std::string FirstLine(PortStep step, const std::string& port, std::size_t longestName = 0);

// The system's own reason under an error: "(System: Input/output error,
// error 5.)", its words in the line's language.
std::string SystemLine(const SystemError& reason);

// The system's words for its reason in the language of the sentence they
// stand in: the owner's where the sentence is translated, else English, so
// that a line never mixes two languages (an English sentence around
// Portuguese words in a pt_BR locale, which has no catalogue). The words it
// has where it lacks them in the one wanted; in UTF-8.
std::string SystemWordsIn(const SystemError& reason, bool inTranslatedSentence);

// The lines under it: what went wrong and what to do next, naming the device
// and ending with the system's reason (errno or GetLastError, with its words).
std::string PortFailureExplanation(const PortFailure& failure, std::size_t longestName = 0);

}  // namespace tavrel
