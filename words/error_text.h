#pragma once

#include <exception>
#include <cstddef>
#include <string>

namespace tavrel {

// An error message as the error box shows it: with a full stop appended when
// its last character sorts after "." ("...com1" becomes "...com1.").
std::string WithFullStop(const std::string& message);

// The whole text of an error, as every face shows it, in the owner's
// language, made from the error's facts: its first line with its full stop,
// then, after a blank line, what went wrong and what to do next where the
// facts tell them. An error that is not one of the program's own is shown
// as its message came, with its full stop. A box, whose room is counted,
// gives the most characters a name may take (0: no limit).
std::string ErrorText(const std::exception& error, std::size_t longestName = 0);

// A line the program writes on the standard error: "tavrel: " in front,
// a line feed after it unless it ends with one.
std::string ProgramsLine(const std::string& text);

// That one of the window's icons, built into the program, is damaged.
std::string DamagedWindowIcon(int pixels);

// That the program ended on a failure that told nothing of itself, without
// "tavrel: ".
std::string UnexpectedFailure();

// That an answer could not be written whole, with the system's reason for
// the errno value `code` (none when 0), without "tavrel: ".
std::string CannotWriteTheOutput(int code);

}  // namespace tavrel
