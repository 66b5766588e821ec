/*
 * Changes controls that already exist: the interface sheet is reached through its members, the
 * main window and about box by object name, where Named gives null for a missing form or control
 * and SetPointSize ignores that null.
 */
#include "views/uPlatformForms.h"

#include "views/uInterfaceSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

namespace {

QWidget* Named(QWidget* form, const char* name)
{
    return form ? form->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

void SetPointSize(QWidget* control, int size)
{
    if (!control)
        return;
    QFont font = control->font();
    font.setPointSize(size);
    control->setFont(font);
}

} // namespace

namespace uPlatform {

void AddSerialDeviceNames(TInterfaceSheet& sheet)
{
    SetPointSize(sheet.Label7, 10);
    sheet.Label7->adjustSize();
    // Emptied first, so that a repeated call does not list the names twice.
    sheet.ComboBoxPort->clear();
    for (const char* prefix : {"/dev/ttyUSB", "/dev/ttyS", "/dev/ttyACM"})
        for (int i = 0; i <= 4; ++i)
            sheet.ComboBoxPort->addItem(QString::fromLatin1(prefix) + QString::number(i));
}

void AdaptFontSizes(QWidget* mainForm, QWidget* aboutForm)
{
    SetPointSize(Named(mainForm, "MemoHelpCons"), 8);
    SetPointSize(Named(mainForm, "MemoHelpTerm"), 8);
    SetPointSize(Named(mainForm, "MemoHelpInterf"), 8);
    if (QWidget* status = Named(mainForm, "StatusLabel")) {
        // The move is relative to the current position: every call lowers the label by another two
        // pixels.
        status->move(status->x(), status->y() + 2);
        SetPointSize(status, 10);
    }
    SetPointSize(Named(mainForm, "LabelNotifyRecvLoss"), 8);
    SetPointSize(Named(mainForm, "LabelNotifySendLoss"), 8);
    SetPointSize(Named(mainForm, "LabelNotifyConnLost"), 8);
    SetPointSize(Named(aboutForm, "MemoLibs"), 7);
}

} // namespace uPlatform
