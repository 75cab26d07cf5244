// The public calls, of the library in the staged product root, and the transfers beneath them.
#include <gtest/gtest.h>

#include "CobalixUtil.h"
#include "libraries/cobalix-util/cloud/Transfer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryHome.h"
#include "tests/unit/cobalix-util/CloudServer.h"

namespace KXP {
namespace {

using Cloud::Error;
using Cloud::Limits;
using Cloud::Transfer;
using Cloud::Url;
using std::chrono::milliseconds;

constexpr const char* kRemote = "share/montage/v1";
constexpr const char* kLocal = "Montage/v1";
// The empty file's.
const std::string kManifest =
    R"({"media":[{"path":"a/b","size":0,)"
    R"("sha256":"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}]})";

bool FetchManifest(std::string& manifest) {
    void* context = nullptr;
    const bool fetched = CloudSyncFetchManifestBegin(kRemote, manifest, context);
    CloudSyncFetchManifestEnd(kRemote, kLocal, manifest, context);
    return fetched;
}

TEST(CloudSync, TheEmbeddedCloudHasNothingNew) {
    const TemporaryHome home;
    for (const char* base : {"", "ftp://127.0.0.1", "file:///nowhere"}) {
        const LogCapture log;
        const ScopedEnv url("COBALIX_CLOUD_SYNC_URL", base);
        std::string manifest = "old";
        EXPECT_EQ(FetchManifest(manifest), *base == '\0') << base << log.Lines().size();
        EXPECT_EQ(manifest, *base ? "" : "{}\n") << base;
        EXPECT_EQ(log.Count("Cloud sync of share/montage/v1 failed: "), *base ? 1 : 0);
    }
    EXPECT_TRUE(CloudSyncObject(kRemote, kLocal, "{}"));
    EXPECT_FALSE(CloudSyncObject(kRemote, kLocal, "{"));
    EXPECT_FALSE(home.folder().Has("data"));
}

TEST(CloudSync, FilesComeUnderTheProductsData) {
    const TemporaryHome home;
    home.folder().Write("cloud/share/montage/v1/manifest.json", kManifest);
    home.folder().Write("cloud/share/montage/v1/a/b", "");
    const ScopedEnv url("COBALIX_CLOUD_SYNC_URL", "file://" + home / "cloud");
    std::string manifest;
    EXPECT_TRUE(FetchManifest(manifest));
    EXPECT_EQ(manifest, kManifest);
    EXPECT_TRUE(CloudSyncObject(kRemote, kLocal, manifest));
    EXPECT_TRUE(home.folder().Has("data/ZORVEX/OvirastreamX/Montage/v1/a/b"));
}

TEST(CloudSync, AnAbortEndsWhatIsInProgress) {
    const TemporaryHome home;
    const LogCapture log;
    CloudServer server;
    server.Serve("/share/montage/v1/manifest.json", {"{}", CloudServer::kStalling});
    server.Serve("/share/montage/v1/a/b", {"x", CloudServer::kStalling});
    int connections = 0;
    // https leaves the client in the middle of its connecting.
    for (const char* scheme : {"http", "https"}) {
        const ScopedEnv url("COBALIX_CLOUD_SYNC_URL", server.Url("", scheme));
        for (const bool object : {false, true}) {
            bool done = true;
            std::string manifest;
            std::thread call([&] {
                done = object ? CloudSyncObject(kRemote, kLocal, kManifest) : FetchManifest(manifest);
            });
            ASSERT_TRUE(server.connections.WaitFor(++connections));
            const auto start = std::chrono::steady_clock::now();
            CloudSyncAbort();
            call.join();
            // Far below every time-out, and within reach of a busy machine.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            EXPECT_FALSE(done);
        }
    }
    EXPECT_EQ(log.Count("aborted"), 4);
    server.Serve("/share/montage/v1/manifest.json", {"{}"});
    const ScopedEnv url("COBALIX_CLOUD_SYNC_URL", server.Url());
    std::string manifest;
    EXPECT_TRUE(FetchManifest(manifest)) << "later calls work";
}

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
    const auto fetchPointed = [&](const std::string& location) {
        server.Serve("/a/b", {"moved", CloudServer::kWell, 302, location});
        return Fetch(Url(server.Url("/a/b")));
    };
    server.Serve("/there", {"there"});
    EXPECT_EQ(fetchPointed("../there"), "there");
    EXPECT_EQ(fetchPointed(server.Url("/there")), "there");
    EXPECT_EQ(fetchPointed("file:///etc/hostname"),
              "error: an answer that points to a place that may not be asked");
    EXPECT_EQ(fetchPointed("http://cloud.example/"),
              "error: an address that is neither https, nor http on this machine, nor a file");
    EXPECT_EQ(fetchPointed(""), "error: an answer that points nowhere");
    const int before = server.requests.Get();
    EXPECT_EQ(fetchPointed("/a/b"), "error: an answer that points on too often");
    EXPECT_EQ(server.requests.Get() - before, 6);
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
}  // namespace KXP
