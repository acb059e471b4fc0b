#include "HttpEventLog.h"
#include "support/net/HttpTestServer.h"
#include "net/HttpCli.h"
#include "net/MemoryStream.h"
#include "support/Loopback.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

const std::string kDefaultAccept = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const std::string kDefaultAgent = "User-Agent: Mozilla/3.0 (compatible)\r\n";

class HttpClient : public ::testing::Test {
protected:
    void SetUp() override { UseHostsFileOnly(); }

    bool Done(THttpEventLog& log) { return WaitUntil([&] { return log.DoneCount > 0; }); }

    THttpTestServer srv;
    std::unique_ptr<THttpCli> cli = std::make_unique<THttpCli>();
    THttpEventLog log{*cli};
    TFeeder feed{srv, *cli};
};

TEST_F(HttpClient, PlainGetSendsTheDefaultRequestAndFiresEventsInOrder)
{
    TMemoryStream doc;
    cli->URL = "http://127.0.0.1:" + std::to_string(srv.Port());
    cli->DocStream = &doc;
    cli->GetAsync();
    EXPECT_EQ(log.Events, (std::vector<std::string>{"State 1", "State 3", "State 4"}));
    EXPECT_EQ(cli->DocFileName(), "document.htm");
    EXPECT_EQ(cli->ContentLength(), -1);

    ASSERT_TRUE(srv.Accept());
    EXPECT_EQ(srv.ReadRequest(), "GET / HTTP/1.0\r\n" + kDefaultAccept + kDefaultAgent + "Host: 127.0.0.1\r\n\r\n");
    // Split where a parser is most likely to slip: inside CR LF and the blank line.
    for (const char* piece : {"HTTP/1.0 200 OK\r", "\nContent-Type: TEXT/Html\r\nServer: x\r\n\r", "\nhel", "lo"})
        ASSERT_TRUE(feed.Feed(piece));
    srv.Close();
    ASSERT_TRUE(Done(log));
    RunPendingEvents();

    EXPECT_EQ(log.Events,
              (std::vector<std::string>{
                  "State 1", "State 3", "State 4", "State 2", "SessionConnected", "State 5", "RequestHeaderBegin",
                  "Command GET / HTTP/1.0", "Command " + kDefaultAccept.substr(0, kDefaultAccept.size() - 2),
                  "Command " + kDefaultAgent.substr(0, kDefaultAgent.size() - 2), "Command Host: 127.0.0.1",
                  "RequestHeaderEnd", "Command ", "HeaderBegin", "HeaderData HTTP/1.0 200 OK",
                  "HeaderData Content-Type: TEXT/Html", "HeaderData Server: x", "State 6", "HeaderEnd", "DocBegin",
                  "DocData hel", "DocData lo", "DocEnd", "State 0", "Done 1 0"}));
    EXPECT_EQ(std::string(doc.Data(), static_cast<size_t>(doc.Size())), "hello");
    EXPECT_EQ(cli->StatusCode(), 200);
    EXPECT_EQ(cli->ReasonPhrase(), "OK");
    EXPECT_EQ(cli->ContentType(), "text/html");
    EXPECT_EQ(cli->ContentLength(), -1);
    EXPECT_EQ(cli->ReceivedBytes(), 5);
    EXPECT_EQ(cli->LastReceived(), "lo");
    EXPECT_EQ(cli->HeaderLines(), (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Type: TEXT/Html", "Server: x"}));
    EXPECT_FALSE(cli->Connected());
}

TEST_F(HttpClient, PortUserAndPasswordFromTheUrl)
{
    cli->URL = "http://joe:secret@127.0.0.1:" + std::to_string(srv.Port()) + "/dir/sub/";
    cli->NoCache = true;
    cli->GetAsync();
    EXPECT_EQ(cli->Username, "joe");
    EXPECT_EQ(cli->Password, "secret");
    EXPECT_EQ(cli->DocFileName(), "sub");
    ASSERT_TRUE(srv.Accept());
    EXPECT_EQ(srv.ReadRequest(), "GET /dir/sub/ HTTP/1.0\r\n" + kDefaultAccept + kDefaultAgent +
                                     "Host: 127.0.0.1\r\nPragma: no-cache\r\nAuthorization: Basic am9lOnNlY3JldA==\r\n\r\n");
    ASSERT_TRUE(srv.Send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(cli->ContentLength(), 2);
}

TEST_F(HttpClient, RelocationToAPathAnAbsoluteUrlAndABareName)
{
    THttpTestServer other;
    cli->URL = srv.Url("/start.html");
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    ASSERT_TRUE(srv.Send("HTTP/1.0 302 Found\r\nLocation: /moved/here.html\r\n\r\nignored body"));
    ASSERT_TRUE(srv.Accept());
    EXPECT_EQ(srv.ReadRequest().substr(0, 35), "GET /moved/here.html HTTP/1.0\r\nAcce");

    ASSERT_TRUE(srv.Send("HTTP/1.0 301 Moved\r\nLocation: " + other.Url("/abs.jpg") + "\r\n\r\n"));
    ASSERT_TRUE(other.Accept());
    EXPECT_NE(other.ReadRequest().find("GET /abs.jpg HTTP/1.0\r\n"), std::string::npos);

    ASSERT_TRUE(other.Send("HTTP/1.0 302 Found\r\nLocation: pic.jpg\r\n\r\n"));
    ASSERT_TRUE(other.Accept());
    const std::string third = other.ReadRequest();
    EXPECT_NE(third.find("GET http://127.0.0.1:" + std::to_string(other.Port()) + "/pic.jpg HTTP/1.0\r\n"),
              std::string::npos);
    EXPECT_NE(third.find("Host: 127.0.0.1\r\n"), std::string::npos);
    const size_t beforeLast = log.Events.size();
    ASSERT_TRUE(other.Send("HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n\r\nJPEG"));
    other.Close();
    ASSERT_TRUE(Done(log));
    RunPendingEvents();

    EXPECT_EQ(log.DoneCount, 1);
    EXPECT_EQ(log.Body, "JPEG");
    EXPECT_EQ(cli->StatusCode(), 200);
    EXPECT_EQ(cli->Location(), "http://127.0.0.1:" + std::to_string(other.Port()) + "/pic.jpg");
    EXPECT_EQ(cli->HeaderLines().size(), 8u); // the lines of all four responses
    size_t hops = 0;
    for (const auto& e : log.Events)
        hops += e.rfind("LocationChange", 0) == 0;
    EXPECT_EQ(hops, 3u);
    const auto tail = log.Since(beforeLast);
    EXPECT_EQ(tail.front(), "HeaderBegin");
    EXPECT_EQ(tail.back(), "Done 1 0");
    // The first hop: the old header ends, the location changes, a new lookup starts.
    const auto first = std::find(log.Events.begin(), log.Events.end(), "HeaderEnd");
    ASSERT_NE(first, log.Events.end());
    EXPECT_EQ(*(first + 1), "LocationChange /moved/here.html");
    EXPECT_EQ(*(first + 2), "State 3");
}

TEST_F(HttpClient, ARelocationLoopEndsOnlyByAbort)
{
    cli->URL = srv.Url("/a");
    cli->GetAsync();
    for (int hop = 0; hop < 12; ++hop) {
        ASSERT_TRUE(srv.Accept());
        const std::string req = srv.ReadRequest();
        EXPECT_EQ(req.substr(0, 7), hop % 2 ? "GET /b " : "GET /a ");
        ASSERT_TRUE(srv.Send(std::string("HTTP/1.0 302 Found\r\nLocation: ") + (hop % 2 ? "/a" : "/b") + "\r\n\r\n"));
    }
    ASSERT_TRUE(srv.Accept());
    EXPECT_EQ(log.DoneCount, 0);
    cli->Abort();
    ASSERT_TRUE(Done(log));
    RunPendingEvents();
    EXPECT_EQ(log.DoneCount, 1);
    EXPECT_EQ(log.DoneError, hcAborted);
    EXPECT_EQ(cli->ReasonPhrase(), "Connection aborted on request");
    EXPECT_EQ(cli->HttpState(), hsReady);
}

// Each hop of a relocation is judged by its own header: a final response
// without a length must not report the redirect's.
TEST_F(HttpClient, NothingOfARedirectsHeaderPassesForTheFinalResponses)
{
    cli->URL = srv.Url("/old");
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    ASSERT_TRUE(srv.Send("HTTP/1.0 302 Found\r\nLocation: /new\r\nContent-Length: 12\r\n"
                         "Content-Type: text/plain\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n"));
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    ASSERT_TRUE(srv.Send("<html>no header at all\n"));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(cli->StatusCode(), 0);
    EXPECT_EQ(cli->ReasonPhrase(), "");
    EXPECT_EQ(cli->ContentLength(), -1);
    EXPECT_EQ(cli->ContentType(), "text/html"); // what a response without a header is taken for
    EXPECT_TRUE(cli->AuthChallenges().empty());
}

TEST_F(HttpClient, ErrorStatusClosesAtOnceButFinishesTheRead)
{
    TMemoryStream doc;
    cli->URL = srv.Url("/missing");
    cli->DocStream = &doc;
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    ASSERT_TRUE(feed.Feed("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<p>404</p>"));
    ASSERT_TRUE(Done(log));
    EXPECT_TRUE(WaitUntil([&] { return srv.PeerClosed(); }));
    EXPECT_EQ(log.DoneError, 0);
    EXPECT_EQ(cli->StatusCode(), 404);
    EXPECT_NE(std::find(log.Events.begin(), log.Events.end(), "HeaderEnd"), log.Events.end());
    EXPECT_EQ(std::string(doc.Data(), static_cast<size_t>(doc.Size())), "<p>404</p>");
    EXPECT_EQ(cli->LastReceived(), "<p>404</p>");
}

TEST_F(HttpClient, ErrorStatusWithoutTheBlankLineInTheSameReadEndsWithoutHeaderEnd)
{
    cli->URL = srv.Url("/forbidden");
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    ASSERT_TRUE(feed.Feed("HTTP/1.0 403 Forbidden\r\nContent-Type: text/plain\r\n"));
    ASSERT_TRUE(Done(log));
    srv.Send("\r\nbody");
    RunPendingEvents();
    EXPECT_EQ(log.DoneError, 0);
    EXPECT_EQ(cli->StatusCode(), 403);
    EXPECT_EQ(cli->ContentType(), "text/plain");
    EXPECT_EQ(std::find(log.Events.begin(), log.Events.end(), "HeaderEnd"), log.Events.end());
    EXPECT_EQ(cli->LastReceived(), "Content-Type: text/plain");
}

TEST_F(HttpClient, ResponseWithoutHeaderIsAllBody)
{
    TMemoryStream doc;
    cli->URL = srv.Url("/old");
    cli->DocStream = &doc;
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    ASSERT_TRUE(feed.Feed("<hTmL><head>\r\n<title>x</title>\n"));
    ASSERT_TRUE(feed.Feed("</html>"));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(cli->ContentType(), "text/html");
    EXPECT_EQ(cli->StatusCode(), 0);
    EXPECT_EQ(std::string(doc.Data(), static_cast<size_t>(doc.Size())), "<hTmL><head>\r\n<title>x</title>\n</html>");
    const auto he = std::find(log.Events.begin(), log.Events.end(), "HeaderEnd");
    ASSERT_NE(he, log.Events.end());
    EXPECT_EQ(*(he - 1), "State 6");
    EXPECT_EQ(*(he + 1), "DocBegin");
}

TEST_F(HttpClient, StartingWhileBusyRaisesAndLeavesTheRequestAlone)
{
    cli->URL = srv.Url("/x");
    cli->GetAsync();
    try {
        cli->GetAsync();
        FAIL() << "no exception";
    } catch (const EHttpException& e) {
        EXPECT_STREQ(e.what(), "HTTP component is busy");
        EXPECT_EQ(e.ErrorCode(), hcBusy);
    }
    EXPECT_THROW(cli->StartRequest(rqPost), EHttpException);
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    ASSERT_TRUE(srv.Send("HTTP/1.0 200 OK\r\n\r\nfine"));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(log.Body, "fine");
    EXPECT_EQ(log.DoneError, 0);

    try {
        cli->StartRequest(rqPost);
        FAIL() << "no exception";
    } catch (const EHttpException& e) {
        EXPECT_STREQ(e.what(), "HTTP component has nothing to post");
        EXPECT_EQ(e.ErrorCode(), hcNothingToPost);
    }
    EXPECT_EQ(cli->HttpState(), hsReady);
}

TEST_F(HttpClient, PostSendsTheStreamAfterTheHeader)
{
    TMemoryStream body;
    std::string payload;
    for (int i = 0; i < 3000; ++i)
        payload += "field" + std::to_string(i) + "&";
    body.Write(payload.data(), payload.size());
    body.Seek(0, soBeginning);
    cli->URL = srv.Url("/form");
    cli->SendStream = &body;
    cli->StartRequest(rqPost);
    ASSERT_TRUE(srv.Accept());
    const std::string header = srv.ReadRequest();
    EXPECT_EQ(header.substr(0, 22), "POST /form HTTP/1.0\r\nA");
    EXPECT_NE(header.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(header.find("Content-Length: " + std::to_string(payload.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(srv.ReadBytes(payload.size()), payload);
    ASSERT_TRUE(WaitUntil([&] { return log.Events.back() == "SendEnd"; }));
    ASSERT_TRUE(srv.Send("HTTP/1.0 204 No Content\r\n\r\n"));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(cli->SentBytes(), static_cast<int64_t>(payload.size()));
    EXPECT_EQ(cli->StatusCode(), 204);
}

// A handler that stops the request while its header goes out: no body follows.
TEST_F(HttpClient, PostStoppedWhileItsHeaderGoesOutSendsNoBody)
{
    TMemoryStream body;
    body.Write("a=1", 3);
    body.Seek(0, soBeginning);
    cli->URL = srv.Url("/form");
    cli->SendStream = &body;
    const auto logged = cli->OnCommand;
    cli->OnCommand = [logged](THttpCli* c, const std::string& line) {
        logged(c, line);
        if (line.starts_with("POST"))
            c->Abort();
    };
    cli->StartRequest(rqPost);
    ASSERT_TRUE(Done(log));
    RunPendingEvents();
    EXPECT_EQ(log.DoneError, hcAborted);
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "SendBegin"), 0);
    EXPECT_EQ(cli->SentBytes(), 0);
}

TEST_F(HttpClient, HeadAsksForTheHeaderOnly)
{
    cli->URL = srv.Url("/pic.jpg");
    cli->StartRequest(rqHead);
    ASSERT_TRUE(srv.Accept());
    const std::string request = srv.ReadRequest();
    EXPECT_EQ(request.substr(0, 26), "HEAD /pic.jpg HTTP/1.0\r\nAc");
    EXPECT_EQ(request.find("Content-"), std::string::npos);
    ASSERT_TRUE(srv.Send("HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: 52000\r\n\r\n"));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(log.Events.back(), "Done 3 0");
    EXPECT_EQ(cli->ContentLength(), 52000);
    EXPECT_EQ(cli->ReceivedBytes(), 0);
}

TEST_F(HttpClient, ProxyGetsTheAbsoluteUrlAndItsCredentials)
{
    cli->URL = "http://pictures.example:8080/a/b.jpg";
    cli->Proxy = "127.0.0.1";
    cli->ProxyPort = std::to_string(srv.Port());
    cli->ProxyUsername = "pu";
    cli->ProxyPassword = "pp";
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    EXPECT_EQ(srv.ReadRequest(), "GET http://pictures.example:8080/a/b.jpg HTTP/1.0\r\n" + kDefaultAccept + kDefaultAgent +
                                     "Host: pictures.example\r\nProxy-Authorization: Basic cHU6cHA=\r\n\r\n");
    ASSERT_TRUE(srv.Send("HTTP/1.0 302 Found\r\nLocation: /c.jpg\r\n\r\n"));
    ASSERT_TRUE(srv.Accept());
    EXPECT_EQ(srv.ReadRequest().substr(0, 52), "GET http://pictures.example:8080/c.jpg HTTP/1.0\r\nAcc");
    ASSERT_TRUE(srv.Send("HTTP/1.0 200 OK\r\n\r\n"));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(cli->DocFileName(), "b.jpg");
}

TEST_F(HttpClient, CookiesAndChallengesAreReported)
{
    cli->URL = srv.Url("/");
    cli->Cookie = "session=1";
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    EXPECT_NE(srv.ReadRequest().find("Cookie: session=1\r\n"), std::string::npos);
    ASSERT_TRUE(srv.Send("HTTP/1.0 401 Unauthorized\r\nSet-Cookie: id=42; path=/\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n"));
    ASSERT_TRUE(Done(log));
    const auto c = std::find(log.Events.begin(), log.Events.end(), "Cookie id=42; path=/");
    ASSERT_NE(c, log.Events.end());
    EXPECT_EQ(*(c + 1), "HeaderData Set-Cookie: id=42; path=/");
    EXPECT_EQ(cli->AuthChallenges(), (std::vector<std::string>{"Basic realm=\"r\""}));
}

TEST_F(HttpClient, AbortDuringTheLookupReportsAbortedOnce)
{
    cli->URL = "http://localhost:" + std::to_string(srv.Port()) + "/";
    cli->GetAsync();
    ASSERT_EQ(cli->HttpState(), hsDnsLookup);
    cli->Abort();
    EXPECT_EQ(cli->HttpState(), hsReady);
    ASSERT_TRUE(Done(log));
    RunPendingEvents();
    EXPECT_EQ(log.DoneCount, 1);
    EXPECT_EQ(log.DoneError, hcAborted);
    EXPECT_EQ(cli->StatusCode(), 404);
    EXPECT_EQ(cli->ReasonPhrase(), "Connection aborted on request");
    EXPECT_FALSE(srv.Accept(std::chrono::milliseconds(1)));
}

TEST_F(HttpClient, AbortWhenReadyDoesNothing)
{
    cli->Abort();
    RunPendingEvents();
    EXPECT_TRUE(log.Events.empty());
}

TEST_F(HttpClient, RefusedConnectionEndsOnce)
{
    cli->URL = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/";
    cli->GetAsync();
    ASSERT_TRUE(Done(log));
    RunPendingEvents();
    EXPECT_EQ(log.DoneCount, 1);
    EXPECT_EQ(log.DoneError, 10061);
    EXPECT_EQ(cli->StatusCode(), 404);
    EXPECT_EQ(cli->ReasonPhrase(), "Connection refused (Error #10061)");
    EXPECT_EQ(cli->HttpState(), hsReady);
}

TEST_F(HttpClient, AConnectThatCannotStartIsAnErrorToo)
{
    cli->URL = "http://127.0.0.1:port/";
    cli->GetAsync();
    ASSERT_TRUE(Done(log));
    EXPECT_NE(log.DoneError, 0);
    EXPECT_EQ(cli->StatusCode(), 404);
    EXPECT_EQ(cli->ReasonPhrase().rfind("can't connect: ", 0), 0u) << cli->ReasonPhrase();
}

TEST_F(HttpClient, UnknownHostEndsWithTheLookupError)
{
    cli->URL = "http://no-such-host.invalid/page.html";
    cli->GetAsync();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(log.DoneError, 11001);
    EXPECT_EQ(cli->StatusCode(), 404);
    EXPECT_EQ(cli->ReasonPhrase(), "can't resolve hostname to IP address");
}

TEST_F(HttpClient, EmptyHostRaisesFromTheLookupAndAbortEndsIt)
{
    cli->URL = "/only/a/path";
    EXPECT_THROW(cli->GetAsync(), EComponentException);
    EXPECT_EQ(cli->HttpState(), hsDnsLookup);
    cli->Abort();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(log.DoneError, hcAborted);
}

TEST_F(HttpClient, ALargeBodyClosedAtOnceArrivesWhole)
{
    // Far more than one turn of the event loop reads: the rest must still be
    // taken when the close is reported.
    TMemoryStream doc;
    cli->URL = srv.Url("/big");
    cli->DocStream = &doc;
    cli->GetAsync();
    ASSERT_TRUE(srv.Accept());
    srv.ReadRequest();
    std::string body(3 * THttpCli::ReadBurst + 5, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 + i / 251);
    ASSERT_TRUE(srv.Send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    srv.Close();
    ASSERT_TRUE(Done(log));
    EXPECT_EQ(log.DoneError, 0);
    EXPECT_TRUE(std::string(doc.Data(), static_cast<size_t>(doc.Size())) == body);
    EXPECT_EQ(log.Events[log.Events.size() - 3], "DocEnd");
}

TEST_F(HttpClient, TheClientCanRunAnotherRequestAfterwards)
{
    for (int round = 0; round < 2; ++round) {
        cli->URL = srv.Url("/r" + std::to_string(round));
        cli->GetAsync();
        ASSERT_TRUE(srv.Accept());
        EXPECT_EQ(srv.ReadRequest().substr(0, 8), "GET /r" + std::to_string(round) + " ");
        ASSERT_TRUE(srv.Send("HTTP/1.0 200 OK\r\n\r\n" + std::to_string(round)));
        srv.Close();
        ASSERT_TRUE(WaitUntil([&] { return log.DoneCount == round + 1; }));
    }
    EXPECT_EQ(log.Body, "01");
}

} // namespace
