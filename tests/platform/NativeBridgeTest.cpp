/*
 * Checks how links, shared messages and vibrations leave the program, and how the clock turns
 * seconds into a local date. Most link tests install a recorder in place of the real launcher, so
 * they see the argument vector that would have been started and choose whether starting succeeds.
 * One test leaves the real launcher in place and puts its own xdg-open first on PATH to see what a
 * child process receives. Launcher, vibration handler and PATH are shared by the whole process, so
 * the tests that change them put them back.
 */
#include "platform/NativeBridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Links.h"

namespace {

// Captures what would have been started instead of starting it.
struct RecordingLauncher {
    std::vector<std::vector<std::string>> calls;
    // What the launcher reports back; a test sets it to false to play a failed start.
    bool result = true;
    RecordingLauncher() {
        // The hook keeps a pointer to this object, so the recorder must stay in place for as long
        // as the hook is installed.
        NativeBridge::setLauncher([this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return result;
        });
    }
    // Clearing the hook keeps later tests from calling into a recorder that is gone.
    ~RecordingLauncher() { NativeBridge::setLauncher({}); }
};

std::string tempDir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/palmora-bridge-XXXXXX";
    return mkdtemp(templ);
}

}  // namespace

// Escaping works on bytes, not characters: one kanji is three UTF-8 bytes and becomes three
// escapes. A space becomes %20, not a plus sign.
TEST(NativeBridge, UrlEncodingKeepsOnlyUnreservedBytes) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b&c=d?e#f/g", "a%20b%26c%3Dd%3Fe%23f%2Fg"},
        {"line\nbreak", "line%0Abreak"},
        {"100%", "100%25"},
        {"沖", "%E6%B2%96"},
        {"→", "%E2%86%92"},
        {"'\";$(x)", "%27%22%3B%24%28x%29"},
    };
    for (const auto& c : cases) EXPECT_EQ(NativeBridge::urlEncode(c.in), c.out) << c.in;
}

TEST(NativeBridge, ShareMessageIsPostedAsOneEncodedQuery) {
    const std::string msg = platform::links::shareMessage();
    EXPECT_EQ(msg, std::string("沖スロ好きに大好評！\nスロアプリ 「PALMORA」\nDL→") + platform::links::kShareLink +
                       "\n\n#スロアプリ #沖スロ");
    const std::string url = NativeBridge::shareUrl(msg);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It must hold before the prefix is cut off below.
    ASSERT_EQ(url.rfind(platform::links::kShareIntent, 0), 0u);
    const std::string query = url.substr(std::string(platform::links::kShareIntent).size());
    // Nothing in the query may end it or start another parameter.
    EXPECT_EQ(query.find_first_of(" \n#&?=/"), std::string::npos) << query;
    EXPECT_NE(query.find("%0A%0A%23"), std::string::npos);  // two line breaks, then the first hashtag
    EXPECT_NE(query.find(NativeBridge::urlEncode(platform::links::kShareLink)), std::string::npos);
}

TEST(NativeBridge, PostingOpensTheSharePageAndReportsTheResult) {
    RecordingLauncher launcher;
    // The result is 0 when the page was started, 1 when the launcher failed and 2 for an unknown
    // service. The picture's path does not appear in the started arguments.
    EXPECT_EQ(NativeBridge::postMessage(0, "hello world", "/tmp/screenshot.png"), 0);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", NativeBridge::shareUrl("hello world")}));

    launcher.result = false;
    EXPECT_EQ(NativeBridge::postMessage(0, "hello", ""), 1);
    EXPECT_EQ(NativeBridge::postMessage(7, "hello", ""), 2);  // unknown service: nothing started
    // The failed start was still handed to the launcher and counts; the unknown service was turned
    // away before it.
    EXPECT_EQ(launcher.calls.size(), 2u);
}

TEST(NativeBridge, OnlyWebAndMailLinksAreOpened) {
    RecordingLauncher launcher;
    EXPECT_TRUE(NativeBridge::openURL(platform::links::kSite));
    EXPECT_TRUE(NativeBridge::openURL("mailto:someone@palmora.example"));
    // Refused are an empty string, an option, a bare path, other schemes, and a web link with a
    // line break in it.
    for (const char* bad : {"", "--help", "file:///etc/passwd", "/usr/bin/env", "javascript:alert(1)",
                            "https://palmora.example/\nrm", "ftp://palmora.example/"})
        EXPECT_FALSE(NativeBridge::openURL(bad)) << bad;
    // Only the two good links reached the launcher, so the others were turned away before it.
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[0][1], platform::links::kSite);
}

