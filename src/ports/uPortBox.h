#pragma once
// The seam between a port and its box on the interface sheet. The ports
// library has no widgets: the interface sheet registers a factory, and each
// port holds the box that the factory made for it (none while no factory is
// registered, e.g. in tests and before the sheet exists).
#include "foundation/uTypes.h"

#include <memory>

class TBRPort;

class TPortBoxView {
public:
    virtual ~TPortBoxView() = default;
    // Shows the port's current settings.
    virtual void UpdatePB() = 0;
    // Enables the box's controls exactly while the port is enabled.
    virtual void SetChildrenEnabled(bool enabled) = 0;
    // The state lamp: shown in the given colour, or hidden.
    virtual void ShowLed(TColor colour) = 0;
    virtual void HideLed() = 0;
};

class TPortBoxFactory {
public:
    virtual ~TPortBoxFactory() = default;
    // A box of the port's kind, parented to the sheet's box area.
    virtual std::unique_ptr<TPortBoxView> CreateBox(TBRPort& port) = 0;
    // Around freeing every port: hide the settings pages and unselect
    // before, close the gaps after.
    virtual void BeforeFreeAll() = 0;
    virtual void AfterFreeAll() = 0;
};
