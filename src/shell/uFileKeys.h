#pragma once
// Ctrl+S and Ctrl+O, the main window's two file keys. They save and open the
// project wherever the keys are in the window: on the sheets, a ribbon
// button, a field, another main tab, or the window itself when no control
// has the focus. What holds the keys apart from the window keeps them: a
// dialog of its own window, a pop-up menu, and a dialog shown inside the
// window.
#include <QObject>

class QWidget;

class TFileKeys : public QObject {
public:
    // Watches every key of the application from now on, before any widget
    // of the window sees it, for as long as it lives.
    explicit TFileKeys(QWidget& window);
    ~TFileKeys() override;
    TFileKeys(const TFileKeys&) = delete;
    TFileKeys& operator=(const TFileKeys&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key is the window's: its receiver lies in the window, start-up has
    // bound the window to the program, and no dialog inside it is shown.
    bool HeldByWindow(const QObject* receiver) const;

    QWidget& FWindow;
    // A file command runs: a key that a loop inside it hands on is dropped.
    bool FBusy = false;
};
