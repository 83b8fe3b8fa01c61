#include "words/error_text.h"

#include "erase_link/exception.h"
#include "erase_link/hex_pairs.h"
#include "erase_link/port_failure.h"
#include "erase_link/system_error.h"
#include "language/translate.h"
#include "words/port_failure_text.h"

namespace tavrel {
namespace {

std::string PreparationText(const RunPreparationFailure& failure) {
    return WithFullStop(Translate(kCannotPrepareTheRun)) + "\n\n" + SystemLine(ErrnoReason(failure.Code()));
}

std::string NotAHexDigitText(const NotAHexDigit& failure) {
    return WithFullStop(FillIn(Translate(failure.Sentence()), {failure.ByteAsNamed(), std::to_string(failure.Position())}));
}

}  // namespace

std::string CannotWriteTheOutput(int code) {
    if (code == 0) return Translate("cannot write to the standard output");
    const char* sentence = ForTranslation("cannot write to the standard output: %s");
    return FillIn(Translate(sentence), {SystemWordsIn(ErrnoReason(code), HasTranslation(sentence))});
}

std::string ProgramsLine(const std::string& text) {
    return "tavrel: " + text + (!text.empty() && text.back() == '\n' ? "" : "\n");
}

std::string DamagedWindowIcon(int pixels) {
    return FillIn(Translate("The window icon of %s pixels is damaged."), {std::to_string(pixels)});
}

std::string UnexpectedFailure() { return Translate("an unexpected failure ended the program"); }

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

// Each error of ours is worded from its facts, in the owner's language.
// Anything else carries no facts to word it from (a failure of the standard
// library, an Exception made of a message alone) and is shown as it came.
std::string ErrorText(const std::exception& error, std::size_t longestName) {
    if (const auto* port = dynamic_cast<const PortFailure*>(&error)) {
        return WithFullStop(FirstLine(port->Step(), port->Facts().port, longestName)) + "\n\n" +
               PortFailureExplanation(*port, longestName);
    }
    if (const auto* preparation = dynamic_cast<const RunPreparationFailure*>(&error)) return PreparationText(*preparation);
    if (const auto* digit = dynamic_cast<const NotAHexDigit*>(&error)) return NotAHexDigitText(*digit);
    return WithFullStop(error.what());
}

}  // namespace tavrel
