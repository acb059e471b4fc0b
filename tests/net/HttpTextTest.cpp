#include "net/HttpDocFileName.h"
#include "net/HttpRelocation.h"
#include "net/HttpRequestText.h"
#include "net/HttpTunnel.h"
#include "net/HttpUrl.h"

#include <gtest/gtest.h>

namespace {

void ExpectParts(const std::string& url, const THttpUrlParts& want)
{
    const THttpUrlParts got = ParseURL(url);
    EXPECT_EQ(got.Proto, want.Proto) << url;
    EXPECT_EQ(got.User, want.User) << url;
    EXPECT_EQ(got.Pass, want.Pass) << url;
    EXPECT_EQ(got.Host, want.Host) << url;
    EXPECT_EQ(got.Port, want.Port) << url;
    EXPECT_EQ(got.Path, want.Path) << url;
}

TEST(ParseURL, SplitsEveryForm)
{
    ExpectParts("", {});
    ExpectParts("http://www.Host.com", {"http", "", "", "www.Host.com", "", ""});
    ExpectParts("http://host:8080/a/b.jpg?x=1:2@3", {"http", "", "", "host", "8080", "/a/b.jpg?x=1:2@3"});
    ExpectParts("ftp://user:pw:x@host:21/f", {"ftp", "user", "pw:x", "host", "21", "/f"});
    ExpectParts("http://user@host/", {"http", "user", "", "host", "", "/"});
    ExpectParts("http://u:p@host", {"http", "u", "p", "host", "", ""});
    ExpectParts("/path/x.html", {"http", "", "", "", "", "/path/x.html"});
    ExpectParts("/", {"http", "", "", "", "", ""});
    ExpectParts("HTTP:/abs", {"http", "", "", "", "", "/abs"});
    ExpectParts("mailto:someone@example.com", {"mailto", "someone", "", "example.com", "", ""});
    ExpectParts("host.com:81/p", {"", "", "", "host.com", "81", "/p"});
    ExpectParts("picture.jpg", {"", "", "", "picture.jpg", "", ""});
}

TEST(DocFileName, LastPartWithoutQuery)
{
    EXPECT_EQ(DocFileNameFromPath(""), "document.htm");
    EXPECT_EQ(DocFileNameFromPath("/"), "document.htm");
    EXPECT_EQ(DocFileNameFromPath("/pics/summer/"), "summer");
    EXPECT_EQ(DocFileNameFromPath("/a/show.cgi?id=3/4"), "4");
    EXPECT_EQ(DocFileNameFromPath("/a/show.cgi?id=3"), "show.cgi");
    EXPECT_EQ(DocFileNameFromPath("/" + std::string(300, 'n')), std::string(255, 'n'));
    EXPECT_EQ(FixDocFileNameForType("setup.EXE", "text/html"), "setup.htm");
    EXPECT_EQ(FixDocFileNameForType("setup.exe", "application/octet-stream"), "setup.exe");
    EXPECT_EQ(FixDocFileNameForType("page.html", "text/html"), "page.html");
}

TEST(RequestText, DefaultGetIsFourLines)
{
    THttpRequestHeader h;
    h.Method = "GET";
    h.Path = "/";
    h.Accept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
    h.Agent = "Mozilla/3.0 (compatible)";
    h.TargetHost = "www.host.com";
    EXPECT_EQ(RequestHeaderLines(h),
              (std::vector<std::string>{"GET / HTTP/1.0", "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*",
                                        "User-Agent: Mozilla/3.0 (compatible)", "Host: www.host.com"}));
}

TEST(RequestText, EveryOptionalLineInItsPlace)
{
    THttpRequestHeader h;
    h.Method = "POST";
    h.Path = "/form";
    h.Sender = "me@host";
    h.Accept = "*/*";
    h.Reference = "http://ref/";
    h.ContentTypePost = "application/x-www-form-urlencoded";
    h.Agent = "A";
    h.TargetHost = "t";
    h.NoCache = true;
    h.PostSize = 12;
    h.ModifiedSince = 36500 + (15 * 3600 + 4 * 60 + 5) / 86400.0;
    h.Username = "Aladdin";
    h.Password = "open sesame";
    h.Proxy = "proxy";
    h.ProxyUsername = "pu";
    h.ProxyPassword = "pp";
    h.Cookie = "a=b";
    EXPECT_EQ(RequestHeaderLines(h),
              (std::vector<std::string>{"POST /form HTTP/1.0", "From: me@host", "Accept: */*", "Referer: http://ref/",
                                        "Content-Type: application/x-www-form-urlencoded", "User-Agent: A", "Host: t",
                                        "Pragma: no-cache", "Content-Length: 12",
                                        "If-Modified-Since: Mon, 06 Dec 1999 15:04:05 GMT",
                                        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==",
                                        "Proxy-Authorization: Basic cHU6cHA=", "Cookie: a=b"}));
    h.Method = "HEAD";
    h.Proxy.clear();
    const auto lines = RequestHeaderLines(h);
    EXPECT_EQ(lines[0], "HEAD /form HTTP/1.0");
    for (const auto& l : lines) {
        EXPECT_NE(l.rfind("Content-", 0), 0u) << l;
        EXPECT_NE(l.rfind("Proxy-", 0), 0u) << l;
    }
}

TEST(RequestText, ControlBytesFromUrlsNeverSplitALine)
{
    THttpRequestHeader h;
    h.Method = "GET";
    h.Path = "/a\r\nX-Evil: 1\x7f";
    h.TargetHost = "h\rx";
    const auto lines = RequestHeaderLines(h);
    EXPECT_EQ(lines[0], "GET /a%0D%0AX-Evil: 1%7F HTTP/1.0");
    EXPECT_EQ(lines[1], "Host: h%0Dx");
}

TEST(RequestText, Base64AndDates)
{
    EXPECT_EQ(EncodeBase64(""), "");
    EXPECT_EQ(EncodeBase64("f"), "Zg==");
    EXPECT_EQ(EncodeBase64("fo"), "Zm8=");
    EXPECT_EQ(EncodeBase64("foo"), "Zm9v");
    EXPECT_EQ(EncodeBase64("\xff\xfe\xfd\x00"), "//79");
    EXPECT_EQ(FormatHttpDate(36526.5), "Sat, 01 Jan 2000 12:00:00");
    EXPECT_EQ(FormatHttpDate(36585), "Tue, 29 Feb 2000 00:00:00");
    EXPECT_EQ(FormatHttpDate(2), "Mon, 01 Jan 1900 00:00:00");
}

THttpTarget Relocated(const std::string& value, bool proxy)
{
    THttpTarget t{proxy ? "proxy" : "old.host", proxy ? "3128" : "8080", "old.host", "8080", "/dir/page.html"};
    ApplyRelocation(t, value, proxy);
    return t;
}

TEST(Relocation, EveryFormOfLocation)
{
    auto t = Relocated("/new/path?q", false);
    EXPECT_EQ(t.HostName, "old.host");
    EXPECT_EQ(t.ConnectPort, "8080");
    EXPECT_EQ(t.Path, "/new/path?q");

    t = Relocated("http://other.host:81/x", false);
    EXPECT_EQ(t.HostName, "other.host");
    EXPECT_EQ(t.TargetHost, "other.host");
    EXPECT_EQ(t.ConnectPort, "81");
    EXPECT_EQ(t.Path, "/x");

    t = Relocated("http://other.host/x", false); // a new host without a port is on port 80
    EXPECT_EQ(t.ConnectPort, "80");

    t = Relocated("picture.jpg", false); // a bare name parses as a host
    EXPECT_EQ(t.HostName, "old.host");
    EXPECT_EQ(t.ConnectPort, "8080");
    EXPECT_EQ(t.Path, "http://old.host:8080/picture.jpg");

    t = Relocated("http:/abs", false);
    EXPECT_EQ(t.HostName, "old.host");
    EXPECT_EQ(t.Path, "http://old.host:8080/abs");

    t = Relocated("/a\r\nHost: evil", false);
    EXPECT_EQ(t.Path, "/a%0D%0AHost: evil");
    t = Relocated("http://evil\r/x", false);
    EXPECT_EQ(t.HostName, "evil%0D");
}

TEST(Relocation, ThroughAProxyTheConnectionStays)
{
    auto t = Relocated("/new", true);
    EXPECT_EQ(t.HostName, "proxy");
    EXPECT_EQ(t.ConnectPort, "3128");
    EXPECT_EQ(t.Path, "http://old.host:8080/new");

    t = Relocated("http://other.host/x", true);
    EXPECT_EQ(t.HostName, "proxy");
    EXPECT_EQ(t.TargetHost, "other.host");
    EXPECT_EQ(t.Path, "http://other.host/x");

    t = Relocated("name.html", true);
    EXPECT_EQ(t.Path, "http://old.host:8080/name.html");
}

struct TSchemeCase {
    const char* value;
    bool fromTls, viaProxy;
    bool tls;
    std::string connectPort, path;
};

// The scheme of a location decides TLS and the default port; without one the target's stays.
TEST(Relocation, TheSchemeDecidesTlsAndTheDefaultPort)
{
    const TSchemeCase cases[] = {
        {"https://other.host/x", false, false, true, "443", "/x"},
        {"HTTPS://other.host:8443/x", false, false, true, "8443", "/x"},
        {"http://other.host/x", true, false, false, "80", "/x"},
        {"/new", true, false, true, "8080", "/new"},
        {"picture.jpg", true, false, true, "8080", "https://old.host:8080/picture.jpg"},
        {"picture.jpg", false, false, false, "8080", "http://old.host:8080/picture.jpg"},
        {"https://other.host/x", false, true, true, "3128", "https://other.host/x"},
        {"name.html", true, true, true, "3128", "https://old.host:8080/name.html"},
    };
    for (const TSchemeCase& c : cases) {
        THttpTarget t{c.viaProxy ? "proxy" : "old.host", c.viaProxy ? "3128" : "8080", "old.host", "8080",
                      "/dir/page.html", c.fromTls};
        ApplyRelocation(t, c.value, c.viaProxy);
        EXPECT_EQ(t.Tls, c.tls) << c.value;
        EXPECT_EQ(t.ConnectPort, c.connectPort) << c.value;
        EXPECT_EQ(t.Path, c.path) << c.value;
    }
}

TEST(Tunnel, TheConnectRequestNamesTheHostAndPortAndTheProxyUser)
{
    EXPECT_EQ(TunnelRequestText("pics.test", "443", "", ""),
              "CONNECT pics.test:443 HTTP/1.0\r\nHost: pics.test:443\r\n\r\n");
    EXPECT_EQ(TunnelRequestText("pics.test\r\nX: y", "8443", "ann", "secret"),
              "CONNECT pics.test%0D%0AX: y:8443 HTTP/1.0\r\nHost: pics.test%0D%0AX: y:8443\r\n"
              "Proxy-Authorization: Basic YW5uOnNlY3JldA==\r\n\r\n");
}

struct TTunnelCase {
    std::string bytes;
    TTunnelReply::TKind kind;
    int status;
    size_t length;
};

TEST(Tunnel, TheProxyReplyOpensOrRefusesTheTunnel)
{
    const TTunnelCase cases[] = {
        {"HTTP/1.0 200 Connection established\r\n", TTunnelReply::NeedMore, 0, 0},
        {"HTTP/1.0 200 Connection established\r\nProxy-agent: p\r\n\r\n", TTunnelReply::Open, 200, 55},
        {"HTTP/1.1 204 OK\r\n\r\n", TTunnelReply::Open, 204, 19},
        {"HTTP/1.1 403 Forbidden\r\n\r\n", TTunnelReply::Refused, 403, 26},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", TTunnelReply::Refused, 407, 46},
        {"SSH-2.0-OpenSSH\r\n\r\n", TTunnelReply::Refused, 0, 19},
        {"HTTP/1.1 2x0 OK\r\n\r\n", TTunnelReply::Refused, 0, 19},
        {std::string(8192, 'h'), TTunnelReply::Refused, 0, 0},
        // Too long even when its end came in the same read.
        {"HTTP/1.0 200 OK\r\nX: " + std::string(8200, 'x') + "\r\n\r\n", TTunnelReply::Refused, 0, 0},
    };
    for (const TTunnelCase& c : cases) {
        const TTunnelReply reply = ReadTunnelReply(c.bytes);
        EXPECT_EQ(reply.Kind, c.kind) << c.bytes.substr(0, 40);
        EXPECT_EQ(reply.StatusCode, c.status) << c.bytes.substr(0, 40);
        EXPECT_EQ(reply.Length, c.length) << c.bytes.substr(0, 40);
    }
}

} // namespace
