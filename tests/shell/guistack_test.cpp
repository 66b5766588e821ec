#include "shell/uGuiStack.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>

namespace {

// Sets the soft stack limit for the test and puts the old one back after it.
class SoftStackLimit {
public:
    explicit SoftStackLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_STACK, &FSaved);
        rlimit lowered = FSaved;
        lowered.rlim_cur = soft;
        Ok = ::setrlimit(RLIMIT_STACK, &lowered) == 0;
    }
    ~SoftStackLimit() { ::setrlimit(RLIMIT_STACK, &FSaved); }
    SoftStackLimit(const SoftStackLimit&) = delete;
    SoftStackLimit& operator=(const SoftStackLimit&) = delete;

    rlim_t Hard() const { return FSaved.rlim_max; }
    bool Ok = false;

private:
    rlimit FSaved{};
};

rlim_t Soft()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_STACK, &limit);
    return limit.rlim_cur;
}

TEST(GuiStack, RaisesALowSoftLimitAndNeverLowersOne)
{
    {
        SoftStackLimit low(rlim_t{1} << 20);
        ASSERT_TRUE(low.Ok);
        const rlim_t expected =
            low.Hard() == RLIM_INFINITY ? uGuiStack::WantedBytes : std::min<rlim_t>(uGuiStack::WantedBytes, low.Hard());
        EXPECT_EQ(uGuiStack::Raise(), expected);
        EXPECT_EQ(Soft(), expected);
    }
    const rlim_t high = uGuiStack::WantedBytes * 2;
    SoftStackLimit higher(high);
    if (!higher.Ok)
        GTEST_SKIP() << "the hard limit allows no soft limit above the wanted one";
    EXPECT_EQ(uGuiStack::Raise(), high);
    EXPECT_EQ(Soft(), high);
}

// Qt paints a widget's children with one nested call per child in the
// painted area: thousands of overlapping children in view take more stack
// than a small limit gives. Started with 1 MB, the raised limit paints them.
TEST(GuiStack, ThousandsOfOverlappingChildrenPaintAfterTheRaise)
{
    SoftStackLimit low(rlim_t{1} << 20);
    ASSERT_TRUE(low.Ok);
    uGuiStack::Raise();
    QWidget sheet;
    sheet.resize(200, 100);
    for (int i = 0; i < 8000; ++i)
        (new QWidget(&sheet))->setGeometry(i % 20, i % 10, 100, 50);
    const QPixmap picture = sheet.grab();
    EXPECT_EQ(picture.size(), sheet.size());
}

} // namespace
