#pragma once
// Memory functions: functions whose state survives from one evaluation to
// the next. The registry names them; the lexer creates a fresh instance for
// every place a name is written, through the entry's factory.
#include "formula/UFunctions.h"

#include <memory>
#include <vector>

class TMemFunctionDefins : public TFunctionDefins {
public:
    // Creates an instance (owned by the memory-function unit) with the
    // entry's name, argument limits and its own handler.
    using TFactory = TFunctionDefins* (*)(const TMemFunctionDefins& entry);
    TFactory Factory = nullptr;
};

namespace uMemFunctions {

// The memory functions in registration order; the lexer tries them in this
// order after the built-ins.
inline std::vector<std::unique_ptr<TMemFunctionDefins>> Registry;

} // namespace uMemFunctions
