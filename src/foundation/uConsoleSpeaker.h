#pragma once
// The console speaker: start a tone of a frequency, stop it. The system one
// drives the Linux console's tone generator; where there is none (desktop
// terminals, containers, CI) it stays silent and reports nothing. Tests put
// a recording speaker in its place.
#include <memory>

class TConsoleSpeaker {
public:
    virtual ~TConsoleSpeaker() = default;
    // A frequency of 0 or less does nothing.
    virtual void StartTone(int hz) = 0;
    virtual void StopTone() = 0;

    // The speaker in use: the system one unless one was installed.
    static TConsoleSpeaker& Current();
    // Installs a speaker (null: the system one again).
    static void Install(std::unique_ptr<TConsoleSpeaker> speaker);
};

// The Linux console's tone generator, found once: standard output first,
// then /dev/tty0 and /dev/console. A descriptor qualifies when it reports a
// keyboard type and accepts a silent tone. The tone is stopped when the
// speaker goes, at process exit.
class TSystemSpeaker final : public TConsoleSpeaker {
public:
    TSystemSpeaker();
    ~TSystemSpeaker() override;
    TSystemSpeaker(const TSystemSpeaker&) = delete;
    TSystemSpeaker& operator=(const TSystemSpeaker&) = delete;

    void StartTone(int hz) override;
    void StopTone() override;
    bool Silent() const { return FFd < 0; }

    // The tone generator's argument for a frequency: its clock divided by it.
    static int ToneArgument(int hz);
    // Whether the descriptor reaches a console tone generator.
    static bool Qualifies(int fd);

private:
    int FFd = -1;
    bool FOwnFd = false;
};
