// A URL's password never goes where a document's path is shown or stored.
#include "core/UrlParts.h"

#include <gtest/gtest.h>

TEST(UrlPasswordTest, RemovesThePasswordAndItsColonOnly)
{
    const struct
    {
        const wchar_t* url;
        const wchar_t* expected;
    } cases[] = {
        {L"ftp://u:p@h/a.txt", L"ftp://u@h/a.txt"},
        {L"http://u:p@h:8080/x", L"http://u@h:8080/x"},
        {L"HTTPS://u:p@h", L"HTTPS://u@h"},
        {L"ftp://u:p@ss@h/x", L"ftp://u@h/x"},  // "@" in the password: the last one ends it
        {L"ftp://u:p:w@h/x", L"ftp://u@h/x"},   // ":" in the password: the first one starts it
        {L"ftp://u@h/x", L"ftp://u@h/x"},
        {L"ftp://u:@h/x", L"ftp://u@h/x"},
        {L"http://h/a:b", L"http://h/a:b"},
        {L"http://h/a:b@c", L"http://h/a:b@c"}, // after the path nothing is a password
        {L"http://h:80/x", L"http://h:80/x"},
        {L"C:\\dir\\a:b@c.txt", L"C:\\dir\\a:b@c.txt"},
        {L"\\\\server\\share\\a.txt", L"\\\\server\\share\\a.txt"},
        {L"file://u:p@h/x", L"file://u:p@h/x"},
        {L"", L""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CString(test.expected), RemoveUrlPassword(test.url)) << CStringA(test.url).GetString();
}