TEST(NativeBridge, EveryLinkSettingIsAnOpenableLink) {
    RecordingLauncher launcher;
    std::vector<std::string> links = {platform::links::kSite, platform::links::kDeveloperPage,
                                      platform::links::kStorePage, platform::links::kShareLink};
    // Credits are read from their table, so a new entry is covered without touching this test.
    for (const auto& c : platform::links::kCredits) links.push_back(c.url);
    for (const auto& l : links) EXPECT_TRUE(NativeBridge::openURL(l)) << l;
}

TEST(NativeBridge, TheBrowserIsStartedWithAnArgumentVectorNotAShell) {
    // A stand-in xdg-open on PATH writes the arguments it got, one per line.
    const std::string dir = tempDir();
    const std::string out = dir + "/args.txt";
    {
        std::ofstream script(dir + "/xdg-open");
        // Quoting "$@" keeps each argument whole, so an argument split on the way would show up as
        // an extra line.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out << "'; done\n";
    }
    chmod((dir + "/xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    // The directory goes in front so that this script is found before any installed xdg-open.
    setenv("PATH", (dir + ":" + saved).c_str(), 1);

    EXPECT_TRUE(NativeBridge::isOnPath("xdg-open"));
    EXPECT_TRUE(NativeBridge::appInstalledOrNot());
    // A shell would end the command at the semicolon and run $(id). The text must arrive unchanged
    // and as a single argument.
    const std::string tricky = "https://palmora.example/a?b=1;touch%20x&c=$(id)'\"";
    ASSERT_TRUE(NativeBridge::openURL(tricky));

    std::string got;
    // The script runs on its own time, so its output is polled for up to 200 waits of 10 ms, about
    // 2 s.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        got = ss.str();
    }
    EXPECT_EQ(got, tricky + "\n");

    // PATH now names only a directory that was never created, so no program can be found.
    setenv("PATH", (dir + "/nowhere").c_str(), 1);
    EXPECT_FALSE(NativeBridge::isOnPath("xdg-open"));
    EXPECT_FALSE(NativeBridge::appInstalledOrNot());
    EXPECT_FALSE(NativeBridge::openURL(platform::links::kSite));  // nothing to start: reported, no crash
    setenv("PATH", saved.c_str(), 1);
    unlink(out.c_str());
    unlink((dir + "/xdg-open").c_str());
    // rmdir removes only an empty directory, so both files have to go first.
    rmdir(dir.c_str());
}

TEST(NativeBridge, VibrationGoesToTheInstalledHandler) {
    std::vector<int> got;
    NativeBridge::Vibrate(400);  // no handler: nothing happens
    NativeBridge::setVibrateHandler([&](int ms) { got.push_back(ms); });
    NativeBridge::Vibrate(400);
    NativeBridge::Vibrate(0);
    NativeBridge::Vibrate(-5);
    // The handler refers to a local vector and must be removed before the test ends.
    NativeBridge::setVibrateHandler({});
    NativeBridge::Vibrate(400);
    // Only the 400 sent while the handler was installed arrives; 0 and -5 are dropped before it.
    EXPECT_EQ(got, std::vector<int>{400});
}

TEST(NativeBridge, VersionNameIsTheProjectVersion) {
    EXPECT_EQ(NativeBridge::getVersionName(), PALMORA_VERSION);
    EXPECT_NE(NativeBridge::getVersionName().find('.'), std::string::npos);
}

TEST(PlatformClock, NowAndTheLocalDate) {
    const int64_t now = platform::nowSeconds();
    // The two clocks are read one after the other, so a second may turn between them.
    EXPECT_LE(std::llabs(now - static_cast<int64_t>(std::time(nullptr))), 2);
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const engine::CalendarDate d = platform::localDate(now);
    // The C structure counts years from 1900 and months from 0, while the date uses plain numbers:
    // tm_mon 0 is month 1.
    EXPECT_EQ(d.year, tm.tm_year + 1900);
    EXPECT_EQ(d.month, tm.tm_mon + 1);
    EXPECT_EQ(d.day, tm.tm_mday);
}
