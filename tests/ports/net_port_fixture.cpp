/*
 * Records evaluated channels for port tests and controls how name lookups answer. The fixture
 * registers one byte of Slots as the listener of each channel; when the terminal evaluates such a
 * listener, Note turns its address back into the channel and logs the value and text. Tests read
 * the log under its lock or wait on Changed.
 */
#include "ports/net_port_fixture.h"

#include "ports/uNetResolve.h"

#include <QFile>

#include <stdexcept>

std::vector<TRecordingEvaluator::TRecord> TRecordingEvaluator::Records() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Log;
}

std::size_t TRecordingEvaluator::Count() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Log.size();
}

bool TRecordingEvaluator::WaitForCount(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> guard(Lock);
    return Changed.wait_for(guard, limit, [&] { return Log.size() >= count; });
}

void TRecordingEvaluator::Note(TBRElement& element)
{
    // Runs under the terminal's receive lock, so the channel is stable.
    const int channel = static_cast<int>(reinterpret_cast<const unsigned char*>(&element) - Base);
    const TKanal& kanal = Terminal.Channels[static_cast<std::size_t>(channel)];
    {
        std::lock_guard<std::mutex> guard(Lock);
        Log.push_back({channel, kanal.Value, kanal.Text});
        Changed.notify_all();
    }
    // Thrown after the lock is released and waiters are notified, so the failing evaluation is
    // still counted.
    if (channel == ThrowOnChannel)
        throw std::runtime_error("evaluation failed");
}

void TNetPortFixture::SetUp()
{
    TPortBusFixture::SetUp();
    Terminal.SetEvaluator(&Recorder);
    for (int channel = 0; channel < TTerminal::ChannelCount; ++channel)
        Terminal.AddListener(channel, reinterpret_cast<TBRElement*>(&Slots[static_cast<std::size_t>(channel)]));
}

void TNetPortFixture::TearDown()
{
    TPortBusFixture::TearDown();
    // Recorder is destroyed before the base class's Terminal, so the terminal must let go of it
    // here, once the ports are disconnected.
    Terminal.SetEvaluator(nullptr);
}

std::string TNetPortFixture::EchoedChars(std::size_t count)
{
    std::string echoed;
    PumpUntil([&] {
        if (Term.CharBuffer.Swap()) {
            char c;
            while (Term.CharBuffer.Get(c))
                echoed += c;
        }
        return echoed.size() >= count;
    });
    return echoed;
}

TOneAnsweredLookup::TOneAnsweredLookup(const std::string& name)
    : Answered(Dir.filePath(QStringLiteral("answered")).toStdString())
{
    // Shell built-ins only: the answer costs one process start.
    uNetResolve::SetLookupCommand({"sh", "-c",
                                   "if [ -e '" + Answered + "' ]; then exec sleep 30; fi; : > '" + Answered +
                                       "'; echo '127.0.0.1 STREAM " + name + "'"});
}

TOneAnsweredLookup::~TOneAnsweredLookup()
{
    uNetResolve::SetLookupCommand({});
}

void TOneAnsweredLookup::AnswerNext()
{
    QFile::remove(QString::fromStdString(Answered));
}
