/*
 * Holds an FTP control conversation over a socket of its own and reads folder listings through
 * passive data connections. Open logs in and learns what the server offers; List then enters the
 * folder, and ListOnce opens a data connection, asks for the listing and feeds it to the parser.
 * Each Command sends one line and reads one reply, so replies must be read to their end or later
 * commands get the wrong ones. Failures travel as CInternetException; List turns them into a
 * result and a text, while Open closes the connection and passes them on.
 */
#include "ftp/FtpControl.h"

#include "framework/inet/Internet.h"
#include "ftp/FtpLink.h"
#include "ftp/FtpListParser.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>

namespace
{
// Answers longer than this many lines are cut (a FEAT list is a few dozen).
constexpr int kMaxReplyLines = 1000;
// A listing is read in blocks of this size.
constexpr size_t kListingBlock = 256 * 1024;

std::string ToUtf8(const CString& text)
{
    if (text.IsEmpty())
        return std::string();
    // The first call only measures, as UTF-8 may need more bytes than the text has characters: "é"
    // is one character and two bytes. With the length given, no closing zero is counted.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.GetString(), text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.GetString(), text.GetLength(), &bytes[0], length, nullptr, nullptr);
    return bytes;
}

CString FromUtf8(const std::string& bytes)
{
    CString text;
    // With no strict flag, bytes that are not valid UTF-8 become replacement characters instead of
    // failing the whole answer.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (length > 0)
    {
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.GetBuffer(length), length);
        text.ReleaseBuffer(length);
    }
    return text;
}

// The answer's three digits, 0 when the line does not start with them.
int CodeOf(const std::string& line)
{
    if (line.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i)
    {
        if (line[i] < '0' || line[i] > '9')
            return 0;
    }
    return std::atoi(line.substr(0, 3).c_str());
}

[[noreturn]] void ThrowServerAnswer(const SFtpReply& reply)
{
    // The server's words travel in the exception, where ExceptionText prefers them to the system's
    // message.
    CInternetException error(ERROR_INTERNET_EXTENDED_ERROR);
    error.m_strServerText = reply.text;
    throw error;
}

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": the port; 0 when unreadable.
INTERNET_PORT PassivePort(const CString& text)
{
    const int open = text.Find(L'(');
    // Some servers leave out the brackets: "227 10,0,0,1,19,137" is then read from behind the code
    // and its blank. The first four numbers go unused, since the data connection is made to the
    // control connection's peer.
    const CString inside = open >= 0 ? text.Mid(open + 1) : text.Mid(4);
    int numbers[6] = {};
    if (swscanf(inside.GetString(), L"%d,%d,%d,%d,%d,%d", &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                &numbers[4], &numbers[5]) != 6)
        return 0;
    // Both are bytes of the port, high one first: 19,137 gives 19 * 256 + 137 = 5001.
    if (numbers[4] < 0 || numbers[4] > 255 || numbers[5] < 0 || numbers[5] > 255)
        return 0;
    return static_cast<INTERNET_PORT>(numbers[4] * 256 + numbers[5]);
}

// "229 Entering Extended Passive Mode (|||port|)": the port; 0 when unreadable.
INTERNET_PORT ExtendedPassivePort(const CString& text)
{
    const int open = text.Find(L'(');
    // Room for the bracket, three delimiters and at least one more character, so that the indexing
    // below stays inside the text.
    if (open < 0 || text.GetLength() < open + 5)
        return 0;
    const wchar_t delimiter = text[open + 1];
    if (text[open + 2] != delimiter || text[open + 3] != delimiter)
        return 0;
    wchar_t* end = nullptr;
    // For "(|||6446|)" this reads 6446 and stops at the delimiter. Other text behind the digits,
    // or a port of 65536 that the cast would turn into 0, is refused.
    const unsigned long port = std::wcstoul(text.GetString() + open + 4, &end, 10);
    return end && *end == delimiter && port > 0 && port < 65536 ? static_cast<INTERNET_PORT>(port) : 0;
}

CString ExceptionText(CInternetException& e)
{
    // A server's answer is its own best explanation.
    return e.m_dwError == ERROR_INTERNET_EXTENDED_ERROR && !e.m_strServerText.IsEmpty() ? e.m_strServerText
                                                                                         : e.GetErrorMessage();
}
} // namespace

// The sockets are given the flag's address, so it must outlive this object.
CFtpControl::CFtpControl(const std::atomic<bool>& cancel, DWORD connectTimeoutMs, DWORD receiveTimeoutMs)
    : m_cancel(cancel), m_connectTimeoutMs(connectTimeoutMs), m_receiveTimeoutMs(receiveTimeoutMs), m_control(&cancel)
{
}

