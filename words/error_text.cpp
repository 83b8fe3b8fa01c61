#include "words/error_text.h"

#include "erase_link/exception.h"
#include "erase_link/port_failure.h"
#include "erase_link/system_error.h"
#include "language/translate.h"
#include "words/port_failure_text.h"

namespace tavrel {
namespace {

std::string PreparationText(const RunPreparationFailure& failure) {
    // TRANSLATORS: the system would not give the run what it needs to be stopped.
    return WithFullStop(Translate("Error: Can not prepare the run")) + "\n\n" +
           SystemLine(ErrnoReason(failure.Code()));
}

}  // namespace

std::string CannotWriteTheOutput(int code) {
    if (code == 0) return Translate("cannot write to the standard output");
    const char* sentence = ForTranslation("cannot write to the standard output: %s");
    return FillIn(Translate(sentence), {SystemWordsIn(ErrnoReason(code), HasTranslation(sentence))});
}

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

// Our own errors' messages are fixed English sentences: the English is the
// key to the owner's. Anything else is shown as it came.
std::string ErrorText(const std::exception& error) {
    if (const auto* port = dynamic_cast<const PortFailure*>(&error)) {
        return WithFullStop(FirstLine(port->Step(), port->Facts().port)) + "\n\n" + PortFailureExplanation(*port);
    }
    if (const auto* preparation = dynamic_cast<const RunPreparationFailure*>(&error)) return PreparationText(*preparation);
    if (dynamic_cast<const Exception*>(&error) != nullptr) return WithFullStop(Translate(error.what()));
    return WithFullStop(error.what());
}

}  // namespace tavrel
