// The Linux program: its ports are wired through TAVREL_COM1..3.
#include "e2e/erase_scenarios.h"

namespace tavrel::testing {
namespace {

struct LinuxProgram {
    // No window manager runs: the X window is exactly the client area.
    static constexpr int kClientX = 0, kClientY = 0;
    // An error box with one line of text is 91 px high; with the
    // explanation under it, several lines more.
    static constexpr int kExplainedErrorBoxHeight = 130;
    static constexpr int kWindowWidth = 242, kWindowHeight = 209;

    static std::unique_ptr<ChildProcess> Start(const std::string ports[3]) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{TAVREL_PROGRAM},
            std::map<std::string, std::string>{
                {"TAVREL_COM1", ports[0]}, {"TAVREL_COM2", ports[1]}, {"TAVREL_COM3", ports[2]}});
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Linux, EraseEndToEnd, LinuxProgram);

}  // namespace
}  // namespace tavrel::testing
