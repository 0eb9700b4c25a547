/*
 * Carries out the engine's window calls without a screen: each call updates the held read-outs,
 * timer state or answer and, while logging is on, writes one text line naming the control by its
 * script word. Random numbers come from queued draws first, in order, and then from the seeded
 * generator, so a script or a recording can fix the values the game sees.
 */
#include "vorlek/headless_window.h"

#include <string>

#include "vorlek/script_names.h"
#include "vorlek/random.h"

namespace vorlek {

void HeadlessWindow::Log(std::string_view line) {
    if (Logging()) *log_ << line << '\n';
}

// The outer Logging() checks here only skip building the text; Log checks again, so
// SetTimerEnabled can call it directly.
void HeadlessWindow::SetLabelText(Label label, std::string_view text) {
    readouts_.SetText(label, text);
    if (Logging()) Log("label " + std::string(script::NameOf(label)) + " \"" + std::string(text) + "\"");
}

void HeadlessWindow::SetLabelVisible(Label label, bool visible) {
    readouts_.SetShown(label, visible);
    if (Logging()) Log((visible ? "show " : "hide ") + std::string(script::NameOf(label)));
}

void HeadlessWindow::SetTimerInterval(int milliseconds) {
    timerInterval_ = milliseconds;
    if (Logging()) Log("interval " + std::to_string(milliseconds));
}

void HeadlessWindow::SetTimerEnabled(bool enabled) {
    timerEnabled_ = enabled;
    Log(enabled ? "timer on" : "timer off");
}

// No box is shown: the answer set beforehand is returned and logged with the question and title.
bool HeadlessWindow::Confirm(std::string_view text, std::string_view title) {
    if (Logging()) Log("box \"" + std::string(text) + "\" \"" + std::string(title) + "\" " + (answerYes_ ? "yes" : "no"));
    return answerYes_;
}

void HeadlessWindow::PlayCue(Cue cue) {
    if (Logging()) Log("cue " + std::string(script::NameOf(cue)));
}

void HeadlessWindow::OfferHighScore(std::int16_t score) {
    if (Logging()) Log("offer " + std::to_string(score));
    if (onOffer_) onOffer_(score);
}

double HeadlessWindow::Random() {
    // Queued draws are used front first; once they are spent, the generator supplies the rest.
    if (!draws_.empty()) {
        const double u = draws_.front();
        draws_.pop_front();
        return u;
    }
    return UniformFromBits(generator_());
}

}  // namespace vorlek
