/*
 * Checks the bar that a TAnim moves along the right end of a control. Positions are tested by
 * calling Step() by hand while no event loop runs, so the timer cannot interfere; the last test
 * lets the timer do the work. QPointer guards turn null when their object is destroyed, which
 * shows the end of bar and animation without touching freed memory.
 */
#include "framework/core/uSendAnim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

QColor BarColour(const TAnim& anim)
{
    return anim.Shape()->palette().color(QPalette::Window);
}

TEST(SendAnimTest, RunsSixTicksThirteenPixelsApartAndFreesItself)
{
    QWidget control;
    control.resize(200, 40);
    TAnim* anim = TAnim::CreateAnim(&control, control.width(), 6, 1);
    QPointer<QWidget> shape = anim->Shape();
    ASSERT_TRUE(shape);
    // The bar starts 80 pixels before the control's right edge: 200 - 80 = 120. Six ticks of 13
    // pixels cover 78 of those 80.
    EXPECT_EQ(shape->geometry(), QRect(120, 0, 40, 6));
    EXPECT_EQ(anim->StepWidth(), 13);
    QPointer<TAnim> guard = anim;
    for (int expected : {133, 146, 159, 172, 185}) {
        anim->Step();
        EXPECT_EQ(shape->x(), expected);
    }
    anim->Step();
    EXPECT_FALSE(shape);
    // The bar goes within the sixth step, the animation with a deferred delete that must be sent
    // by hand here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST(SendAnimTest, ColoursByKind)
{
    QWidget control;
    control.resize(100, 20);
    struct Row {
        int kind;
        QColor colour;
    };
    // Kind 7 has no colour of its own and falls back to white.
    for (const Row& row : {Row{1, QColor(0, 0x80, 0)}, Row{2, QColor(255, 255, 0)}, Row{3, QColor(255, 0, 0)},
                           Row{7, QColor(255, 255, 255)}}) {
        TAnim* anim = TAnim::CreateAnim(&control, 100, 6, row.kind);
        EXPECT_EQ(BarColour(*anim), row.colour) << row.kind;
    }
}

TEST(SendAnimTest, NarrowControlStartsLeftOfIt)
{
    QWidget control;
    control.resize(50, 20);
    TAnim* anim = TAnim::CreateAnim(&control, 50, 6, 2);
    // 50 - 80 = -30: the start is not clamped to the control.
    EXPECT_EQ(anim->Shape()->x(), -30);
}

TEST(SendAnimTest, TwoAnimationsRunSideBySide)
{
    QWidget control;
    control.resize(200, 40);
    TAnim* a = TAnim::CreateAnim(&control, 200, 6, 1);
    a->Step();
    TAnim* b = TAnim::CreateAnim(&control, 200, 6, 2);
    EXPECT_NE(a->Shape(), b->Shape());
    EXPECT_EQ(a->Shape()->x(), 133);
    EXPECT_EQ(b->Shape()->x(), 120);
}

TEST(SendAnimTest, ControlDestroyedMidRunTakesBarAndAnimation)
{
    const int before = TAnim::Running();
    auto control = std::make_unique<QWidget>();
    control->resize(200, 40);
    QPointer<TAnim> anim = TAnim::CreateAnim(control.get(), 200, 6, 1);
    anim->Step();
    control.reset();
    EXPECT_FALSE(anim);
    EXPECT_EQ(TAnim::Running(), before);
    // The timer died with the animation: later turns of the loop are quiet.
    QApplication::processEvents();
}

TEST(SendAnimTest, TimerEndsTheAnimation)
{
    QWidget control;
    control.resize(200, 40);
    QPointer<TAnim> anim = TAnim::CreateAnim(&control, 200, 6, 1);
    QElapsedTimer clock;
    clock.start();
    // The time limit turns a timer that never fires into a failure instead of a hang.
    while (anim && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(anim);
}

} // namespace
