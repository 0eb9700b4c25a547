/*
 * Implements the screenless Platform: each label, timer and check-mark change is kept in plain
 * arrays and fields that tests read back, and each request is also written as one line to the log
 * stream while logging is on. Confirm answers from a stored flag, OfferHighScore hands the score
 * on to an optional handler, and Random serves queued draws before falling back to a seeded 64-bit
 * generator. ClickOption moves the marks in pairs, and IsChecked reads them.
 */
#include "headless_window.h"

#include <string>

namespace vorlek {

const char* LabelName(Label label) {
    switch (label) {
        case Label::Label2: return "Label2";
        case Label::Label4: return "Label4";
        case Label::lblLevel: return "lblLevel";
        case Label::Label6: return "Label6";
        case Label::Label8: return "Label8";
    }
    // A value outside the five named labels gives "?" rather than nothing.
    return "?";
}

void HeadlessWindow::Log(std::string_view line) {
    if (logging_) log_ << line << '\n';
}

void HeadlessWindow::SetLabelText(Label label, std::string_view text) {
    // The label's enum value is the slot in the five-entry arrays.
    texts_[Index(label)] = text;
    Log("label " + std::string(LabelName(label)) + " \"" + std::string(text) + "\"");
}

void HeadlessWindow::SetLabelVisible(Label label, bool visible) {
    visible_[Index(label)] = visible;
    Log((visible ? "show " : "hide ") + std::string(LabelName(label)));
}

void HeadlessWindow::SetTimerInterval(int milliseconds) {
    timerInterval_ = milliseconds;
    Log("interval " + std::to_string(milliseconds));
}

void HeadlessWindow::SetTimerEnabled(bool enabled) {
    timerEnabled_ = enabled;
    Log(enabled ? "timer on" : "timer off");
}

// Each option reads only the mark of its "on" item; the partner's mark is never consulted.
bool HeadlessWindow::IsChecked(Option option) const {
    switch (option) {
        case Option::mnuSoun: return Checked(MenuItem::mnuSoun);
        case Option::mnuWL: return Checked(MenuItem::mnuWL);
        case Option::mnuFdif: return Checked(MenuItem::mnuFdif);
    }
    return false;
}

bool HeadlessWindow::Confirm(std::string_view text, std::string_view title) {
    // The answer goes into the log line so that a script's output shows which way the box went.
    Log("box \"" + std::string(text) + "\" \"" + std::string(title) + "\" " + (answerYes_ ? "yes" : "no"));
    return answerYes_;
}

void HeadlessWindow::PlayCue(Cue cue) {
    switch (cue) {
        case Cue::Step: Log("cue step"); break;
        case Cue::Landing: Log("cue landing"); break;
        case Cue::Row: Log("cue row"); break;
    }
}

void HeadlessWindow::OfferHighScore(std::int16_t score) {
    Log("offer " + std::to_string(score));
    // Without a handler set through OnOffer the offer is only logged.
    if (onOffer_) onOffer_(score);
}

double HeadlessWindow::Random() {
    if (!draws_.empty()) {
        const double u = draws_.front();
        draws_.pop_front();
        return u;
    }
    // The top 53 bits scaled by 2^-53 give a double in [0, 1): the largest draw gives 1 - 2^-53,
    // never 1.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void HeadlessWindow::ClickOption(MenuItem item) {
    // Each pair acts as two radio choices: a click marks its own item, also
    // when it is marked already, and unmarks its partner.
    auto set = [this](MenuItem which, bool on) { marks_[static_cast<std::size_t>(which)] = on; };
    switch (item) {
        case MenuItem::mnuSoun: set(MenuItem::mnuNSoun, false); set(MenuItem::mnuSoun, true); break;
        case MenuItem::mnuNSoun: set(MenuItem::mnuNSoun, true); set(MenuItem::mnuSoun, false); break;
        case MenuItem::mnuWL: set(MenuItem::mnuWL, true); set(MenuItem::mnuNoL, false); break;
        case MenuItem::mnuNoL: set(MenuItem::mnuWL, false); set(MenuItem::mnuNoL, true); break;
        case MenuItem::mnuFdif: set(MenuItem::mnuFdif, true); set(MenuItem::mnuFon, false); break;
        case MenuItem::mnuFon: set(MenuItem::mnuFon, true); set(MenuItem::mnuFdif, false); break;
        default: break;
    }
}

}  // namespace vorlek
