#include "kit/ShellIconWarmUp.h"

#include "kit/ShellItemIds.h"

#include <objbase.h>

#include <system_error>

namespace
{
// The file browser's first picture: the desktop and the folders on it, each closed and
// open. The shell keeps every icon it looked up, for every thread.
void LookUpDesktopIcons()
{
    CItemIdList root;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, root.Receive())))
        return;
    ShellItems::IconIndex(root.Get(), FALSE);
    ShellItems::IconIndex(root.Get(), TRUE);
    CComPointer<IShellFolder> desktop = ShellItems::Desktop();
    CComPointer<IEnumIDList> items;
    if (!desktop || desktop->EnumObjects(nullptr, SHCONTF_FOLDERS, items.Receive()) != S_OK || !items)
        return;
    for (;;)
    {
        CItemIdList child; // on the desktop the relative list is the absolute one
        ULONG fetched = 0;
        if (items->Next(1, child.Receive(), &fetched) != S_OK || fetched == 0)
            break;
        ShellItems::IconIndex(child.Get(), FALSE);
        ShellItems::IconIndex(child.Get(), TRUE);
    }
}
}

CShellIconWarmUp::CShellIconWarmUp()
{
    try
    {
        m_thread = std::thread([] {
            // The shell's icon lookups may use COM on the calling thread.
            const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            ShellItems::SystemSmallImages();
            ShellItems::SystemLargeImages();
            LookUpDesktopIcons();
            if (SUCCEEDED(com))
                ::CoUninitialize();
        });
    }
    catch (const std::system_error&)
    {
        // No thread: the first user makes the lists itself.
    }
}

CShellIconWarmUp::~CShellIconWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}
