// Seeds of files and messages that are text.
#include "fuzz/SeedBytes.h"
#include "fuzz/SeedCorpus.h"

namespace {

void MakeCloudManifest(Corpus corpus) {
    const std::string digest = R"("sha256":")" + std::string(64, 'a') + "\"";
    corpus.Add(R"({"MontageConfig.json":[{"path":"MontageConfig.json","size":1,)" + digest +
               R"(}],"media":[],"release":[{"path":"a/b.js","size":4294967296,)" + digest +
               R"(,"more":[{"path":["x"]},-1.5e-3,null,true]}]})");
    corpus.Add(R"({"media":[{"path":"a/../../b","size":-1,)" + digest + "}]}");
    corpus.Add(R"({"media":[{"path":"\u002e\u002e/\u0000\ud83d\ude00","size":1,)" + digest + "}]}");
    corpus.Add("{}");
    corpus.Add("{\"\xE0");
}

void MakeEnvelope(Corpus corpus) {
    corpus.Add(
        R"({"system":"CobalixNative","module":"Gallery","method":"ZvQuery","uniqueid":"1","type":3072})");
    corpus.Add(R"({"system":"Page","module":"Page","method":"M","uniqueid":"2","reference_uniqueid":"1",)"
               R"("source_system":"CobalixNative","source_module":"Gallery","payload":{"_return_code":0,)"
               R"("_return_status":"Success","_return_internal":0}})");
    corpus.Add(R"({"method":"Saved","uniqueid":"3","reference_uniqueid":"Saved","type":3073,"payload":{}})");
    corpus.Add(R"({"system":"","module":1,"method":null,"uniqueid":"4","payload":[]})");
}

void MakeJsonFile(Corpus corpus) {
    corpus.Add(
        "// settings\n{\"a\": [1, -2.5e3, true, null], /* more */ \"b\": {\"c\": "
        "\"\\u00e9\\ud83d\\ude00\"}}\n");
    corpus.Add("\xEF\xBB\xBF{\"a\":\"\xC3\xA9\"}");
    corpus.Add(std::string("\xFF\xFE{\0\"\0a\0\"\0:\0001\0}\0", 16));
    corpus.Add(std::string("\xFE\xFF\0{\0\"\0a\0\"\0:\0001\0}", 16));
}

void MakeHighlights(Corpus corpus) {
    const std::string root = R"("defaultLocale":"en-US","drsName":"a","profileName":"b","shortName":"c"})";
    corpus.Add(R"({"highlights":{"kill":{"significance":1,"highlightTags":-1,"userInterest":true,)"
               R"("userEnabled":false,"name":{"en-US":"Kill","EN-us":"K","pt":""}}},)" +
               root);
    corpus.Add(
        R"({"highlights":{"":{"significance":4294967295,"highlightTags":1,"userInterest":0,"name":{}},)"
        R"("n":{"name":{"en":1}},"x":[]},)" +
        root);
    corpus.Add(R"({"highlights":[],)" + root);
}

void MakeSettings(Corpus corpus) {
    corpus.Add(R"({"settings":{"capEnabled":true,"capSizePercent":50,"currentDirectoryV2":"/g",)"
               R"("tempDirectory":"/t","trackerUpdateState":"CancelUpdate"}})");
    corpus.Add(R"({"settings":{"currentDirectory":"g\u0000","capSizePercent":-5,"trackerUpdateState":"x"}})");
    corpus.Add(R"({"settings":{"currentDirectory":1,"capSizePercent":4294967295,"capEnabled":"on"}})");
    corpus.Add(R"({"settings":{}})");
}

