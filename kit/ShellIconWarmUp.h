// CShellIconWarmUp: readies the shell's system image lists on a thread of their own.
//
// The first use of those lists makes the shell load its standard icons into a list of each
// size: about a tenth of a second. The file browser and the new-file lists need them while
// the main window is being built. Started early, that work runs beside the building instead
// of inside it: a first user on another thread meanwhile waits inside the shell for the
// lists, as the shell makes every caller do while they are being made.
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
