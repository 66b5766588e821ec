#pragma once
// The busy display: while a project loads, a plain panel with the caption
// "..." covers the main window's content panel.
#include <QLabel>

class TBusyPanel : public QLabel {
public:
    // A hidden child of contentPanel that keeps filling it; becomes the busy
    // display of the section-file engine (TFileLoad::ShowBusy).
    explicit TBusyPanel(QWidget* contentPanel);
    ~TBusyPanel() override;
    TBusyPanel(const TBusyPanel&) = delete;
    TBusyPanel& operator=(const TBusyPanel&) = delete;

    void ShowBusy(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
