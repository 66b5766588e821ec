#include "foundation/uDebugLog.h"

#include <QtGlobal>

namespace uDebugLog {

void Fault(std::string_view where, std::string_view what) noexcept
{
    try {
        qWarning("%.*s: %.*s", static_cast<int>(where.size()), where.data(), static_cast<int>(what.size()),
                 what.data());
    } catch (...) {
        // A trace that fails must not add a second fault.
    }
}

} // namespace uDebugLog
