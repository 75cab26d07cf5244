#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "libraries/cobalix-util/cloud/Transfer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/cobalix-util/CloudServer.h"

namespace KXP::Cloud {
namespace {

using std::chrono::milliseconds;

// Short, where a case waits for the limit; the others end by what they are about.
Limits ShortLimits() {
    Limits limits;
    limits.stall = milliseconds(300);
    limits.whole = milliseconds(800);
    return limits;
}

std::string ErrorOf(const std::string& url, uint64_t limit = 100, const Limits& limits = Limits()) {
    try {
        Transfer(limits, [] { return false; }).Fetch(Url(url), limit, [](const char*, size_t) {});
        return "";
    } catch (const Error& error) {
        return error.what();
    }
}

std::string BodyOf(const std::string& url) {
    std::string body;
    Transfer(Limits(), [] { return false; }).Fetch(Url(url), 100, [&](const char* bytes, size_t size) {
        body.append(bytes, size);
    });
    return body;
}

void ExpectError(const std::string& url, const std::string& text) {
    const std::string error = ErrorOf(url);
    EXPECT_NE(error.find(text), std::string::npos) << url << ": " << error;
}

TEST(CloudSyncTransfer, AsksOnlyWhereItMay) {
    for (const char* url : {"https://cloud.example/a?b=c", "http://127.0.0.1", "http://127.255.0.9:80/a",
                            "http://localhost:8080", "http://[::1]/a", "file:///srv/cloud"})
        EXPECT_NO_THROW(Url{url}) << url;
    for (const char* url : {"http://cloud.example", "http://127.0.0.1@cloud.example/",
                            "http://127.0.0.1.cloud.example", "http://localhost.cloud.example",
                            "http://128.0.0.1", "http://[::2]", "https://user:word@cloud.example",
                            "ftp://127.0.0.1", "gopher://127.0.0.1", "cloud.example", "/srv/cloud", ""})
        EXPECT_THROW(Url{url}, Error) << url;
}

TEST(CloudSyncTransfer, FetchesBodiesAndFilesWhatever) {
    CloudServer server;
    server.Serve("/a%20b/%25%3f%23?key=1", {"body"});
    const ScopedEnv proxy("http_proxy", "http://127.0.0.1:9");
    std::string body;
    Transfer(Limits(), [] {
        return false;
    }).Fetch(Url(server.Url("?key=1")).Below("a b").Below("%?#"), 4, [&](const char* bytes, size_t size) {
        body.append(bytes, size);
    });
    EXPECT_EQ(body, "body") << "through no proxy, each part of a path by itself";

    const TempFolder folder;
    folder.Write("a #/b", "file");
    EXPECT_EQ(BodyOf("file://" + folder.path() + "/a%20%23/b"), "file");
    EXPECT_EQ(ErrorOf("file://" + folder.path() + "/a%20%23"), "no such file") << "a folder";
    EXPECT_EQ(ErrorOf("file://" + folder.path() + "/a%20%23/b", 3), "more bytes than announced");
}

TEST(CloudSyncTransfer, TakesNothingButWholeAnswers) {
    CloudServer server;
    const std::string hundred(100, 'x');
    server.Serve("/full", {hundred});
    server.Serve("/more", {hundred + "x"});
    server.Serve("/short", {hundred, CloudAnswer::kShort});
    server.Serve("/endless", {hundred, CloudAnswer::kEndless});
    server.Serve("/part", {"part", CloudAnswer::kWell, 206, ""});
    server.Serve("/empty", {});
    EXPECT_EQ(BodyOf(server.Url("/full")), hundred);
    EXPECT_EQ(BodyOf(server.Url("/empty")), "");
    ExpectError(server.Url("/more"), "Maximum file size exceeded");
    ExpectError(server.Url("/short"), "transfer closed");
    ExpectError(server.Url("/endless"), "more bytes than announced");
    ExpectError(server.Url("/part"), "status 206");
    ExpectError(server.Url("/none"), "status 404");
    ExpectError("http://127.0.0.1:1", "Failed to connect");
}

TEST(CloudSyncTransfer, FollowsOnlyWhereAnAnswerMayPoint) {
    CloudServer server;
    const TempFolder folder;
    const auto pointAt = [&](const char* target, const std::string& location) {
        server.Serve(target, {"moved", CloudAnswer::kWell, 302, location});
    };
    server.Serve("/there", {"there"});
    pointAt("/a/relative", "../there");
    pointAt("/absolute", server.Url("/a/relative"));
    pointAt("/file", "file://" + folder.Write("f", "secret"));
    pointAt("/elsewhere", "http://cloud.example/");
    pointAt("/ftp", "ftp://127.0.0.1/");
    pointAt("/nowhere", "");
    pointAt("/circle", "/circle");
    EXPECT_EQ(BodyOf(server.Url("/absolute")), "there");
    for (const char* target : {"/file", "/elsewhere", "/ftp"})
        EXPECT_NE(ErrorOf(server.Url(target)), "") << target;
    ExpectError(server.Url("/file"), "may not be asked");
    ExpectError(server.Url("/nowhere"), "points nowhere");
    const int before = server.Requests();
    ExpectError(server.Url("/circle"), "points on too often");
    EXPECT_EQ(server.Requests() - before, 6);
    EXPECT_THROW(Url("https://cloud.example").RedirectedTo("http://127.0.0.1/"), Error);
    EXPECT_NO_THROW(Url("https://cloud.example").RedirectedTo("https://other.example/"));
}

TEST(CloudSyncTransfer, WaitsForNobodyWithoutEnd) {
    CloudServer server;
    server.Serve("/stalling", {"half", CloudAnswer::kStalling});
    server.Serve("/silent", {"", CloudAnswer::kSilent});
    server.Serve("/trickling", {"", CloudAnswer::kTrickling});
    EXPECT_EQ(ErrorOf(server.Url("/stalling"), 100, ShortLimits()), "no byte for too long");
    EXPECT_EQ(ErrorOf(server.Url("/silent"), 100, ShortLimits()), "no byte for too long");
    EXPECT_EQ(ErrorOf(server.Url("/trickling"), 5000, ShortLimits()), "too slow");
    Limits impatient;
    impatient.connect = milliseconds(100);
    const std::string connecting = ErrorOf(server.Url("/silent", "https"), 100, impatient);
    EXPECT_NE(connecting.find("timeout"), std::string::npos) << connecting;
    Limits slow = ShortLimits();
    slow.leastBytesPerSecond = 1;
    EXPECT_EQ(ErrorOf(server.Url("/trickling"), 200, slow), "more bytes than announced")
        << "what is large has longer";
}

}  // namespace
}  // namespace KXP::Cloud
