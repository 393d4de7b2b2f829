#include "framework/inet/FtpConnectionLender.h"

namespace
{
IFtpConnectionLender* g_lender = nullptr;
}

IFtpConnectionLender* GetFtpConnectionLender()
{
    return g_lender;
}

void SetFtpConnectionLender(IFtpConnectionLender* lender)
{
    g_lender = lender;
}
