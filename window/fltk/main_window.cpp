#include "window/fltk/main_window.h"
#include "window/fltk/focus_button.h"

#include <FL/Fl_Multiline_Input.H>

#include <string>
#include <vector>

#include "window/application.h"
#include "window/main_form.h"
#include "window/fltk/port_menu.h"
#include "window/fltk/label_text.h"

namespace tavrel {
namespace {

// A button of the main window whose tooltip tells where its port goes, and
// which opens the port menu. The texts are looked up whenever the pointer
// comes onto any of the buttons, never before (start-up pays nothing for
// them), so an adapter plugged in meanwhile shows; all of them at once,
// since a tooltip already up moves to the next button before that button
// hears of the pointer.
class PortButton : public Button {
public:
    PortButton(const FltkLook& look, TApplication& application, const Control& control)
        : Button(look, application, look.S(control.left), look.S(control.top), look.S(control.width),
                 look.S(control.height)),
          control_(control),
          look_(look) {}

protected:
    int handle(int event) override {
        if (event == FL_ENTER && parent() != nullptr) {
            for (int i = 0; i < parent()->children(); ++i) {
                if (auto* button = dynamic_cast<PortButton*>(parent()->child(i))) button->Refresh();
            }
        }
        if (auto* main = static_cast<FltkMainWindow*>(window());
            main != nullptr && AnswerPortMenuEvent(*this, event, control_, main->Application(), look_)) {
            return 1;
        }
        return Button::handle(event);
    }

private:
    void Refresh() {
        if (control_.tooltip) copy_tooltip(FltkPlainText(control_.tooltip()).c_str());
    }

    const Control& control_;
    FltkLook look_;
};

void OnClick(Fl_Widget* button, void* control) {
    auto* window = static_cast<FltkMainWindow*>(button->window());
    window->Application().HandleEvent(static_cast<const Control*>(control)->onClick);
}

Fl_Widget* ButtonFor(Control& control, TApplication& application, const FltkLook& look) {
    auto* button = new PortButton(look, application, control);
    button->copy_label(FltkButtonText(control.text).c_str());
    button->callback(&OnClick, &control);
    return button;
}

Fl_Widget* MemoFor(const Control& control, const FltkLook& look) {
    auto* memo = new Fl_Multiline_Input(look.S(control.left), look.S(control.top), look.S(control.width),
                                        look.S(control.height));
    memo->wrap(1);
    memo->textfont(kFont);
    memo->textsize(look.S(kMemoFontSize));
    memo->value(control.text.c_str());
    memo->position(0);
    return memo;
}

// Escape reaches the window's callback as a close would: it must not end
// the program, and is answered as the rule book says (with nothing).
void OnClose(Fl_Widget* window, void*) {
    TApplication& application = static_cast<FltkMainWindow*>(window)->Application();
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        application.Answer(WindowEvent::Escape);
        return;
    }
    application.RequestClose();
}

int DispatchEvent(int event, Fl_Window* window) {
    if (event == FL_CLOSE) {
        if (auto* main = dynamic_cast<FltkMainWindow*>(window)) {
            main->Application().RequestClose();
            return 1;
        }
    }
    return Fl::handle_(event, window);
}

}  // namespace

FltkMainWindow::FltkMainWindow(TForm1& form, TApplication& application, const FltkLook& look)
    : Fl_Double_Window(look.S(TForm1::ClientWidth), look.S(TForm1::ClientHeight)), application_(application) {
    copy_label(form.Caption.c_str());
    for (Control& control : form.Controls) {
        Fl_Widget* widget =
            control.kind == ControlKind::Button ? ButtonFor(control, application, look) : MemoFor(control, look);
        look.UseBoxFont(*widget);
    }
    end();
    callback(&OnClose);
}

void FltkMainWindow::TakeTheFocusOffTheButtons() {
    focusOffTheButtons_ = true;
    if (shown()) Fl::focus(this);
}

int FltkMainWindow::handle(int event) {
    // FLTK would hand the focus back to the button that had it before the
    // box, or to the first one, when the window gets it back.
    if (focusOffTheButtons_ && event == FL_FOCUS) return 1;
    // With the focus on the window itself no button hears Tab or an arrow.
    if (focusOffTheButtons_ && event == FL_KEYBOARD && Fl::focus() == this &&
        MoveTheFocusOntoAButton(Fl::event_key())) {
        return 1;
    }
    if (event == FL_PUSH) focusOffTheButtons_ = false;
    return Fl_Double_Window::handle(event);
}

// Tab and the arrows, as the rule book says for Tab in the state the
// application is in: where it moves no focus, they are held here, or FLTK
// would move it.
bool FltkMainWindow::MoveTheFocusOntoAButton(int key) {
    const bool backwards = key == FL_Up || key == FL_Left || (key == FL_Tab && Fl::event_shift());
    if (key != FL_Tab && key != FL_Up && key != FL_Down && key != FL_Left && key != FL_Right) return false;
    if (application_.Answer(WindowEvent::Tab) != WindowOutcome::MoveFocus) return true;
    std::vector<Fl_Widget*> buttons;
    for (int i = 0; i < children(); ++i) {
        if (dynamic_cast<PortButton*>(child(i)) != nullptr) buttons.push_back(child(i));
    }
    if (buttons.empty()) return false;
    focusOffTheButtons_ = false;
    (backwards ? buttons.back() : buttons.front())->take_focus();
    return true;
}

void RouteEveryCloseToTheRuleBook() { Fl::event_dispatch(&DispatchEvent); }

}  // namespace tavrel
