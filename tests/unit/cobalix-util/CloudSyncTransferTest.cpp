#include <gtest/gtest.h>

#include "libraries/cobalix-util/cloud/Transfer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/cobalix-util/CloudServer.h"

namespace KXP::Cloud {
namespace {

using std::chrono::milliseconds;

// The body, or the error's text.
std::string Fetch(const Url& url, uint64_t limit = 100, const Limits& limits = Limits()) {
    std::string body;
    try {
        Transfer(limits, [] { return false; }).Fetch(url, limit, [&](const char* bytes, size_t size) {
            body.append(bytes, size);
        });
        return body;
    } catch (const Error& error) {
        return std::string("error: ") + error.what();
    }
}

TEST(CloudSyncTransfer, AsksOnlyWhereItMay) {
    for (const char* url : {"https://cloud.example/a?b=c", "http://127.255.0.9:80/a", "http://localhost:8080",
                            "http://[::1]/a", "file:///srv/cloud"})
        EXPECT_NO_THROW(Url{url}) << url;
    for (const char* url :
         {"http://cloud.example", "http://127.0.0.1@cloud.example/", "http://127.0.0.1.cloud.example",
          "http://localhost.cloud.example", "http://128.0.0.1", "http://[::2]",
          "https://user:word@cloud.example", "ftp://127.0.0.1", "cloud.example", "/srv/cloud", ""})
        EXPECT_THROW(Url{url}, Error) << url;
}

TEST(CloudSyncTransfer, TakesWholeAnswersAndFiles) {
    CloudServer server;
    server.Serve("/a%20b/%25%3f%23?key=1", {"body"});
    server.Serve("/more", {std::string(101, 'x')});
    server.Serve("/part", {"part", CloudServer::kWell, 206});
    const ScopedEnv proxy("http_proxy", "http://127.0.0.1:9");
    EXPECT_EQ(Fetch(Url(server.Url("?key=1")).Below("a b").Below("%?#"), 4), "body")
        << "through no proxy, each part of a path by itself";
    const std::pair<std::string, std::string> rows[] = {
        {server.Url("/more"), "error: Maximum file size exceeded"},
        {server.Url("/part"), "error: status 206"},
        {server.Url("/none"), "error: status 404"},
        {"http://127.0.0.1:1", "error: Failed to connect"},
    };
    for (const auto& [url, answer] : rows)
        EXPECT_EQ(Fetch(Url(url)).find(answer), 0u) << url << Fetch(Url(url));

    const TempFolder folder;
    folder.Write("a #/b", "file");
    const std::string file = "file://" + folder.path() + "/a%20%23";
    EXPECT_EQ(Fetch(Url(file + "/b")), "file");
    EXPECT_EQ(Fetch(Url(file + "/b"), 3), "error: more bytes than announced");
    EXPECT_EQ(Fetch(Url(file)), "error: no such file") << "a folder";
}

TEST(CloudSyncTransfer, FollowsOnlyWhereAnAnswerMayPoint) {
    CloudServer server;
    const TempFolder folder;
    server.Serve("/there", {"there"});
    const std::string refused = "error: an answer that points to a place that may not be asked";
    const std::string badAddress =
        "error: an address that is neither https, nor http on this machine, nor a file";
    const std::array<std::string, 3> rows[] = {
        {"/a/relative", "../there", "there"},
        {"/absolute", server.Url("/a/relative"), "there"},
        {"/file", "file://" + folder.Write("f", "secret"), refused},
        {"/elsewhere", "http://cloud.example/", badAddress},
        {"/ftp", "ftp://127.0.0.1/", badAddress},
        {"/nowhere", "", "error: an answer that points nowhere"},
        {"/circle", "/circle", "error: an answer that points on too often"},
    };
    int before = 0;
    for (const auto& [target, location, answer] : rows) {
        server.Serve(target, {"moved", CloudServer::kWell, 302, location});
        before = server.requests.Get();
        EXPECT_EQ(Fetch(Url(server.Url(target))), answer) << target;
    }
    EXPECT_EQ(server.requests.Get() - before, 6) << "those of the circle";
    EXPECT_THROW(Url("https://cloud.example").RedirectedTo("http://127.0.0.1/"), Error);
    EXPECT_NO_THROW(Url("https://cloud.example").RedirectedTo("https://other.example/"));
}

TEST(CloudSyncTransfer, WaitsForNobodyWithoutEnd) {
    CloudServer server;
    server.Serve("/stalling", {"half", CloudServer::kStalling});
    server.Serve("/endless", {"x", CloudServer::kEndless});
    Limits limits;
    limits.stall = milliseconds(100);
    EXPECT_EQ(Fetch(Url(server.Url("/stalling")), 100, limits), "error: no byte for too long");
    limits = Limits();
    limits.connect = milliseconds(100);
    EXPECT_NE(Fetch(Url(server.Url("", "https")), 100, limits).find("timeout"), std::string::npos);
    limits = Limits();
    limits.whole = milliseconds(0);
    EXPECT_EQ(Fetch(Url(server.Url("/endless")), 100, limits), "error: too slow");
    limits.leastBytesPerSecond = 1;
    EXPECT_EQ(Fetch(Url(server.Url("/endless")), 100, limits), "error: more bytes than announced")
        << "what is large has longer";
}

}  // namespace
}  // namespace KXP::Cloud
