/*
 * Plays tones through the Linux console by ioctl on one descriptor, chosen when the system speaker
 * is first needed and kept until exit. Current prefers an installed speaker over that one. Without
 * a qualifying descriptor FFd stays -1 and both tone calls do nothing.
 */
#include "foundation/uConsoleSpeaker.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/kd.h>
#endif

namespace {

constexpr int ToneClock = 1193180;

std::unique_ptr<TConsoleSpeaker>& Installed()
{
    static std::unique_ptr<TConsoleSpeaker> speaker;
    return speaker;
}

// The system speaker lives for the whole run; its destructor, run at
// process exit, silences the console.
TSystemSpeaker& System()
{
    static TSystemSpeaker speaker;
    return speaker;
}

} // namespace

TConsoleSpeaker& TConsoleSpeaker::Current()
{
    if (Installed())
        return *Installed();
    return System();
}

void TConsoleSpeaker::Install(std::unique_ptr<TConsoleSpeaker> speaker)
{
    Installed() = std::move(speaker);
}

TSystemSpeaker::TSystemSpeaker()
{
    if (Qualifies(STDOUT_FILENO)) {
        FFd = STDOUT_FILENO;
    } else {
        for (const char* name : {"/dev/tty0", "/dev/console"}) {
            const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (Qualifies(fd)) {
                FFd = fd;
                // Marks the descriptor for closing in the destructor; standard output, when used,
                // is left open for the process.
                FOwnFd = true;
                break;
            }
            ::close(fd);
        }
    }
}

TSystemSpeaker::~TSystemSpeaker()
{
    // Must come before the close, since it still needs the descriptor.
    StopTone();
    if (FOwnFd)
        ::close(FFd);
    FFd = -1;
}

int TSystemSpeaker::ToneArgument(int hz)
{
    // Whole division: 440 Hz gives 2711, and above 1193180 Hz the result is 0, which is silence.
    return hz > 0 ? ToneClock / hz : 0;
}

bool TSystemSpeaker::Qualifies(int fd)
{
#ifdef __linux__
    char type = 0;
    return ::ioctl(fd, KDGKBTYPE, &type) == 0 && ::ioctl(fd, KIOCSOUND, 0) == 0;
#else
    (void)fd;
    return false;
#endif
}

void TSystemSpeaker::StartTone(int hz)
{
#ifdef __linux__
    if (FFd >= 0 && hz > 0)
        ::ioctl(FFd, KIOCSOUND, ToneArgument(hz));
#else
    (void)hz;
#endif
}

void TSystemSpeaker::StopTone()
{
#ifdef __linux__
    if (FFd >= 0)
        ::ioctl(FFd, KIOCSOUND, 0);
#endif
}
