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

std::string PortErrorMessage(PortStep step, const std::string& port) {
    switch (step) {
        case PortStep::Open: return "Error: Can not open " + port;
        case PortStep::Configure: return "Error: Can not configure " + port;
        case PortStep::Write: return "Error: Can not write to " + port;
    }
    return "Error: Can not use " + port;
}

}  // namespace tavrel
