#include "erase_link/port_failure.h"

namespace tavrel {

PortFacts PortFactsFor(PortSystem system, const std::string& port, const PortChoice& choice, SystemError reason) {
    PortFacts facts;
    facts.system = system;
    facts.port = port;
    facts.device = choice.device;
    facts.deviceFromVariable = choice.fromVariable;
    facts.reason = std::move(reason);
    return facts;
}

const char* PortErrorSentence(PortStep step) {
    switch (step) {
        case PortStep::Open: return ForTranslation("Error: Can not open %s");
        case PortStep::Configure: return ForTranslation("Error: Can not configure %s");
        case PortStep::Write: return ForTranslation("Error: Can not write to %s");
    }
    return ForTranslation("Error: Can not use %s");
}

std::string PortErrorMessage(PortStep step, const std::string& port) {
    return FillIn(PortErrorSentence(step), {port});
}

}  // namespace tavrel
