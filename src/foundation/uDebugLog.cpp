#include "foundation/uDebugLog.h"
