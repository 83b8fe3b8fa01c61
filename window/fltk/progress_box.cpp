#include "window/fltk/progress_box.h"
#include "window/fltk/focus_button.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>

#include <algorithm>

#include "window/box_layout.h"
#include "window/fltk/box_window.h"
#include "window/fltk/label_text.h"
#include "words/button_words.h"

namespace tavrel {
namespace {

class FltkProgressBox final : public ProgressBox {
public:
    FltkProgressBox(const std::string& caption, const FltkLook& look, Fl_Window* owner, Fl_Window*& openBox,
                    TApplication& application)
        : openBox_(openBox),
          application_(application),
          window_(look.S(ProgressBoxLayout::ClientWidth), look.S(ProgressBoxLayout::ClientHeight)) {
        window_.copy_label(caption.c_str());
        for (const ProgressPartPlace& part : ProgressBoxLayout::Parts) {
            const Rect& at = part.place;
            const int x = look.S(at.left), y = look.S(at.top), w = look.S(at.width), h = look.S(at.height);
            Fl_Widget* widget = nullptr;
            switch (part.part) {
                case ProgressPart::Heading:
                    widget = heading_ = new Fl_Box(x, y, w, h);
                    heading_->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_NOWRAP);
                    break;
                case ProgressPart::Bar:
                    widget = bar_ = new Fl_Progress(x, y, w, h);
                    bar_->minimum(0);
                    bar_->maximum(1);
                    bar_->selection_color(fl_rgb_color(0x30, 0x90, 0x40));
                    break;
                case ProgressPart::StatusLine:
                    widget = status_ = new Fl_Box(x, y, w, h);
                    status_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_NOWRAP);
                    break;
                case ProgressPart::Cancel:
                    widget = cancel_ = new Button(look, application, x, y, w, h);
                    cancel_->copy_label(CancelButton().c_str());
                    cancel_->callback(&OnCancel, this);
                    break;
            }
            look.UseBoxFont(*widget);
        }
        window_.end();
        // The box itself closes only when the run is over.
        window_.callback(&OnEscapeOrClose, this);
        ShowAsBoxOf(window_, owner);
        cancel_->take_focus();
        openBox_ = &window_;
    }
    ~FltkProgressBox() override {
        openBox_ = nullptr;
        window_.hide();
    }
    FltkProgressBox(const FltkProgressBox&) = delete;
    FltkProgressBox& operator=(const FltkProgressBox&) = delete;

    void Show(const ProgressView& view) override {
        SetLabel(heading_, headingShown_, view.heading);
        SetLabel(status_, statusShown_, view.status);
        bar_->value(static_cast<float>(std::clamp(view.fraction, 0.0, 1.0)));
        if (view.cancellable && !cancel_->visible()) cancel_->show();
        if (!view.cancellable && cancel_->visible()) cancel_->hide();
    }

    bool CancelPressed() const override { return pressed_; }

private:
    static void OnCancel(Fl_Widget*, void* self) { static_cast<FltkProgressBox*>(self)->pressed_ = true; }

    // Escape is Cancel while there is something to cancel. A close (the
    // title bar's button, Alt+F4) reaches the box because the focus is on it
    // during a run, but the owner meant the program: the rule book makes it
    // a close of the window, which asks before it stops.
    static void OnEscapeOrClose(Fl_Widget* widget, void* self) {
        const WindowOutcome outcome = static_cast<FltkProgressBox*>(self)->application_.Answer(EscapeOrBoxClose());
        if (outcome == WindowOutcome::Dismiss) OnCancel(widget, self);
    }

    // Each line as wide as the widget holds, a long device's name shortened
    // in its middle, so that its end (an adapter's serial) shows.
    static void SetLabel(Fl_Widget* widget, std::string& shownNow, const std::string& text) {
        if (widget->label() != nullptr && text == shownNow) return;
        shownNow = text;
        fl_font(widget->labelfont(), widget->labelsize());
        const std::string fitted = ShortenedInTheMiddle(text, widget->w() - 2 * kLabelInset, [](const std::string& line) {
            return static_cast<int>(fl_width(line.c_str()));
        });
        widget->copy_label(FltkPlainText(fitted).c_str());
    }

    Fl_Window*& openBox_;
    TApplication& application_;
    Fl_Double_Window window_;
    std::string headingShown_, statusShown_;  // as the run gave them, before fitting
    Fl_Box* heading_ = nullptr;
    Fl_Progress* bar_ = nullptr;
    Fl_Box* status_ = nullptr;
    Fl_Button* cancel_ = nullptr;
    bool pressed_ = false;
};

}  // namespace

std::unique_ptr<ProgressBox> ShowFltkProgressBox(const std::string& caption, const FltkLook& look, Fl_Window* owner,
                                                 Fl_Window*& openBox, TApplication& application) {
    return std::make_unique<FltkProgressBox>(caption, look, owner, openBox, application);
}

}  // namespace tavrel
