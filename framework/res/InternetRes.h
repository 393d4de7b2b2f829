// The texts of internet failures by cause (framework/inet/InternetFailure.h), in
// framework/res/Framework.rc: without a server, and with the server as %s.
#pragma once

#define AFX_IDP_INET_LOGIN_REFUSED 61790
#define AFX_IDP_INET_NOT_REACHABLE 61791
#define AFX_IDP_INET_CONNECTION_LOST 61792
#define AFX_IDP_INET_TIMED_OUT 61793
#define AFX_IDP_INET_OTHER 61794 // the code as %lu
#define AFX_IDP_INET_SERVER_LOGIN_REFUSED 61795
#define AFX_IDP_INET_SERVER_NOT_REACHABLE 61796
#define AFX_IDP_INET_SERVER_CONNECTION_LOST 61797
#define AFX_IDP_INET_SERVER_TIMED_OUT 61798
#define AFX_IDP_INET_SERVER_OTHER 61799 // the server, then the failure's text
