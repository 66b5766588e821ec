/*
 * Lays out a fixed-size form with a bold heading above three read-only text boxes. The constructor
 * places the boxes but leaves them empty; FillTexts puts the texts in. It can run again, because
 * it clears each box before appending.
 */
#include "shell/uAbout.h"

#include "foundation/uDrawHelpers.h"
#include "shell/uGlobalSettingsSection.h"

#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>

namespace {

constexpr int Left = 16;
// With Left at 16, subtracting 29 leaves a margin of 13 pixels on the right.
constexpr int MemoWidth = TFormAbout::FormWidth - 29;

QPlainTextEdit* Memo(QWidget* parent, const char* name, int top, int height)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setFrameStyle(QFrame::NoFrame);
    memo->setGeometry(Left, top, MemoWidth, height);
    return memo;
}

} // namespace

TFormAbout::TFormAbout(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
    resize(FormWidth, FormHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    // Window and Base get the same colour so that the frameless boxes, which inherit this palette,
    // blend into the form.
    p.setColor(QPalette::Window, uDrawHelpers::ToQColor(0xF0F0F0));
    p.setColor(QPalette::Base, uDrawHelpers::ToQColor(0xF0F0F0));
    setPalette(p);

    Label1 = new QLabel(QStringLiteral("Brenlo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPixelSize(30);
    Label1->setFont(bold);
    Label1->setGeometry(Left, 8, MemoWidth, 36);

    MemoVersion = Memo(this, "MemoVersion", 48, 64);
    // QRect::bottom() is top + height - 1, hence the + 1: the first box covers 48 to 111, so this
    // one starts at 112 and the next at 267.
    MemoLibs = Memo(this, "MemoLibs", MemoVersion->geometry().bottom() + 1, 155);
    MemoLizenz = Memo(this, "MemoLizenz", MemoLibs->geometry().bottom() + 1, 267);
}

void TFormAbout::FillTexts()
{
    MemoVersion->clear();
    MemoVersion->appendPlainText(Tr(uabout::saboutversion) + QString::fromLatin1(TGlobalSettingsSection::Version) +
                                 QString::fromLatin1(Platform));
    MemoVersion->appendPlainText(Tr(uabout::saboutdate) + QString::fromLatin1(Date));
    MemoVersion->appendPlainText(Tr(uabout::saboutrights));
    MemoLibs->clear();
    MemoLibs->appendPlainText(Tr(uabout::saboutlibs));
    MemoLizenz->clear();
    MemoLizenz->appendPlainText(Tr(uabout::saboutlicence));
}
