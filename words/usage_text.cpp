#include "words/usage_text.h"

#include "language/translate.h"
#include "words/platform_help.h"
#include "words/shown_name.h"

namespace tavrel {
namespace {

// Told to whoever starts the window without a display: each way of using the
// program that needs no window is named here.
std::string WithoutADisplay() {
    return Translate("The window needs an X display; 'tavrel --erase PORT' erases from this terminal,\n"
                     "and 'tavrel --help' tells more.\n");
}

}  // namespace

std::string UsageLine() { return Translate("Usage: tavrel [--help | --version | --list-ports | --erase PORT]\n"); }

// Kept in step with the man page, docs/tavrel.1.in; the parts that differ
// between the builds come from words/posix and words/win32.
std::string HelpText(const AboutTheProgram& about) {
    const PlatformHelp platform = HelpForThisPlatform();
    return UsageLine() +
           Translate("\n"
                     "Erases User Bank 0 (\"Port 0\") of an HP49 calculator that is in Terminal mode\n"
                     "(option 4 of its no-system screen) over its serial cable. Use it only when a\n"
                     "new ROM has left the calculator unreachable in any other way.\n"
                     "\n"
                     "Without arguments, opens a window with three buttons, com1, com2 and com3:\n"
                     "click the one for the port the cable is on. For any other port, right-click\n"
                     "a button (or press the menu key or Shift+F10 on it) and choose the port in\n"
                     "the menu of the serial ports present.\n"
                     "\n") +
           Translate(platform.terminalFace) +
           FillIn(Translate("Options:\n"
                            "  --erase PORT   erase on PORT from the terminal: com1, com2 or com3 as the\n"
                            "                 buttons take them, or a device (%s)\n"
                            "  --list-ports   list the serial ports present and what com1, com2 and com3\n"
                            "                 stand for, and exit; no port is opened\n"
                            "  -h, --help     print this text and exit\n"
                            "  --version      print the version and exit\n"
                            "\n"),
                  {platform.deviceExample}) +
           Translate(platform.ports) + Translate(platform.exitStatus) + "\n" +
           // TRANSLATORS: %s is the address of the project's issues, where a fault is reported.
           FillIn(Translate("Report bugs to: <%s>\n"), {about.homePage + "/issues"}) +
           // TRANSLATORS: %s is the address of the project's home page.
           FillIn(Translate("Tavrel home page: <%s>\n"), {about.homePage});
}

// The copyright line is the licence's own, as LICENSE states it, and stays
// in English; what it means for the owner is said in the owner's language.
std::string VersionText(const AboutTheProgram& about) {
    return "tavrel " + about.version + "\n" + about.copyright + "\n" +
           // TRANSLATORS: %1$s is the licence's name ("MIT"), %2$s the address of its text.
           FillIn(Translate("License: %1$s <%2$s>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n"),
                  {about.licence, about.licenceUrl});
}

std::string UsageComplaint(UsageFault fault, const std::string& argument) {
    const std::string shown = ShownName(argument);
    switch (fault) {
        case UsageFault::EraseWithoutPort: return Translate("--erase needs a port: com1, com2, com3 or a device");
        case UsageFault::TooManyArguments: return FillIn(Translate("too many arguments, starting at '%s'"), {shown});
        case UsageFault::NoSuchPort: return FillIn(Translate("no port '%s': give com1, com2, com3 or a device"), {shown});
        case UsageFault::UnknownOption: return FillIn(Translate("unknown option '%s'"), {shown});
        case UsageFault::UnknownArgument: return FillIn(Translate("unknown argument '%s'"), {shown});
        // TRANSLATORS: %s is an option as the program names it, "--help", given a value as in "--help=x".
        case UsageFault::UnwantedValue: return FillIn(Translate("option '%s' takes no value"), {shown});
    }
    return {};
}

std::string NoDisplayText(const char* displayVariable) {
    // Null has to be sorted out first, because a std::string can't be made from a null pointer. A
    // variable that is set but empty takes the other sentence and reads "DISPLAY is ''", which
    // tells the two cases apart.
    const std::string complaint =
        displayVariable == nullptr ? Translate("cannot open the display (DISPLAY is not set)")
                                   : FillIn(Translate("cannot open the display (DISPLAY is '%s')"), {ShownName(displayVariable)});
    // The complaint carries no line feed of its own, whereas the advice after it already ends with
    // one.
    return complaint + "\n" + WithoutADisplay();
}

}  // namespace tavrel
