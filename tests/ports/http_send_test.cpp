#include "ports/uHTTPSend.h"

#include <gtest/gtest.h>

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
    for (const auto& c : cases) {
        const auto url = THTTPUrl::Parse(c.Url);
        EXPECT_EQ(url.Ok, c.Ok) << c.Url;
        if (!c.Ok)
            continue;
        EXPECT_EQ(url.Host, c.Host) << c.Url;
        EXPECT_EQ(url.Port, c.Port) << c.Url;
        EXPECT_EQ(url.HostHeader, c.HostHeader) << c.Url;
        EXPECT_EQ(url.Path, c.Path) << c.Url;
    }
    EXPECT_TRUE(THTTPUrl::Parse("https://host/").Unsupported);
}

TEST(HTTPSend, BasicAuthorizationValue)
{
    EXPECT_EQ(THTTPSend::BasicAuthorization("user", "pw"), "Basic dXNlcjpwdw==");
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
    EXPECT_TRUE(http.Document.empty());
    EXPECT_FALSE(http.HTTPMethod("GET", ""));
}

} // namespace
