// Voices: espeak-ng's Japanese voice says the line, sox brings it to the common rate,
// and the samples are trimmed and levelled here so every voice sits at one loudness.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "assetgen/Audio.h"
#include "assetgen/Synth.h"

extern char** environ;

namespace assetgen {

namespace {

// What each voice says, in kana (the Japanese voice reads kana reliably).
const std::map<std::string, std::string> kLines = {
    {"CV_HELP", "せつめいしょを、よんでね"},
    {"CV_THANK", "ありがとう！"},
    {"CV_TIK_PLAY", "けいひんこうかんじょへ、ようこそ"},
    {"CV_TIK_REP", "また、きてね"},
    {"CV_REVIEW", "レビュー、おねがいします！"},
    {"CV_CHORUCKY", "ちょー、らっきー！"},
    {"CV_AROHA", "アロハー！"},
    {"CV_CHANCE", "チャンス！"},
    {"CV_NAKAKARA", "なかから！"},
    {"CV_HIDARIKARA", "ひだりから！"},
    {"CV_MIGIKARA", "みぎから！"},
    {"CV_1KAKU", "いっかく！"},
    {"CV_MAASONDENE", "また、あそんでね！"},
    {"CV_ZKARE", "おつかれさまでした！"},
    {"CV_MOUICCHAUNO", "もう、いっちゃうの？"},
    {"CV_OKAERIDESUKA", "おかえりですか？"},
    {"CV_DOUSAREMASUKA", "どうされますか？"},
    {"CV_HEITEN", "へいてんです！"},
};

// Runs a program with an argument vector (no shell); its output goes to a log file.
// posix_spawn, not fork: the generator runs threads, and a forked child of a threaded
// process that allocates (building argv, opening the log) can wait for ever on a lock
// another thread held at the fork. Everything is built here, before the child exists.
bool run(const std::vector<std::string>& argv, const std::string& log, std::string* error) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        *error = argv[0] + " cannot be started: " + std::strerror(rc) + (rc == ENOENT ? " (not installed?)" : "");
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *error = "waitpid failed";
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        *error = argv[0] + " failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                 (WIFEXITED(status) && WEXITSTATUS(status) == 127 ? ", not installed?" : "") + "): " + text.substr(0, 300);
        return false;
    }
    return true;
}

}  // namespace

bool renderVoice(const std::string& key, const std::string& scratch, snd::Samples* out, std::string* error) {
    auto it = kLines.find(key);
    if (it == kLines.end()) {
        *error = "no line for " + key;
        return false;
    }
    std::string raw = scratch + "/raw.wav", conv = scratch + "/conv.wav", log = scratch + "/log.txt";
    // a bright, friendly hall-girl voice
    if (!run({"espeak-ng", "-v", "ja+f3", "-p", "72", "-s", "150", "-a", "150", "-w", raw, it->second}, log, error))
        return false;
    // -R: repeatable output; float samples so sox adds no dither of its own
    if (!run({"sox", "-R", raw, "-e", "floating-point", "-b", "32", "-c", "1", conv, "rate", "-v", std::to_string(kSampleRate),
              "highpass", "90", "treble", "+3"},
             log, error))
        return false;
    std::ifstream in(conv, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int rate = 0;
    snd::Samples s;
    if (!decodeWav(bytes, &s, &rate) || rate != kSampleRate || s.empty()) {
        *error = "cannot read the converted voice";
        return false;
    }
    // trim the silence around the words
    const float thr = 0.01f * snd::peak(s);
    size_t a = 0, b = s.size();
    while (a < b && std::fabs(s[a]) < thr) ++a;
    while (b > a && std::fabs(s[b - 1]) < thr) --b;
    a = a > snd::frames(0.01) ? a - snd::frames(0.01) : 0;
    b = std::min(s.size(), b + snd::frames(0.05));
    s = snd::Samples(s.begin() + long(a), s.begin() + long(b));
    snd::fadeIn(s, 0.005);
    // level: the same RMS for every voice, then keep the peaks below full scale
    double r = snd::rms(s);
    if (r > 1e-6) snd::gain(s, 0.2 / r);
    snd::limit(s, 0.95);
    s.resize(s.size() + snd::frames(0.25), 0.f);
    snd::reverb(s, 0.08, 0.6);
    snd::fadeOut(s, 0.12);
    if (snd::peak(s) > 0.89f) snd::normalizePeak(s, 0.89);
    *out = std::move(s);
    return true;
}

}  // namespace assetgen
