// The Windows program under Wine. Its COM1..COM3 are mapped in the prefix's
// registry to fixed paths (see tests/wine/prepare-prefix.sh); the test points
// those paths at its pseudo-terminals.
//
// Wine does not enforce share mode 0, and a pseudo-terminal has no modem
// lines: exclusive use and DTR/RTS are not, and cannot be, tested here.
#include <cstdlib>

#include "e2e/erase_scenarios.h"

namespace tavrel::testing {
namespace {

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

struct WindowsProgram {
    // With unmanaged windows the X window is the whole 250 x 236 frame.
    static constexpr int kClientX = 4, kClientY = 23;
    // An error box with one line of text is 91 px high; with the
    // explanation under it, several lines more.
    static constexpr int kExplainedErrorBoxHeight = 130;
    static constexpr int kWindowWidth = 250, kWindowHeight = 236;

    static std::unique_ptr<ChildProcess> Start(const std::string ports[3]) {
        const std::string portDir = FromEnvironment("TAVREL_WINE_PORTS");
        for (int n = 0; n < 3; ++n) {
            const std::string link = portDir + "/com" + std::to_string(n + 1);
            unlink(link.c_str());
            if (symlink(ports[n].c_str(), link.c_str()) != 0) throw std::runtime_error("cannot link " + link);
        }
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"wine", FromEnvironment("TAVREL_WINDOWS_PROGRAM")},
            std::map<std::string, std::string>{{"WINEDEBUG", "-all"}});
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Wine, EraseEndToEnd, WindowsProgram);

}  // namespace
}  // namespace tavrel::testing