void MakeTrackerFile(Corpus corpus) {
    corpus.Add(
        R"({"UGC":[{"id":1,"path":"/g/a/b.mp4","type":"video","subType":"Highlight","source":"OVS_SDK","sizeKB":9,)"
        R"("date":"d","profileName":"a","drsName":"a","shortName":"s","cmsId":4294967297,"duration":"00:00:15",)"
        R"("msDuration":15000,"audioType":"stereo","highlightDefinitionId":"i","highlightName":"n",)"
        R"("highlightGroupId":"g","highlightTags":1,"highlightSignificance":2,"highlightEventTimeStamp":"t",)"
        R"("meme":{"top":"x","bottom":"y"}}],"apps":[{"appName":"a","recents":[1],"groups":{"g":[1]}}],)"
        R"("info":{"lastUGCIdUsed":1,"version":6,"folderCRC":4294967295}})");
    // In the layout of our own files.
    corpus.Add(
        "{\n\t\"UGC\": [\n\t\t{\n"
        "\t\t\t\"id\": 1,\n"
        "\t\t\t\"path\": \"/\\u0001\",\n"
        "\t\t\t\"cmsId\": 7,\n"
        "\t\t\t\"meme\": {\n\t\t\t\t\"top\": \"\xC3\xA9\"\n\t\t\t}\n"
        "\t\t},\n\t\t{\n\t\t\t\"sizeKB\": 0\n\t\t}\n\t],\n\t\"apps\": []\n}");
    corpus.Add(
        R"({"UGC":[5,{"meme":[],"id":"1"}],"apps":[{"recents":[1]},{"appName":"\u0000","groups":[]}]})");
    corpus.Add("\x80\xC3(\xED\xA0\x80");
}

void MakeEdgeLog(Corpus corpus) {
    corpus.Add(
        R"({"gameName":"g","session":4294967296,"playStarted":"s","playTime":"p","startTime":"a","endTime":"b",)"
        R"("mapFileName":"m","events":[{"time":"t","name":"n","info":"i","round":-1}],)"
        R"("rounds":[{"number":1,"score1":2,"score2":3,"time":"t"}],"metaData":"d"})");
    corpus.Add(R"({"gameName":7,"events":{},"rounds":[]})");
    corpus.Add(R"({"rounds":[{"number":18446744073709551615,"time":"t"}]})");
}

void MakeEnvelopeScan(Corpus corpus) {
    MakeEnvelope(corpus);
    corpus.Add(R"(/* c */ {"system":"s","module":"m","method":"JOIN","uniqueid":"1" // c
        , "payload":{"a":["]",{"b":"}"},1.5e3,null]}, "type": 3072})");
    corpus.Add(R"({"payload":{"uniqueid":"0"},"uniqueid":"1","method":"\u004d","module":"m","system":"s"})");
    corpus.Add("\xEF\xBB\xBF{\"system\":\"s\",\"module\":\"m\",\"method\":\"M\",\"uniqueid\":\"1\"}");
}

void MakeJsonParse(Corpus corpus) {
    MakeJsonFile(corpus);
    corpus.Add(R"({"a":[1,{"b":[2]},"c",[],-0.0,1e5,18446744073709551615],"a":[3],"d":{"a":[4]}})");
    corpus.Add(
        R"([{"a":[1]},"0123456789abcdef\n0123456789 \ud83d\ude00\u0000",1E-000000001,1.0e1000000000])");
    corpus.Add("[\"\xC3\xA9\xF0\x9F\x98\x80\", \"\xED\xA0\x80\"]");
    corpus.Add(std::string(513, '[') + std::string(513, ']'));
}

void MakePayloads(Corpus corpus) {
    corpus.Add("GetThumbnail parameters\n{\"file\":\"/g/a.png\",\"width\":1,\"height\":2}");
    corpus.Add("GetAppUGC return\n{\"apps\":[{\"appName\":\"a\",\"ugc\":[{\"id\":1,\"path\":\"p\"}]}]}");
    corpus.Add("SetSettings parameters\n{\"settings\":{\"capacity\":{\"enabled\":true,\"percent\":50}}}");
    corpus.Add("Trim parameters\n{\"input\":\"\",\"output\":\"\xC3\xA9\",\"start\":\"0:0:1.0\",\"end\":[]}");
    corpus.Add("RemoveGalleryItem parameters\n{\"files\":[\"a\",1e300,-1]}");
    corpus.Add("ZvQuery parameters\n{}");
}

