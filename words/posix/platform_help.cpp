#include "words/platform_help.h"

#include "language/translate.h"

namespace tavrel {

// Kept in step with the man page, docs/tavrel.1.in.
PlatformHelp HelpForThisPlatform() {
    return {ForTranslation("With --erase, erases from this terminal instead, with no window and no\n"
                           "display: it says what runs where, shows the progress and ends with the\n"
                           "notice. Ctrl-C, Ctrl-\\ or any signal that ends a program, before the last\n"
                           "packet, stops the run: nothing more is sent and the port is released.\n"
                           "After it, the countdown runs on.\n"
                           "\n"),
            "/dev/ttyUSB0",
            ForTranslation("Ports:\n"
                           "  comN opens the device named in the environment variable TAVREL_COMN\n"
                           "  (TAVREL_COM1, TAVREL_COM2, TAVREL_COM3) when it is set and not empty;\n"
                           "  otherwise the N-th serial port present: on-board UARTs that have hardware\n"
                           "  behind them, by number; then USB adapters, ttyUSB* then ttyACM*; then\n"
                           "  other UARTs.\n"
                           "\n"),
            ForTranslation("Exit status:\n"
                           "  0        normal end; with --erase, the whole sequence was sent, even if\n"
                           "           its progress could not be written (that is said on the\n"
                           "           standard error)\n"
                           "  1        the display cannot be opened or is lost, an answer such as this\n"
                           "           one cannot be written, or any other failure\n"
                           "  2        bad usage\n"
                           "  3        --erase: the port could not be opened or configured\n"
                           "  4        --erase: the line failed during the run\n"
                           "  128+N    ended by signal N (130 for Ctrl-C, 131 for Ctrl-\\, 143 for\n"
                           "           SIGTERM); with --erase, the run was stopped before the last\n"
                           "           packet\n")};
}

}  // namespace tavrel
