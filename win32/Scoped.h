// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "win32/Win32.h"

#include <objbase.h>
#include <oleauto.h>

#include <memory>
#include <type_traits>
#include <utility>

// Owners of the system's handles and objects: each one freed once, by its own call, when its
// owner goes, also when a constructor throws half-way.
template <auto Free> struct TFreeWith {
    template <typename THandle> void operator()(THandle handle) const { Free(handle); }
};
template <typename THandle, auto Free>
using TScoped = std::unique_ptr<std::remove_pointer_t<THandle>, TFreeWith<Free>>;

using TScopedFont = TScoped<HFONT, &DeleteObject>;
using TScopedBitmap = TScoped<HBITMAP, &DeleteObject>;
using TScopedPen = TScoped<HPEN, &DeleteObject>;
using TScopedIcon = TScoped<HICON, &DestroyIcon>;
using TScopedImageList = TScoped<HIMAGELIST, &ImageList_Destroy>;
using TScopedMemoryDC = TScoped<HDC, &DeleteDC>;
using TScopedGlobal = TScoped<HGLOBAL, &GlobalFree>;
using TScopedBstr = TScoped<BSTR, &SysFreeString>;

// A window of ours: it forgets the object it belongs to before it goes, so that none of its
// last messages reaches an object that is being destroyed.
struct TWindowDestroyer {
    void operator()(HWND window) const {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
};
using TScopedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroyer>;

// An object selected into a device context, put back when done.
class TSelected {
public:
    TSelected(HDC canvas, HGDIOBJ object)
        : Canvas(canvas)
        , Before(SelectObject(canvas, object)) {}
    ~TSelected() { SelectObject(Canvas, Before); }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC Canvas;
    HGDIOBJ Before;
};

// The screen's device context, for as long as it is needed.
class TScreenDC {
public:
    TScreenDC()
        : Canvas(GetDC(nullptr)) {}
    ~TScreenDC() { ReleaseDC(nullptr, Canvas); }
    TScreenDC(const TScreenDC&) = delete;
    TScreenDC& operator=(const TScreenDC&) = delete;
    HDC Get() const { return Canvas; }

private:
    HDC Canvas;
};

// A COM interface pointer that releases what it holds.
template <typename TInterface> class TComPtr {
public:
    TComPtr() = default;
    // Takes the one reference a newly made object starts with.
    explicit TComPtr(TInterface* adopted)
        : Object(adopted) {}
    ~TComPtr() { Reset(); }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    TComPtr(TComPtr&& other) noexcept
        : Object(std::exchange(other.Object, nullptr)) {}
    TComPtr& operator=(TComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            Object = std::exchange(other.Object, nullptr);
        }
        return *this;
    }

    TInterface* operator->() const { return Object; }
    TInterface* Get() const { return Object; }
    explicit operator bool() const { return Object != nullptr; }
    // Where a call that hands out the interface writes it.
    void** Out() {
        Reset();
        return reinterpret_cast<void**>(&Object);
    }
    void Reset() {
        if (Object)
            std::exchange(Object, nullptr)->Release();
    }

private:
    TInterface* Object = nullptr;
};

// COM on this thread, for the program's whole run: started once, before any window.
class TComApartment {
public:
    TComApartment()
        : Started(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComApartment() {
        if (Started)
            CoUninitialize();
    }
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    bool Started;
};