std::string CFtpControl::ReadLine()
{
    for (;;)
    {
        // One Receive may bring half a line or several. What follows the newline stays in
        // m_received for the next call.
        const size_t newline = m_received.find('\n');
        if (newline != std::string::npos)
        {
            std::string line = m_received.substr(0, newline);
            m_received.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        if (m_received.size() > kMaxFtpListingLine)
        {
            // An answer line without end: the server is not speaking FTP.
            m_control.Close();
            AfxThrowInternetException(1, ERROR_INTERNET_INVALID_OPERATION);
        }
        char block[4096];
        // Zero bytes mean that the server closed the connection, here in the middle of an answer.
        const size_t read = m_control.Receive(block, sizeof(block), m_receiveTimeoutMs);
        if (read == 0)
        {
            m_control.Close();
            AfxThrowInternetException(1, ERROR_INTERNET_CONNECTION_ABORTED);
        }
        m_received.append(block, read);
    }
}

SFtpReply CFtpControl::ReadReply()
{
    SFtpReply reply;
    std::string line = ReadLine();
    reply.code = CodeOf(line);
    std::string text = line;
    // "123-" opens an answer of many lines that "123 " closes.
    if (reply.code && line.size() > 3 && line[3] == '-')
    {
        // "211-Features" ends at "211 End"; a line between them that starts with a blank or with
        // "211-" does not close it.
        const std::string last = line.substr(0, 3) + " ";
        for (int lines = 1;; ++lines)
        {
            line = ReadLine();
            // Lines past the limit are still read, only not kept; left in the buffer, they would
            // be taken for the next command's reply.
            if (lines < kMaxReplyLines)
                text += "\n" + line;
            if (line.compare(0, 4, last) == 0)
                break;
        }
    }
    reply.text = FromUtf8(text);
    reply.text.Trim();
    return reply;
}

SFtpReply CFtpControl::Command(const CString& command)
{
    // Checked before anything is sent: CR LF ends a command, so a line break inside the text would
    // make two commands with two replies.
    if (!IsProtocolText(command))
        AfxThrowInternetException(1, ERROR_INVALID_PARAMETER);
    const std::string line = ToUtf8(command) + "\r\n";
    m_control.Send(line.data(), line.size(), m_receiveTimeoutMs);
    return ReadReply();
}

void CFtpControl::Open(const SFtpLogin& login)
{
    m_control.Close();
    // Bytes left from an earlier connection would be read as the new server's greeting.
    m_received.clear();
    m_control.Connect(login.address, login.port, m_connectTimeoutMs);
    try
    {
        SFtpReply reply = ReadReply();
        while (reply.Is(1)) // "120 ready in a moment"
            reply = ReadReply();
        if (!reply.Is(2))
            ThrowServerAnswer(reply);
        const bool anonymous = login.user.IsEmpty();
        reply = Command(L"USER " + (anonymous ? CString(L"anonymous") : login.user));
        // 331 asks for a password. A server that accepts the name alone answers 2xx, and PASS is
        // left out.
        if (reply.code == 331)
            reply = Command(L"PASS " + (anonymous ? CString(L"anonymous@") : login.password));
        if (!reply.Is(2))
            ThrowServerAnswer(reply);
        // A refusal is no error here: servers without FEAT are still used.
        reply = Command(L"FEAT");
        if (reply.Is(2))
        {
            // One feature a line, each after a blank.
            CString features = L"\n" + reply.text + L"\n";
            features.MakeUpper();
            // MLST in the feature list stands for MLSD too. The newline and blank in front tie the
            // match to the start of a line.
            m_bMlsd = features.Find(L"\n MLST") >= 0;
            m_bEpsv = features.Find(L"\n EPSV") >= 0;
            if (features.Find(L"\n UTF8") >= 0)
                Command(L"OPTS UTF8 ON");
        }
        // Listings are text, so ASCII type is set once for the session.
        reply = Command(L"TYPE A");
        if (!reply.Is(2))
            ThrowServerAnswer(reply);
    }
    catch (CInternetException&)
    {
        // A connection that is only half logged in must not be used for commands.
        m_control.Close();
        throw;
    }
}

// False with an empty error means that both passive commands were refused; false with a text means
// an answer without a readable port. A failed connection throws.
bool CFtpControl::OpenData(CTcpSocket& data, CString& error)
{
    // Extended passive first where the server offers it (or speaks IPv6, where PASV cannot).
    const bool extendedFirst = m_bEpsv || m_control.IsPeerIPv6();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // When extended comes first, attempt 0 sends EPSV and attempt 1 PASV; otherwise the other
        // way round.
        const bool extended = (attempt == 0) == extendedFirst;
        const SFtpReply reply = Command(extended ? L"EPSV" : L"PASV");
        if (!reply.Is(2))
            continue;
        const INTERNET_PORT port = extended ? ExtendedPassivePort(reply.text) : PassivePort(reply.text);
        if (!port)
        {
            error = reply.text;
            return false;
        }
        data.ConnectToPeerOf(m_control, port, m_connectTimeoutMs);
        return true;
    }
    return false;
}

