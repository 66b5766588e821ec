#pragma once
// The steps that every sending element takes to send one payload ("F" and a
// number text, or "S" and a text): a disconnected terminal sends nothing and
// shows the yellow animation; an unbound output sends nothing and shows the
// red one; otherwise "#" + output channel + payload + ";" goes into the send
// queue and the animation is green when a connected port admits the channel,
// else yellow. Senders differ only in who decides (an element or its hidden
// output sub-element), whether they animate and where the animation shows.
#include "formula/uFormulaElement.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class TBRAnimElement;
class TTerminal;

// Animation kinds: what became of a send.
enum TSendKind : int {
    skNone = 0,
    skSent = 1,        // queued, and a connected port admits the channel
    skNotAccepted = 2, // not connected, or no port admits the channel
    skUnbound = 3,     // the output is not exactly one channel reference
};

struct TSendOutcome {
    TSendKind Kind = skNone;
    bool Queued = false;   // the frame went into the send queue
    bool Animated = false; // an animation was started
    std::string Frame;     // the frame queued, empty when none
};

// Who decides and who shows.
struct TSendSpec {
    // Its compiled flag and output channel decide (the element itself, or
    // the hidden output sub-element of a gauge or bar graph).
    const TFormulaElement* Bound = nullptr;
    bool Animate = true;
    // The control the animation runs on; none shows nothing.
    QWidget* AnimHost = nullptr;
    // Starts the animation; empty: TAnim::CreateAnim(host, host width, 6,
    // kind) in the GUI thread. A sender on a port thread posts instead.
    std::function<void(QWidget* host, int kind)> StartAnim;
};

namespace uSendSteps {

// "#" + channel in decimal + payload + ";"; no length limit, no escaping.
std::string Frame(int channel, std::string_view payload);
// "F" + the number in the general format with the user's separator.
std::string NumberPayload(double value);
// "S" + the text as it stands (UTF-8).
std::string TextPayload(const QString& text);

// The payload modes of the button-like senders.
enum TPayloadMode : int {
    pmStandard = 0,   // "F1" on a click
    pmOnOff = 1,      // "F1" on press, "F0" on release
    pmFreeText = 2,   // "S" and the free text on a click
    pmFreeNumber = 3, // "F" and the free number on a click
};
// What such a sender sends in a mode; an empty payload sends nothing.
struct TModePayloads {
    std::string Click;
    std::string Press;
    std::string Release;
};
TModePayloads PayloadsOf(int mode, const QString& freeText, double freeNumber);

// The steps with the given spec, on the program's terminal.
TSendOutcome Send(const TSendSpec& spec, std::string_view payload);
// The same on a given terminal (none counts as not connected).
TSendOutcome Send(TTerminal* terminal, const TSendSpec& spec, std::string_view payload);
// A send that the sender itself refused (a text that is no number): no
// frame, only the animation of that kind.
TSendOutcome Refuse(const TSendSpec& spec, TSendKind kind);
// The defaults that a plain sender uses: it decides itself, animates when
// its showAnim is set and shows the animation on itself.
TSendSpec SpecOf(TBRAnimElement& element);
TSendOutcome Send(TBRAnimElement& element, std::string_view payload);

} // namespace uSendSteps
