// CShellIconWarmUp: readies the shell's system image lists, and the icons of the desktop's
// folders, on a thread of its own.
//
// The first use of those lists makes the shell load its standard icons into a list of each
// size, and each new icon is added to all of them: about a tenth of a second for the lists
// and as much again for the folders the file browser shows first. The file browser and the
// new-file lists need them while the main window is being built and right after its first
// paint. Started early, that work runs beside the building instead of inside it: a first
// user on another thread meanwhile waits inside the shell for the lists, as the shell makes
// every caller do while they are being made.
// Nothing is lost when the thread cannot start: the first user then makes the lists. The
// destructor waits for the thread. Made and destroyed on one thread; nothing throws.
#pragma once

#include <thread>

class CShellIconWarmUp
{
public:
    CShellIconWarmUp();
    ~CShellIconWarmUp();
    CShellIconWarmUp(const CShellIconWarmUp&) = delete;
    CShellIconWarmUp& operator=(const CShellIconWarmUp&) = delete;

private:
    std::thread m_thread;
};
