/*
 * Checks that the busy panel follows TFileLoad::ShowBusy, covering its parent's whole area and
 * keeping to its size.
 */
#include "foundation/uFileLoad.h"
#include "framework/widgets/uBusyPanel.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(BusyPanel, CoversTheContentPanelOnlyWhileBusy)
{
    QWidget window;
    auto* content = new QWidget(&window);
    content->setGeometry(0, 0, 300, 200);
    auto* sibling = new QWidget(content);
    sibling->setGeometry(10, 10, 50, 50);
    window.show();
    {
        // The inner scope destroys the panel before the last ShowBusy call, and before its parent
        // could delete it.
        TBusyPanel panel(content);
        EXPECT_EQ(panel.text(), QStringLiteral("..."));
        EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(0xEC, 0xEA, 0xD2));
        EXPECT_FALSE(panel.isVisible());

        TFileLoad::ShowBusy(true);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.geometry(), content->rect());
        // The sibling spans 10 to 59 both ways, so it would be found here if the panel were not
        // raised.
        EXPECT_EQ(content->childAt(20, 20), &panel) << "on top of the other children";

        content->resize(400, 250);
        EXPECT_EQ(panel.geometry(), QRect(0, 0, 400, 250));

        TFileLoad::ShowBusy(false);
        EXPECT_FALSE(panel.isVisible());
    }
    // Without a busy display the call does nothing.
    TFileLoad::ShowBusy(true);
}
