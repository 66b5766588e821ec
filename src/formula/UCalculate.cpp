/*
 * Turns the elements' formulas into postfix lists, wires the elements to the channels and
 * evaluates them later, one at a time. PrepareRun first publishes the look-up tables, then
 * tokenises each enabled element that has a direction, parses it if it computes a number, and
 * enters it as listener or trigger. Afterwards Calculate and CalculateText work on what that pass
 * stored in the element. Lexer, parser and interpreter have no instances: their static members are
 * pointed at one element's lists before each step, so two elements must not be processed at once.
 * The receive lock keeps to that.
 */
#include "formula/UCalculate.h"

#include "formula/UInterpreter.h"
#include "formula/UParser.h"
#include "formula/uMemFunctions.h"
#include "foundation/uDebugLog.h"
#include "foundation/uNotifys.h"
#include "foundation/uTextCaps.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace {

constexpr std::size_t MaxFunctionName = 20;

// Works on bytes and changes only "A" to "Z". The bytes of a UTF-8 character such as "Ä" stay as
// they are, so names that differ only in the case of such a letter count as different.
std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string WholeName(const TFormulaElement& element)
{
    return LowerAscii(element.Denom.toStdString());
}

bool SameName(const TFormulaElement* element, const std::string& name)
{
    return WholeName(*element) == name;
}

TLookUpTableView* AsLookUpTable(TFormulaElement* element)
{
    return dynamic_cast<TLookUpTableView*>(element);
}

// Exactly one token, and that one a channel.
bool LoneChannel(const TFormulaElement& element)
{
    // "#5" passes with one token and one channel. "#5+1" fails on its three tokens, and "5" fails
    // because it names no channel.
    return element.TokenList.size() == 1 && element.InChannels.Count() == 1;
}

// Tokenises the element's formula into its own lists; sets Compiled and
// Neutral. The postfix list is emptied with the tokens it refers to.
void Tokenise(TFormulaElement& element)
{
    element.UpnList.clear();
    TLexer::Tokens = &element.TokenList;
    TLexer::ClearTokens();
    element.InChannels.Clear();
    TLexer::Dependencies = &element.InChannels;
    TLexer::Source = element.Source.toStdString();
    TLexer::Tokenise();
    // Both flags come from the lexer. An empty formula yields Ok false and Empty true, so it ends
    // up not compiled but neutral, while a faulty one has both false.
    element.Compiled = TLexer::Ok;
    element.Neutral = TLexer::Empty;
}

void Parse(TFormulaElement& element)
{
    element.UpnList.clear();
    TParser::Input = &element.TokenList;
    TParser::Output = &element.UpnList;
    TParser::Parse();
    element.Compiled = TParser::Ok;
}

void Listen(TTerminal& terminal, TFormulaElement& element)
{
    // An element that is not Calculated keeps its compiled formula but is not entered on its
    // channels.
    if (!element.Calculated)
        return;
    for (const int channel : element.InChannels)
        terminal.AddListener(channel, element.BusElement());
}

// Compiled carries the verdict from step to step: each stage runs only if the one before left it
// true, so an element whose formula fails gets neither listener nor trigger.
void CompileElement(TTerminal& terminal, TFormulaElement& element)
{
    element.OutChannel = 0;
    Tokenise(element);
    switch (element.Direction) {
    case fdNumberIn:
        if (element.Compiled)
            Parse(element);
        if (element.Compiled)
            Listen(terminal, element);
        break;
    case fdTextIn:
        // A text element is never parsed: its formula must be a lone channel, whose text
        // CalculateText copies.
        if (element.Compiled)
            element.Compiled = LoneChannel(element);
        if (element.Compiled)
            Listen(terminal, element);
        break;
    case fdNumberText:
        if (element.Compiled)
            Parse(element);
        if (element.Compiled) {
            Listen(terminal, element);
            // "#5" leaves IsExpression false, so the element takes the channel's text as well as
            // its number. "#5*2" sets it, and CalculateText then passes the element over.
            element.IsExpression = !LoneChannel(element);
        }
        break;
    case fdOut:
        if (element.Compiled)
            element.Compiled = LoneChannel(element);
        if (element.Compiled) {
            // The channel must be read before the list is cleared below.
            element.OutChannel = element.InChannels[0];
            terminal.AddTrigger(element.OutChannel, element.BusElement());
        }
        // A sending element reads no channel.
        element.InChannels.Clear();
        break;
    default:
        break;
    }
}

} // namespace

// ----------------------------------------------------- TDynaFunctionManager

std::string TDynaFunctionManager::PublishedName(const QString& denom)
{
    return uTextCaps::CapUtf8(LowerAscii(denom.toStdString()), MaxFunctionName);
}

