#include "kit/ShellIconWarmUp.h"

#include "kit/ShellItemIds.h"

#include <system_error>

CShellIconWarmUp::CShellIconWarmUp()
{
    try
    {
        // Only the lists: the icons of particular folders are left to the window that shows
        // them. Looked up here as well (the desktop's folders, each a trip through the shell's
        // folder objects), they held the interface thread up for seconds on a busy two-core
        // machine, where it wanted the same icons at the same time.
        m_thread = std::thread([] {
            ShellItems::SystemSmallImages();
            ShellItems::SystemLargeImages();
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
