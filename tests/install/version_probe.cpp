// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
// Prints each program's version resource as Windows reads it for Explorer and inventories, a line
// each: the path, then its product name, description, file version and original file name, all
// after tabs; or "error" and the system's number where it has none (1812).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(argv[i], &ignored);
        std::vector<char> data(size);
        if (size == 0 || !GetFileVersionInfoW(argv[i], 0, size, data.data())) {
            std::wprintf(L"%ls\terror %lu\n", argv[i], GetLastError());
            status = 1;
            continue;
        }
        std::wprintf(L"%ls", argv[i]);
        for (const wchar_t* name :
             {L"ProductName", L"FileDescription", L"FileVersion", L"OriginalFilename"}) {
            const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
            void* value = nullptr;
            UINT length = 0;
            const bool found = VerQueryValueW(data.data(), path.c_str(), &value, &length);
            std::wprintf(L"\t%ls", found && length > 0 ? static_cast<const wchar_t*>(value) : L"");
        }
        std::wprintf(L"\n");
    }
    return status;
}
