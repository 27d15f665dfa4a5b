// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

// While it lives, the process cannot open another descriptor: the limit is lowered and every
// free descriptor below it is taken.
class TNoFreeDescriptors {
public:
    explicit TNoFreeDescriptors(rlim_t limit) {
        getrlimit(RLIMIT_NOFILE, &Saved);
        rlimit tight = Saved;
        tight.rlim_cur = limit;
        setrlimit(RLIMIT_NOFILE, &tight);
        for (int fd = dup(0); fd >= 0; fd = dup(0))
            Taken.push_back(fd);
    }
    ~TNoFreeDescriptors() {
        for (const int fd : Taken)
            close(fd);
        setrlimit(RLIMIT_NOFILE, &Saved);
    }
    TNoFreeDescriptors(const TNoFreeDescriptors&) = delete;
    TNoFreeDescriptors& operator=(const TNoFreeDescriptors&) = delete;

private:
    rlimit Saved{};
    std::vector<int> Taken;
};
