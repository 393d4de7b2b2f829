// The program's entry: the one application object and the framework's start.
#include "app/QuilvernApp.h"

CQuilvernApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