void MakeKeptFile(Corpus corpus) {
    const std::string whole =
        R"({"path":"/g/a.mp4","size":18446744073709551615,"modifiedNs":-1,"inode":3,"gone":4,)"
        R"("meme":{"top":"t","bottom":"\ud83d\ude00"},"highlight":{"shortName":"s","highlightDefinitionId":"d",)"
        R"("highlightName":"n","highlightGroupId":"g","highlightTags":-1,"highlightSignificance":2,)"
        R"("highlightEventTimeStamp":"e"}})";
    corpus.Add(whole + "\n" + whole);
    corpus.Add(
        "{\"path\":\"relative\"}\n\n{\"path\":\"/a\",\"size\":\"1\"}\n{\"path\":\"/a\",\"more\":[1]}\n{");
    corpus.Add(std::string("{\"path\":\"/a\\u0000\"}\n{\"path\":\"/b\"}\0\n", 35));
}

void MakeNotes(Corpus corpus) {
    const std::string begun = "{\"file\":\"/g/a.b/c.mp4\",\"attempt\":2,\"begun\":1700000000}\n";
    const std::string stamp = "{\"size\":1,\"time\":-2,\"inode\":3}";
    corpus.Add(begun + "{\"capture\":" + stamp + ",\"clip\":" + stamp + "}\n");
    corpus.Add(begun + "{\"capture\":" + stamp);
    corpus.Add("{\"file\":\"a\",\"attempt\":101,\"begun\":1}\n");
}

// The words of the header are little-endian.
void MakeStampFile(Corpus corpus) {
    const auto word = [](char value) { return value + std::string(7, '\0'); };
    std::string file = "UGCSTAMP" + word(1) + word(9) + word(8) + word(7) + word(6);
    corpus.Add(file + word(0));
    file += word(2);
    for (const char value : {'1', '2', '3', '4', '5', '6'})
        file += word(value);
    corpus.Add(file);
    corpus.Add(file + "x");
}

void MakeMounts(Corpus corpus) {
    corpus.Add(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "30 22 0:25 / /proc rw - proc proc rw\n"
        "31 22 0:26 / /mnt/a\\040b ro - nfs4 server:/a rw,x-gvfs-hide\n"
        "32 22 0:27 / /auto rw - autofs systemd-1 rw\n"
        "33 32 0:28 / /auto rw - cifs //server/share rw\n");
    corpus.Add("40 1 0:30 / /z rw - zfs pool/a rw\n41 1 0:31 / /b rw - btrfs /dev/../etc rw\n");
    corpus.Add("50 1 7:0 / /\xFF rw - fuse.x x rw\nnone\n51 x y\n");
}

void MakeCloudUrl(Corpus corpus) {
    corpus.Add("https://host:8443/a/b?q#f\n../c d\nshare/montage v1/\xC3\xA9%.js");
    corpus.Add("http://127.0.0.1:8080\nhttp://[::1]/x\na");
    corpus.Add("http://localhost/\nhttps://user:word@host/\na/b");
    corpus.Add("file:///tmp/a%20b\n//host/c\nx");
    corpus.Add("http://0x7f.1/\nfile:///etc\n..");
}

void MakeBase64(Corpus corpus) {
    for (const char* text : {"e30=", "YWJj", "YQ==", "YR==", "Y Q=\n=", "-_", "+/+/AA"})
        corpus.Add(text);
}

void MakeTimeText(Corpus corpus) {
    for (const char* text :
         {"1:02:03.4", "90", "1.5", "1:30", "999999:59:59.999999999", "1:60:00", "00:00:99.999", "."})
        corpus.Add(text);
}

}  // namespace

void MakeTextSeeds(const std::filesystem::path& root) {
    MakeCloudManifest({root, "cloudmanifest"});
    MakeCloudUrl({root, "cloudurl"});
    MakeEnvelope({root, "envelope"});
    MakeEnvelopeScan({root, "envelopescan"});
    MakePayloads({root, "payloads"});
    MakeJsonFile({root, "jsonfile"});
    MakeJsonParse({root, "jsonparse"});
    MakeHighlights({root, "highlights"});
    MakeSettings({root, "settings"});
    MakeTrackerFile({root, "trackerfile"});
    MakeStampFile({root, "stampfile"});
    MakeKeptFile({root, "keptfile"});
    MakeNotes({root, "notes"});
    MakeEdgeLog({root, "edgelog"});
    MakeMounts({root, "mounts"});
    MakeBase64({root, "base64"});
    MakeTimeText({root, "timetext"});
}
