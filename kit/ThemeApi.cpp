/*
 * Keeps the one function table, built on the first call.
 */
#include "kit/ThemeApi.h"

const SThemeFunctions& ThemeFunctions()
{
    static const SThemeFunctions functions;
    return functions;
}