FtpOwnListing CFtpControl::ListOnce(const CString& path, bool mlsd, std::vector<SFtpEntry>& entries, CString& error)
{
    CTcpSocket data(&m_cancel);
    CString dataError;
    // In passive mode the client connects, so the data connection is made before the command that
    // fills it.
    if (!OpenData(data, dataError))
    {
        if (dataError.IsEmpty())
            return FtpOwnListing::PassiveRefused;
        error = dataError;
        return FtpOwnListing::Failed;
    }
    SFtpReply reply = Command(mlsd ? L"MLSD" : L"LIST");
    // A 1xx reply announces the transfer; a second reply closes it and is read after the data.
    if (!reply.Is(1))
    {
        error = reply.text;
        // The server named MLST but does not take MLSD: LIST is asked instead.
        return mlsd && (reply.code == 500 || reply.code == 502 || reply.code == 504) ? FtpOwnListing::PassiveRefused
                                                                                      : FtpOwnListing::Failed;
    }
    CFtpListingReader reader(mlsd ? FtpListForm::Mlsd : FtpListForm::List, entries);
    // On the heap, as 256 KB would take a large part of a thread's usual 1 MB stack.
    std::unique_ptr<char[]> block(new char[kListingBlock]);
    for (;;)
    {
        const size_t read = data.Receive(block.get(), kListingBlock, m_receiveTimeoutMs);
        if (read == 0)
            break;
        if (!reader.Add(block.get(), read))
        {
            // Endless or absurd: the control connection is given up with the listing.
            m_control.Close();
            entries.clear();
            error.Format(L"The folder %s lists more than %u MB; it was not read.", path.GetString(),
                         static_cast<unsigned>(kMaxFtpListingBytes >> 20));
            return FtpOwnListing::Failed;
        }
    }
    reader.Finish();
    data.Close();
    // The end of the data does not prove the listing whole; the server's 2xx does. Without it the
    // entries already parsed are thrown away.
    reply = ReadReply();
    if (!reply.Is(2))
    {
        entries.clear();
        error = reply.text;
        return FtpOwnListing::Failed;
    }
    return FtpOwnListing::Listed;
}

FtpOwnListing CFtpControl::List(const CString& path, std::vector<SFtpEntry>& entries, CString& error)
{
    entries.clear();
    m_bDropped = false;
    try
    {
        // The folder is entered, not named to LIST: a server may read a name as options or
        // a pattern.
        const SFtpReply entered = Command(L"CWD " + (path.IsEmpty() ? CString(L"/") : path));
        if (!entered.Is(2))
        {
            // 421 is the server's notice that it is closing the connection, so this end is closed
            // too.
            m_bDropped = entered.code == 421;
            if (m_bDropped)
                m_control.Close();
            error = entered.text;
            return FtpOwnListing::Failed;
        }
        FtpOwnListing result = ListOnce(path, m_bMlsd, entries, error);
        // Refused with the server's answer: MLSD was refused, not passive mode.
        if (result == FtpOwnListing::PassiveRefused && m_bMlsd && !error.IsEmpty())
        {
            // Remembered, so later folders go straight to LIST. The CWD above still holds for the
            // second attempt.
            m_bMlsd = false;
            error.Empty();
            result = ListOnce(path, false, entries, error);
        }
        return result;
    }
    catch (CInternetException& e)
    {
        // Set for a connection the other side ended, not for a timeout or other error. The control
        // connection is closed in each case, because an unread reply may still be on its way.
        m_bDropped = e.m_dwError == ERROR_INTERNET_CONNECTION_ABORTED || e.m_dwError == ERROR_INTERNET_CONNECTION_RESET;
        m_control.Close();
        entries.clear();
        error = ExceptionText(e);
    }
    return FtpOwnListing::Failed;
}
