#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tests {

/// While this exists, files can be made and removed, but every write of this process to one fails.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &usualLimit);
        const rlimit noRoom{0, usualLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &noRoom);
    }

    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &usualLimit);
        std::signal(SIGXFSZ, usualHandler);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit usualLimit{};
    void (*usualHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

} // namespace tests
