#include "framework/widgets/uTextBindings.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace uTextBindings {
namespace {

struct TBinding {
    QPointer<QObject> Object;
    std::function<void(const QString&)> Setter;
    TKeyedText Text;
};

std::vector<TBinding>& Bindings()
{
    static std::vector<TBinding> bindings;
    return bindings;
}

void DropDead()
{
    auto& all = Bindings();
    all.erase(std::remove_if(all.begin(), all.end(), [](const TBinding& b) { return b.Object.isNull(); }), all.end());
}

// A widget without a size of its own (neither set nor laid out) is sized to
// its text by Qt when it is first shown, and never again: after a new text
// it takes the size of that text, and stays sized by its text.
void FitToText(QWidget* widget)
{
    if (widget->testAttribute(Qt::WA_Resized) || (widget->parentWidget() && widget->parentWidget()->layout()))
        return;
    widget->adjustSize();
    widget->setAttribute(Qt::WA_Resized, false);
}

} // namespace

void Bind(QObject* object, std::function<void(const QString&)> setter, const TKeyedText& text)
{
    setter(Tr(text));
    auto& all = Bindings();
    // Dead bindings are swept when the list has doubled since the last
    // sweep, so elements made and deleted over a long session cost nothing.
    static std::size_t sweptAt = 64;
    if (all.size() >= sweptAt) {
        DropDead();
        sweptAt = std::max<std::size_t>(64, all.size() * 2);
    }
    all.push_back({object, std::move(setter), text});
}

void Caption(QAbstractButton* button, const TKeyedText& text)
{
    Bind(
        button,
        [button](const QString& s) {
            button->setText(s);
            FitToText(button);
        },
        text);
}

void Caption(QLabel* label, const TKeyedText& text)
{
    Bind(
        label,
        [label](const QString& s) {
            label->setText(s);
            FitToText(label);
        },
        text);
}

void Caption(QAction* action, const TKeyedText& text)
{
    Bind(
        action, [action](const QString& s) { action->setText(s); }, text);
}

void Title(QMenu* menu, const TKeyedText& text)
{
    Bind(
        menu, [menu](const QString& s) { menu->setTitle(s); }, text);
}

void Hint(QWidget* widget, const TKeyedText& text)
{
    Bind(
        widget, [widget](const QString& s) { widget->setToolTip(s); }, text);
}

void Reapply()
{
    DropDead();
    auto& all = Bindings();
    // By index, on a copy of the setter: a setter may bind further texts.
    for (std::size_t i = 0, n = all.size(); i < n; ++i) {
        if (all[i].Object.isNull())
            continue;
        const auto setter = all[i].Setter;
        setter(Tr(all[i].Text));
    }
}

int Count()
{
    DropDead();
    return static_cast<int>(Bindings().size());
}

} // namespace uTextBindings
