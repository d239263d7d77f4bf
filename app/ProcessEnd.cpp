#include "ProcessEnd.h"

#include <unistd.h>

#include <cstdio>

namespace app {

int EndProcess(int code) {
#ifdef LAMPLIGHT_QUICK_EXIT
    std::fflush(nullptr);  // every stdio stream (the C++ streams write through them)
    ::_exit(code);
#else
    return code;
#endif
}

}  // namespace app