void TDynaFunctionManager::RegisterAll(const std::vector<TFormulaElement*>& elements)
{
    udynamicfunctions::ClearDynaFunctions();
    for (TFormulaElement* element : elements) {
        if (element->Kind != TFormulaElement::KindLookUpTable || element->Disabled)
            continue;
        TLookUpTableView* table = AsLookUpTable(element);
        if (table == nullptr)
            continue;
        // Only tables that load well become candidates. A failed table therefore does not block
        // another table of the same name.
        table->PrepareLUT();
        if (table->Prepared())
            AddCandidate(*element);
    }
    Publish();
}

void TDynaFunctionManager::AddCandidate(TFormulaElement& element)
{
    // A table without a name could never be called; an empty name would
    // even match everywhere in a formula.
    if (element.Denom.isEmpty()) {
        Duplicates.push_back(&element);
        return;
    }
    const std::string name = WholeName(element);
    const auto same = [&name](const TFormulaElement* other) { return SameName(other, name); };
    // Needed from the third equal name on. With "T1", "t1" and "T1", the second moves the first
    // out of Valid, so the third finds its name only among the duplicates and would otherwise be
    // accepted.
    if (std::any_of(Duplicates.begin(), Duplicates.end(), same)) {
        Duplicates.push_back(&element);
        return;
    }
    const auto earlier = std::find_if(Valid.begin(), Valid.end(), same);
    if (earlier != Valid.end()) {
        Duplicates.push_back(*earlier);
        Valid.erase(earlier);
        Duplicates.push_back(&element);
        return;
    }
    Valid.push_back(&element);
}

void TDynaFunctionManager::Publish()
{
    for (TFormulaElement* element : Valid) {
        // The cast cannot give null here: RegisterAll passes an element on only after the same
        // cast has succeeded.
        TDynaFunctionDefins& entry = AsLookUpTable(element)->DynaFunction();
        entry.Name = PublishedName(element->Denom);
        udynamicfunctions::AddDynaFunction(&entry);
        element->Compiled = true;
    }
    for (TFormulaElement* element : Duplicates)
        element->Compiled = false;
    Valid.clear();
    Duplicates.clear();
}

// ---------------------------------------------------------------- UCalculate

namespace UCalculate {

void PrepareRun(TTerminal& terminal, const TElementList& elements, const std::function<void()>& rebuildRefreshList)
{
    // Formulas are never recompiled while ports are connected.
    if (terminal.Connected.load())
        return;
    // Keeps evaluations out while lists, tokens and memory functions are being replaced.
    const std::lock_guard lock(terminal.ReceiveLock);
    TNotifys::Reset();
    terminal.ClearListeners();
    terminal.ClearTriggers();
    TMemFunction::FreeAll();
    // Must come before the compile loop, because the lexer recognises a table function only if its
    // entry is already registered.
    TDynaFunctionManager::RegisterAll(elements);
    for (TFormulaElement* element : elements) {
        element->PrepareRun();
        // Elements passed over here stay off the channels, since both bus lists were emptied
        // above. A look-up table without a direction also keeps the Compiled flag that Publish
        // gave it.
        if (element->Direction == fdNone || element->Disabled)
            continue;
        CompileElement(terminal, *element);
    }
    // A second pass, so that each hook runs when the whole list has been compiled.
    for (TFormulaElement* element : elements)
        element->RunPrepared();
    // Calling an empty std::function would throw, so the callback may be left out.
    if (rebuildRefreshList)
        rebuildRefreshList();
    // Compiling created the memory-function instances; they are reset once everything is in place.
    TMemFunction::ResetAll();
    uDebugLog::DebugLn("Triggerlist #3:");
}

void Calculate(TFormulaElement& element)
{
    uDebugLog::DebugLn("Type:");
    if (!element.Compiled || (element.Direction != fdNumberIn && element.Direction != fdNumberText)) {
        uDebugLog::DebugLn("Calculate:Exit");
        return;
    }
    TInterpreter::UPN = &element.UpnList;
    // Read before the result is stored, so "ans" gives the previous value: with 4 in the element,
    // "ans+1" stores 5.
    TInterpreter::Ans = element.GetValue();
    TInterpreter::Interpret();
    element.SetValue(TInterpreter::Result);
}

void CalculateText(TFormulaElement& element)
{
    const bool takesText =
        element.Direction == fdTextIn || (element.Direction == fdNumberText && !element.IsExpression);
    if (!element.Compiled || !takesText || element.InChannels.Count() == 0)
        return;
    const TTerminal* terminal = uTerminal::Terminal();
    const int channel = element.InChannels[0];
    // Without a terminal, or with a channel outside the table, the element keeps its text.
    if (terminal == nullptr || channel < 0 || channel >= TTerminal::ChannelCount)
        return;
    element.SetText(QString::fromStdString(terminal->Channels[static_cast<std::size_t>(channel)].Text));
}

} // namespace UCalculate

// ---------------------------------------------------------- TFormulaEvaluator

void TFormulaEvaluator::Calculate(TBRElement& element)
{
    // The qualifier is needed: inside this member, plain Calculate would find the member itself.
    UCalculate::Calculate(FResolve(element));
}

void TFormulaEvaluator::CalculateText(TBRElement& element)
{
    UCalculate::CalculateText(FResolve(element));
}
