// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
// Preloaded into a program under test: the receive-queue cap of a stock Debian system
// (net.core.rmem_max = 212992), where this machine's own is higher and cannot be lowered for one
// test. SO_RCVBUF is capped as the kernel caps it, and the cap is what reading rmem_max gives;
// SO_RCVBUFFORCE passes, as for a process with CAP_NET_ADMIN, unless WG_UNPRIVILEGED is set, as
// for one without. A sanitizer's runtime, where there is one, is preloaded before this.
#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int DebianCap = 212992;
constexpr char DebianCapText[] = "212992\n";
constexpr const char* CapSetting = "/proc/sys/net/core/rmem_max";

using TSetOption = int (*)(int, int, int, const void*, socklen_t);
using TOpenFile = FILE* (*)(const char*, const char*);

template <typename T> T Real(const char* name) {
    return reinterpret_cast<T>(::dlsym(RTLD_NEXT, name));
}

// The C++ streams read the file's descriptor, so the answer is a file of its own.
FILE* OpenOrAnswer(const char* path, const char* mode, const char* realName) {
    if (path == nullptr || std::strcmp(path, CapSetting) != 0)
        return Real<TOpenFile>(realName)(path, mode);
    const int answer = ::memfd_create("rmem_max", MFD_CLOEXEC);
    if (answer < 0)
        return nullptr;
    if (::write(answer, DebianCapText, sizeof DebianCapText - 1) < 0 ||
        ::lseek(answer, 0, SEEK_SET) != 0) {
        ::close(answer);
        return nullptr;
    }
    return ::fdopen(answer, "r");
}

} // namespace

extern "C" int setsockopt(int socket, int level, int name, const void* value, socklen_t length) {
    static const auto real = Real<TSetOption>("setsockopt");
    if (level == SOL_SOCKET && name == SO_RCVBUFFORCE && std::getenv("WG_UNPRIVILEGED")) {
        errno = EPERM;
        return -1;
    }
    if (level == SOL_SOCKET && name == SO_RCVBUF && length == sizeof(int) &&
        *static_cast<const int*>(value) > DebianCap) {
        const int capped = DebianCap;
        return real(socket, level, name, &capped, sizeof capped);
    }
    return real(socket, level, name, value, length);
}

// The C++ streams open files through these.
extern "C" FILE* fopen(const char* path, const char* mode) {
    return OpenOrAnswer(path, mode, "fopen");
}

extern "C" FILE* fopen64(const char* path, const char* mode) {
    return OpenOrAnswer(path, mode, "fopen64");
}
