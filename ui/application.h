#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace tavrel {

class TForm1;

// Message box flags, with the values Windows gives them.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x00000000u,
    MB_ICONSTOP = 0x00000010u,
};

// The title an application gets when it never sets one: the executable's file
// name without its directory, cut at its first full stop, every letter after
// the first in lower case ("C:\\Apps\\TAVREL.EXE" gives "Tavrel").
std::string ApplicationTitleFromPath(const std::string& executablePath);

// An error message as the error box shows it: with a full stop appended when
// its last character sorts after "." ("...com1" becomes "...com1.").
std::string WithFullStop(const std::string& message);

// The application object: starts the window system, builds the main window
// from its description, runs the message loop and shows modal message boxes.
// Errors that leave an event handler end up here and are shown, never lost;
// the program goes on. Each platform has its own source file for the parts
// that touch the window system.
class TApplication {
public:
    TApplication();
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    // Creates the form and its window; the first form created is the main one.
    void CreateForm(std::unique_ptr<TForm1>& form);
    // Shows the main window and dispatches input until it is closed.
    void Run();

    // Modal, owned by the main window, one OK button; returns once dismissed.
    virtual void MessageBox(const std::string& text, const std::string& caption, unsigned flags);

    // Runs an event handler; an error it raises is shown in the error box.
    void HandleEvent(const std::function<void()>& handler);
    void ShowException(const std::exception& error);

    std::string Title;

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

}  // namespace tavrel
