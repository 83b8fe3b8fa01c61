#pragma once
// The Linux program as the end-to-end cases start it: its ports wired
// through TAVREL_COM1..3, a home of its own.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/x_session.h"
#include "support/sysfs_tree.h"

namespace tavrel::testing {

struct LinuxProgram {
    // A folder of the program's own, gone with the test program: its home,
    // which a case may look into afterwards, and its standard error.
    struct OwnFolder {
        OwnFolder() {
            path = (std::filesystem::temp_directory_path() / "tavrel-e2e-XXXXXX").string();
            if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make a folder for the program");
            std::filesystem::create_directory(path + "/home");
        }
        ~OwnFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const std::string& Folder() {
        static const OwnFolder folder;
        return folder.path;
    }
    static std::string Home() { return Folder() + "/home"; }
    static std::string StandardErrorFile() { return Folder() + "/standard-error"; }
    static std::string StandardError() {
        std::ifstream file(StandardErrorFile());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // No window manager runs: the X window is exactly the client area.
    static constexpr int kClientX = 0, kClientY = 0;
    static constexpr int kClientWidth = 242, kClientHeight = 209;
    // An error box with one line of text is 91 px high; with the
    // explanation under it, several lines more.
    static constexpr int kExplainedErrorBoxHeight = 130;
    static constexpr int kWindowWidth = 242, kWindowHeight = 209;

    // `startedBy`: what starts the program, such as a shell that sets a
    // signal to be ignored first.
    static std::unique_ptr<ChildProcess> Start(const std::string ports[3], std::vector<std::string> startedBy = {}) {
        startedBy.push_back(TAVREL_PROGRAM);
        return std::make_unique<ChildProcess>(
            startedBy,
            std::map<std::string, std::string>{{"HOME", Home()},
                                               {"TAVREL_COM1", ports[0]},
                                               {"TAVREL_COM2", ports[1]},
                                               {"TAVREL_COM3", ports[2]}},
            StandardErrorFile());
    }

    // The program in a mount namespace of its own whose /sys and /dev are a
    // fixture tree with one USB adapter, /dev/ttyUSB0, and that node is the
    // pseudo-terminal `other` (the ptys of com1 and com2 stay reachable under
    // /dev/pts). Nothing outside the program sees the tree. Nothing when this
    // machine gives no mount namespace.
    static std::unique_ptr<ChildProcess> StartWithAnotherPort(const std::string ports[3], const std::string& other) {
        if (system("unshare -m true 2>/dev/null") != 0) return nullptr;
        // Kept for the test program's life: the namespace sees the same files.
        static SysfsTree tree;
        static const bool built = [] {
            tree.AddUsb("ttyUSB0", 1, "FTDI", "FT232R USB UART");
            std::filesystem::create_directories(std::filesystem::path(tree.Places().dev) / "pts");
            return true;
        }();
        (void)built;
        const PortPlaces places = tree.Places();
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"unshare", "-m", "sh", "-c",
                                     "mount --bind \"$3\" \"$1/ttyUSB0\" && mount --bind /dev/pts \"$1/pts\" && "
                                     "mount --bind \"$0\" /sys && mount --rbind \"$1\" /dev && exec \"$2\"",
                                     places.sysfs, places.dev, TAVREL_PROGRAM, other},
            std::map<std::string, std::string>{
                {"TAVREL_COM1", ports[0]}, {"TAVREL_COM2", ports[1]}, {"TAVREL_COM3", ports[2]}});
    }
    // The only port present in that tree.
    static constexpr int kOtherPortMenuLine = 1;
    static constexpr bool kFirstOfferedIsTheOtherPort = true;
    // The window manager's close reaches the window with its menu open.
    static constexpr bool kClosesOverAnOpenMenu = true;
    static constexpr bool kACloseOverABoxAnswersIt = false;
    static constexpr bool kMenusTakeTheKeyboard = true;
};

}  // namespace tavrel::testing
