// The visual-style functions of uxtheme.dll, looked up once for the whole program: a Windows
// without them, or with styles switched off, draws plainly. User-interface thread only.
#pragma once

#include "framework/base/Handle.h"

#include <windows.h>
#include <uxtheme.h>

struct SThemeFunctions
{
    using OpenFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
    using CloseFn = HRESULT(WINAPI*)(HTHEME);
    using DrawBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    using ContentRectFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, RECT*);
    using PartSizeFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
    using ActiveFn = BOOL(WINAPI*)();
    using AppPropertiesFn = DWORD(WINAPI*)();

    CModuleHandle module{::LoadLibraryW(L"uxtheme.dll")};
    OpenFn open = Find<OpenFn>("OpenThemeData");
    CloseFn close = Find<CloseFn>("CloseThemeData");
    DrawBackgroundFn drawBackground = Find<DrawBackgroundFn>("DrawThemeBackground");
    ContentRectFn contentRect = Find<ContentRectFn>("GetThemeBackgroundContentRect");
    PartSizeFn partSize = Find<PartSizeFn>("GetThemePartSize");
    ActiveFn isActive = Find<ActiveFn>("IsThemeActive");
    ActiveFn isAppThemed = Find<ActiveFn>("IsAppThemed");
    AppPropertiesFn appProperties = Find<AppPropertiesFn>("GetThemeAppProperties");

    template <typename Fn>
    Fn Find(const char* name) const
    {
        return module ? reinterpret_cast<Fn>(::GetProcAddress(module.Get(), name)) : nullptr;
    }
    // Every function found and styles on for this program now (the user may switch them).
    bool Usable() const
    {
        return open && close && drawBackground && contentRect && partSize && isActive && isAppThemed &&
               appProperties && isActive() && isAppThemed();
    }
    // Usable, and windows' frames and scroll bars are drawn with styles too.
    bool NonClientStyled() const { return Usable() && (appProperties() & STAP_ALLOW_NONCLIENT) != 0; }
};

const SThemeFunctions& ThemeFunctions();
