/*
 * Supplies the passages of the --help answer that hold for a Windows build: the console run, an
 * example port, how port names map to COM ports, and the exit statuses. It defines the same
 * function as the POSIX build's source, so a program links one of the two. The prose is only
 * marked for translation here, and HelpText translates it when it puts the answer together.
 */
#include "words/platform_help.h"

#include "language/translate.h"

namespace tavrel {

// A Windows owner has COM ports, Device Manager and a console's Ctrl-C and
// Ctrl-Break; cmd does not wait for a windowed program unless told to.
PlatformHelp HelpForThisPlatform() {
    // The values fill PlatformHelp by position, in the same order as in the POSIX build. Line
    // breaks are part of the text, as HelpText doesn't wrap it, and the blank line ending a
    // passage separates it from the next. The statuses 130 and 149 are 128 plus 2 and 128 plus 21,
    // the numbers of SIGINT and SIGBREAK in the Windows C runtime, so Ctrl-C gives the same status
    // in both builds.
    return {ForTranslation("With --erase, erases from this console instead, with no window: it says\n"
                           "what runs where, shows the progress and ends with the notice. Ctrl-C (or\n"
                           "Ctrl-Break) before the last packet stops the run: nothing more is sent and\n"
                           "the port is released. After it, the countdown runs on. In cmd, start it\n"
                           "with \"start /wait tavrel --erase com1\" to wait for it and get its exit\n"
                           "status.\n"
                           "\n"),
            "COM7",
            ForTranslation("Ports:\n"
                           "  comN is the system's COMN (COM1, COM2, COM3); the environment variable\n"
                           "  TAVREL_COMN (TAVREL_COM1=COM7, say) points it at another port. For a port\n"
                           "  beyond COM3, right-click a button in the window and choose the port in the\n"
                           "  menu of the COM ports present, or give the adapter a number from 1 to 3 in\n"
                           "  Device Manager: Ports (COM & LPT) > the adapter > Properties > Port\n"
                           "  Settings > Advanced > COM Port Number.\n"
                           "\n"),
            ForTranslation("Exit status:\n"
                           "  0        normal end; with --erase, the whole sequence was sent\n"
                           "  1        an answer such as this one cannot be written (there is no\n"
                           "           console to write to), or any other failure\n"
                           "  2        bad usage\n"
                           "  3        --erase: the port could not be opened or configured\n"
                           "  4        --erase: the line failed during the run\n"
                           "  130      --erase: stopped by Ctrl-C before the last packet\n"
                           "  149      --erase: stopped by Ctrl-Break before the last packet\n")};
}

}  // namespace tavrel
