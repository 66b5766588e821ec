/*
 * Sends 2000 frames to one TBRInOut from a second thread while the GUI thread toggles visibility
 * and pumps events. Afterwards it checks that the last value arrived and that a shown element
 * posts an animation again.
 */
#include "support/element_fixture.h"

#include "elements/senders/uBRInOut.h"
#include "framework/core/uSheet.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

// A port thread feeds a forwarder while the GUI thread hides and shows it
// and its sheet and handles the animations it posts.
TEST_F(ElementClassTest, ForwarderTakesFramesFromAPortThreadWhileItsSheetComesAndGoes)
{
    TBRInOut::BuildFLSet();
    auto* io = static_cast<TBRInOut*>(TBRInOut::ElemCreate());
    std::string in = "#5";
    std::string out = "#8";
    io->SetSource(in);
    io->SetOutSource(out);
    bool on = true;
    io->SetShowAnim(on);
    Host->show();
    PrepareRun();
    ASSERT_TRUE(io->Compiled && io->Output->Compiled);
    Terminal.Connected.store(true);

    constexpr int Frames = 2000;
    std::atomic<bool> done{false};
    std::thread port([&] {
        for (int i = 1; i <= Frames; ++i)
            Terminal.ReceiveFrame("#5F" + std::to_string(i) + ";", nullptr, true);
        done = true;
    });
    for (int round = 0; !done.load(); ++round) {
        // Round 0 hides both, round 1 shows both, round 3 hides only the element and round 5 only
        // the sheet.
        io->setVisible(round % 3 != 0);
        io->Sheet()->setVisible(round % 5 != 0);
        Pump();
    }
    // After the join no frame is under way, so the last Pump and the counts below are stable.
    port.join();
    io->show();
    io->Sheet()->show();
    Pump();
    EXPECT_EQ(io->GetValue(), Frames);
    const int posted = io->AnimsPosted();
    Terminal.ReceiveFrame("#5F1;", nullptr, true);
    EXPECT_EQ(io->AnimsPosted(), posted + 1) << "shown again, it animates again";
    Terminal.Connected.store(false);
}

} // namespace
