/*
 * Tests an HTTP client's pieces without a server: splitting a URL, building the login header,
 * refusing unusable URLs and reading a reply. The reply reader is fed through a local socket pair,
 * which lets a single thread write a whole reply first and then have it read. Document is used in
 * both directions: it holds the request body before a call and the reply body after it.
 */
#include "ports/uHTTPSend.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

TEST(HTTPUrl, PartsOfAUrl)
{
    struct TCase {
        const char* Url;
        bool Ok;
        const char* Host;
        const char* Port;
        const char* HostHeader;
        const char* Path;
    } cases[] = {
        {"http://127.0.0.1:8080/dev/x?a=1", true, "127.0.0.1", "8080", "127.0.0.1:8080", "/dev/x?a=1"},
        {"HTTP://example.org", true, "example.org", "80", "example.org", "/"},
        {"127.0.0.1:81/p", true, "127.0.0.1", "81", "127.0.0.1:81", "/p"},
        {"http://user:pw@host/p#frag", true, "host", "80", "host", "/p"},
        {"http://[::1]:90/", true, "::1", "90", "[::1]:90", "/"},
        {"http://host?q", true, "host", "80", "host", "/?q"},
        {"https://host/", false, "", "80", "", "/"},
        {"http://:80/", false, "", "80", ":80", "/"},
        {"http://host:abc/", false, "", "80", "host:abc", "/"},
    };
    // The scheme may be missing or in capitals, and the port defaults to 80. Login and fragment
    // are dropped, and a query without a path gets a "/" in front. An IPv6 address loses its
    // brackets in Host but keeps them in HostHeader.
    for (const auto& c : cases) {
        const auto url = THTTPUrl::Parse(c.Url);
        EXPECT_EQ(url.Ok, c.Ok) << c.Url;
        // For a refused URL just the Ok flag is checked; the other columns of those rows are not
        // compared.
        if (!c.Ok)
            continue;
        EXPECT_EQ(url.Host, c.Host) << c.Url;
        EXPECT_EQ(url.Port, c.Port) << c.Url;
        EXPECT_EQ(url.HostHeader, c.HostHeader) << c.Url;
        EXPECT_EQ(url.Path, c.Path) << c.Url;
    }
    // An unsupported scheme is marked as such, beyond merely not being Ok.
    EXPECT_TRUE(THTTPUrl::Parse("https://host/").Unsupported);
}

TEST(HTTPSend, BasicAuthorizationValue)
{
    EXPECT_EQ(THTTPSend::BasicAuthorization("user", "pw"), "Basic dXNlcjpwdw==");
    // An empty password still leaves the colon: "a:" is two bytes, hence one "=" of padding. Only
    // when both parts are empty is there no header value at all.
    EXPECT_EQ(THTTPSend::BasicAuthorization("a", ""), "Basic YTo=");
    EXPECT_EQ(THTTPSend::BasicAuthorization("ab", "c"), "Basic YWI6Yw==");
    EXPECT_EQ(THTTPSend::BasicAuthorization("", ""), "");
}

TEST(HTTPSend, UnsupportedSchemeOrUnusableUrlFailsWithoutRequest)
{
    THTTPSend http;
    http.Document = "#1F1;";
    EXPECT_FALSE(http.HTTPMethod("POST", "https://127.0.0.1:1/"));
    EXPECT_EQ(http.ResultCode(), 0);
    // The request body must not remain after a failure, or a caller could take it for a reply.
    EXPECT_TRUE(http.Document.empty());
    EXPECT_FALSE(http.HTTPMethod("GET", ""));
}

} // namespace

// The reply reader on its own, over a socket pair whose far end writes the
// reply and hangs up: the body's three framings, interim replies, a cut
// reply, and the document kept up to its cap.
TEST(HTTPSend, ReplyReaderOnAGivenSocket)
{
    struct Row {
        const char* name;
        std::string method;
        std::string reply;
        bool answered;
        int status;
        std::string document;
    };
    // A counted body ends after its 5 bytes, whatever follows. The chunks of 3 and 2 bytes join to
    // "#5F1;". Three bytes of a promised nine count as no answer, with status 0 and an empty
    // document, whereas a body over the cap is a full answer cut to 256 of its 300 bytes.
    const Row rows[] = {
        {"counted", "GET", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n#5F1;ignored", true, 200, "#5F1;"},
        {"chunked with a trailer", "POST",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n#5F\r\n2\r\n1;\r\n0\r\nX-T: y\r\n\r\n", true, 200,
         "#5F1;"},
        {"to the end", "GET", "HTTP/1.0 404 Not Found\r\n\r\nweg", true, 404, "weg"},
        {"no content", "POST", "HTTP/1.1 204 No Content\r\n\r\n", true, 204, ""},
        {"interim first", "GET", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true,
         200, "ok"},
        {"head has no body", "HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n", true, 200, ""},
        {"cut body", "GET", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", false, 0, ""},
        {"no status line", "GET", "hallo\r\n\r\n", false, 0, ""},
        {"nothing", "GET", "", false, 0, ""},
        {"kept up to the cap", "GET", "HTTP/1.1 200 OK\r\n\r\n" + std::string(300, 'x'), true, 200,
         std::string(256, 'x')},
    };
    for (const Row& r : rows) {
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        // Nobody reads yet, so this relies on the replies being short enough for the socket's
        // buffer; a larger one would block here for good.
        ASSERT_EQ(::write(ends[1], r.reply.data(), r.reply.size()), static_cast<ssize_t>(r.reply.size()));
        ::close(ends[1]);
        // With the far end closed, the reader sees the end of the data after the last byte. That
        // ends a body without a length and exposes a cut one, where an open end would leave it
        // waiting.
        THTTPSend client;
        client.MaxDocument = 256;
        // The test keeps ownership of the socket and closes it itself once the results are
        // checked.
        EXPECT_EQ(client.ReadReply(ends[0], r.method), r.answered) << r.name;
        EXPECT_EQ(client.ResultCode(), r.status) << r.name;
        EXPECT_EQ(client.Document, r.document) << r.name;
        ::close(ends[0]);
    }
}
