#pragma once
// Backup, beacon log and track history bookkeeping.
#include <string>

namespace zolt {

struct FilesState {
    bool logFlushRequested = false;
};

}  // namespace zolt
