// How a clicked URL link of formatted text is opened. Only web and mail addresses leave the
// program: an "http://", "https://" or "mailto:" URL with no blank or control character goes
// to the opener, whose default hands it to the shell's "open" verb; anything else (file:,
// paths, program names, script URLs) does nothing, so a link never starts a program.
//
// The opener is one replaceable function: a test or the probe puts its own in place to record
// the URLs instead of opening them. User-interface thread.
#pragma once

#include "framework/base/String.h"

#include <functional>

using HtmlUrlOpener = std::function<void(const CString& url, int show)>;

// Puts an opener in place (an empty one restores the shell's) and answers the one before.
HtmlUrlOpener SetHtmlUrlOpener(HtmlUrlOpener opener);

// Whether the URL may be opened: the scheme (any case) and the characters as above.
bool IsOpenableLinkUrl(const CString& url);

// Hands an openable URL to the opener; false (nothing done) for any other text.
bool OpenLinkUrl(const CString& url, int show);
