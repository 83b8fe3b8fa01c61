// How long the main window takes to be painted again after another window
// that covered it goes away, while an erase is running. Starts the program in
// the X server of DISPLAY with com2 on a pseudo-terminal, clicks com2, and
// covers and uncovers the strip of the window above the progress box again
// and again until the run is over. Prints figures; fails nothing.
//
//   repaint_bench PROGRAM [runs]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "e2e/x_session.h"
#include "support/pseudo_terminal.h"

using namespace tavrel::testing;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<double> MeasureOneRun(const char* program) {
    PseudoTerminal com2;
    ChildProcess child({program}, {{"TAVREL_COM1", "/nonexistent"},
                                   {"TAVREL_COM2", com2.Path()},
                                   {"TAVREL_COM3", "/nonexistent"}});
    std::vector<double> repaints;
    const auto window = WaitForWindow("Tavrel", std::chrono::seconds(10));
    if (!window) return repaints;
    ClickAt(*window, 8 + 225 / 2, 144 + 25 / 2);
    const auto box = WaitForWindow("Erasing Port 0", std::chrono::seconds(10));
    if (!box) return repaints;
    com2.WaitForBytes(1, std::chrono::seconds(5));
    const auto main = Geometry(*window), boxAt = Geometry(*box);
    const int x = main.at("X"), y = main.at("Y"), w = main.at("WIDTH");
    const int h = std::min(30, boxAt.at("Y") - y);
    const auto painted = ScreenPixels(x, y, w, h);
    // Until the last packet is out, with time to spare before the notice.
    while (com2.Arrivals().size() < 53) {
        { const CoveringWindow cover(x, y, w, h); }
        const auto uncovered = Clock::now();
        while (ScreenPixels(x, y, w, h) != painted && Clock::now() - uncovered < std::chrono::seconds(2)) {
        }
        repaints.push_back(Ms(Clock::now() - uncovered));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return repaints;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "usage: %s PROGRAM [runs]   (in an X server)\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    std::vector<double> all;
    std::printf("run  uncovers  median-repaint-ms  max-repaint-ms\n");
    for (int r = 1; r <= runs; ++r) {
        std::vector<double> repaints = MeasureOneRun(argv[1]);
        if (repaints.empty()) {
            std::fprintf(stderr, "run %d: no window or no progress box\n", r);
            return 1;
        }
        std::sort(repaints.begin(), repaints.end());
        std::printf("%3d  %8zu  %17.1f  %14.1f\n", r, repaints.size(), repaints[repaints.size() / 2], repaints.back());
        all.insert(all.end(), repaints.begin(), repaints.end());
    }
    std::sort(all.begin(), all.end());
    std::printf("all  %8zu  %17.1f  %14.1f\n", all.size(), all[all.size() / 2], all.back());
    return 0;
}
