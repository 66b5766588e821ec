/*
 * Sends one payload and reports what became of it. The Send overloads all end in the one that
 * takes a terminal, where Decide settles the kind and queues the frame and Animate then shows the
 * result. Refuse skips Decide, so it touches no terminal.
 */
#include "framework/core/uSendSteps.h"

#include "foundation/uConvert.h"
#include "foundation/uTerminal.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uSendAnim.h"

namespace {

constexpr int AnimHeight = 6;

TSendKind Decide(TTerminal* terminal, const TSendSpec& spec, std::string_view payload, TSendOutcome& outcome)
{
    // Checked before the binding, so an unbound output on a disconnected terminal reports
    // skNotAccepted, not skUnbound.
    if (!terminal || !terminal->Connected.load())
        return skNotAccepted;
    if (!spec.Bound || !spec.Bound->Compiled)
        return skUnbound;
    outcome.Frame = uSendSteps::Frame(spec.Bound->OutChannel, payload);
    bool accepted = false;
    terminal->Send(spec.Bound->OutChannel, outcome.Frame, accepted);
    // Set whatever the terminal answered: a frame that no port admits counts as queued, yet its
    // kind is skNotAccepted.
    outcome.Queued = true;
    return accepted ? skSent : skNotAccepted;
}

} // namespace

namespace uSendSteps {

std::string Frame(int channel, std::string_view payload)
{
    // Channel 12 with payload F1 gives #12F1;
    std::string frame = "#" + std::to_string(channel);
    frame += payload;
    frame += ';';
    return frame;
}

std::string NumberPayload(double value)
{
    return "F" + uConvert::RealToText(value);
}

std::string TextPayload(const QString& text)
{
    return "S" + text.toStdString();
}

TModePayloads PayloadsOf(int mode, const QString& freeText, double freeNumber)
{
    switch (mode) {
    case pmStandard:
        return {"F1", {}, {}};
    case pmOnOff:
        return {{}, "F1", "F0"};
    case pmFreeText:
        return {TextPayload(freeText), {}, {}};
    case pmFreeNumber:
        return {NumberPayload(freeNumber), {}, {}};
    // An unknown mode leaves all three payloads empty.
    default:
        return {};
    }
}

TSendOutcome Send(const TSendSpec& spec, std::string_view payload)
{
    return Send(uTerminal::Terminal(), spec, payload);
}

namespace {

void Animate(const TSendSpec& spec, TSendOutcome& outcome)
{
    if (spec.Animate && spec.AnimHost) {
        if (spec.StartAnim)
            spec.StartAnim(spec.AnimHost, outcome.Kind);
        else
            TAnim::CreateAnim(spec.AnimHost, spec.AnimHost->width(), AnimHeight, outcome.Kind);
        // Stays false without a host. With StartAnim it means only that the callback was called,
        // which may merely post a request.
        outcome.Animated = true;
    }
}

} // namespace

TSendOutcome Send(TTerminal* terminal, const TSendSpec& spec, std::string_view payload)
{
    TSendOutcome outcome;
    // Decide returns the kind and fills in Frame and Queued through the reference; both keep their
    // defaults when it returns early.
    outcome.Kind = Decide(terminal, spec, payload, outcome);
    Animate(spec, outcome);
    return outcome;
}

TSendOutcome Refuse(const TSendSpec& spec, TSendKind kind)
{
    TSendOutcome outcome;
    outcome.Kind = kind;
    Animate(spec, outcome);
    return outcome;
}

TSendSpec SpecOf(TBRAnimElement& element)
{
    TSendSpec spec;
    // The spec borrows the element as both decider and host, so it must not outlive it.
    spec.Bound = &element;
    spec.Animate = element.ShowAnim;
    spec.AnimHost = &element;
    return spec;
}

TSendOutcome Send(TBRAnimElement& element, std::string_view payload)
{
    return Send(SpecOf(element), payload);
}

} // namespace uSendSteps
