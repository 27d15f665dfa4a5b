// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
// Preloaded into a program under test: the receive-queue cap of a stock Debian system
// (net.core.rmem_max = 212992), where this machine's own is higher and cannot be lowered for one
// test. SO_RCVBUF is capped as the kernel caps it; SO_RCVBUFFORCE passes, as for a process with
// CAP_NET_ADMIN, unless WG_UNPRIVILEGED is set, as for one without.
#include <dlfcn.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr int DebianCap = 212992;

using TSetOption = int (*)(int, int, int, const void*, socklen_t);

TSetOption RealSetOption() {
    static const auto real = reinterpret_cast<TSetOption>(::dlsym(RTLD_NEXT, "setsockopt"));
    return real;
}

} // namespace

extern "C" int setsockopt(int socket, int level, int name, const void* value, socklen_t length) {
    if (level == SOL_SOCKET && name == SO_RCVBUFFORCE && std::getenv("WG_UNPRIVILEGED")) {
        errno = EPERM;
        return -1;
    }
    if (level == SOL_SOCKET && name == SO_RCVBUF && length == sizeof(int) &&
        *static_cast<const int*>(value) > DebianCap) {
        const int capped = DebianCap;
        return RealSetOption()(socket, level, name, &capped, sizeof capped);
    }
    return RealSetOption()(socket, level, name, value, length);
}
