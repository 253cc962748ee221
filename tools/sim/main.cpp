// palmora-sim: plays the machine headless with the game's own code and prints its figures.
//
// The game keeps its stores and its random source as process-wide singletons, so every
// worker is a process of its own (fork) with its own stores, kept in memory, and its own
// seeded random stream. Results come back through a pipe; progress through a shared
// page. The work is split by a fixed rule, so a seed and a thread count fix the output.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Forked.h"
#include "SettingCommands.h"
#include "SimOptions.h"
#include "SimReport.h"
#include "SimStats.h"
#include "SimWorker.h"
#include "data/SaveHealth.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SaveFolderLock.h"
#include "machine/MachineData.h"

namespace {

using namespace sim;
namespace fs = std::filesystem;

// The handler only sets this flag, which is all that is sure to be legal inside a signal handler;
// the wait loop in runParent sees it and does the stopping and cleaning.
volatile sig_atomic_t g_interrupted = 0;
constexpr int kSavesFailed = 4;  // a worker's exit code: it ran, but saving failed
void onSignal(int) { g_interrupted = 1; }

// Days are dealt round-robin over the workers in setting order; a continuous visit of G
// games per setting is cut into one stretch per worker.
std::vector<WorkerPlan> planRun(const Options& o, uint64_t seed) {
    std::vector<WorkerPlan> plans(static_cast<size_t>(o.threads));
    for (int w = 0; w < o.threads; ++w) {
        plans[w].index = w;
        plans[w].seed = streamSeed(seed, w);
        plans[w].noClosing = o.noClosing;
        plans[w].saveLikeTheGame = !o.dataDir.empty();
    }
    const int64_t per = o.noClosing ? o.games : o.visits;
    const int64_t t = o.threads;
    // Days k = 0, 1, ... of the whole run, setting after setting; day k goes to worker k mod t.
    auto below = [t](int64_t n, int64_t w) { return n > w ? (n - w - 1) / t + 1 : 0; };
    // With 2 settings, 5 days each and 2 workers, the first setting covers days 0 to 4 and gives 3
    // and 2 days, the second covers days 5 to 9 and gives 2 and 3, so both workers play 5.
    // Counting across settings keeps the odd days from always landing on the first workers.
    for (size_t si = 0; si < o.settings.size(); ++si) {
        const int64_t a = static_cast<int64_t>(si) * per, b = a + per;
        for (int64_t w = 0; w < t; ++w) {
            // below(n, w) counts the days before n that belong to worker w, so the difference is
            // its share of days a to b - 1. Without closing, the first per % t workers take one
            // game more: 10 games over 4 workers make 3, 3, 2, 2.
            const int64_t n = o.noClosing ? per / t + (w < per % t ? 1 : 0) : below(b, w) - below(a, w);
            if (n > 0) plans[w].jobs.push_back({o.settings[si], n});
        }
    }
    return plans;
}

// The environment variable wins over a resources directory beside the executable. An empty result
// makes the caller leave the resource root as it is.
std::string resourceRoot() {
    if (const char* r = std::getenv("PALMORA_RESOURCES"); r && *r) return r;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
    return {};
}

// A worker's writable directory. Its stores are kept in memory only and write nothing; the
// directory is there so that no stray write could reach the player's own data.
std::string makeScratchDir() {
    // Tried in order, the memory-backed directory first; a base where mkdtemp fails just passes
    // the turn to the next. An empty result means that none worked.
    std::vector<std::string> bases;
    if (fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0) bases.push_back("/dev/shm");
    if (const char* t = std::getenv("TMPDIR"); t && *t) bases.push_back(t);
    bases.push_back("/tmp");
    for (const std::string& base : bases) {
        std::string tmpl = base + "/palmora-sim-XXXXXX";
        // mkdtemp replaces the X characters in place, so tmpl then holds the name of the new
        // directory.
        if (::mkdtemp(tmpl.data())) return tmpl;
    }
    return {};
}

// A visit in progress in the data directory would keep its own setting (the setting lock).
bool visitInProgress(const std::string& dir, int& setting) {
    bool ok = false;
    const auto map = engine::FileUtils::getInstance()->getValueMapFromFile(
        (fs::path(dir) / "File_Playing_Data.plist").string(), &ok);
    // A file that cannot be read counts as no visit, and so does a missing or zero setting below.
    if (!ok) return false;
    const auto it = map.find("Settei");
    setting = it == map.end() ? 0 : it->second.asInt();
    return setting != 0;
}

void drawProgress(double fraction, double seconds, int64_t games) {
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(fraction * kWidth);
    std::string bar(static_cast<size_t>(filled), '#');
    // Pads the bar to its width, and also cuts it there should the fraction pass 1.
    bar.resize(kWidth, ' ');
    const double rate = seconds > 0 ? static_cast<double>(games) / seconds : 0;
    // Assumes the pace so far holds: a quarter done after 10 s gives 10 * 0.75 / 0.25 = 30 s.
    // Below 0.1 percent the estimate would be wild, so 0 is shown.
    const double eta = fraction > 0.001 ? seconds * (1 - fraction) / fraction : 0;
    std::fprintf(stderr, "\r[%s] %3.0f%%  %.1fM games/s  %.0f s left ", bar.c_str(), fraction * 100, rate / 1e6, eta);
    std::fflush(stderr);
}

// The parent's end of one worker: bytes gathers what comes through the pipe until end of file,
// when fd is closed and done is set.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string bytes;
    bool done = false;
};

int runParent(const Options& o) {
    const uint64_t seed = o.seed ? *o.seed : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();

    if (!o.dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(o.dataDir, ec);
        if (!fs::is_directory(o.dataDir) || ::access(o.dataDir.c_str(), W_OK) != 0) {
            std::fprintf(stderr, "palmora-sim: --data-dir: cannot write to '%s'\n", o.dataDir.c_str());
            return 2;
        }
        // The game's own lock: never two writers on one save folder.
        if (engine::files::claimSaveFolder(o.dataDir) == engine::files::FolderClaim::HeldElsewhere) {
            std::fprintf(stderr, "palmora-sim: --data-dir: '%s' is in use by the game or another run; close it first\n",
                         o.dataDir.c_str());
            return 2;
        }
        int held = 0;
        if (visitInProgress(o.dataDir, held)) {
            std::fprintf(stderr,
                         "palmora-sim: --data-dir: '%s' holds a visit in progress at setting %d; settle it in the "
                         "game first\n",
                         o.dataDir.c_str(), held);
            return 2;
        }
    }
    if (const std::string root = resourceRoot(); !root.empty())
        engine::FileUtils::getInstance()->setResourceRoot(root);

    std::vector<WorkerPlan> plans = planRun(o, seed);
    std::vector<std::string> scratch;
    for (WorkerPlan& p : plans) {
        if (!o.dataDir.empty()) {
            p.storeDir = o.dataDir;
            continue;
        }
        p.storeDir = makeScratchDir();
        if (p.storeDir.empty()) {
            std::fprintf(stderr, "palmora-sim: cannot create a scratch directory for the stores\n");
            return 1;
        }
        scratch.push_back(p.storeDir);
    }
    auto cleanScratch = [&] {
        std::error_code ec;
        for (const std::string& d : scratch) fs::remove_all(d, ec);
    };

    const size_t sharedBytes = sizeof(WorkerProgress) * plans.size();
    void* page = ::mmap(nullptr, sharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        std::fprintf(stderr, "palmora-sim: cannot share progress with the workers: %s\n", std::strerror(errno));
        cleanScratch();
        return 1;
    }
    auto* progress = static_cast<WorkerProgress*>(page);
    for (size_t i = 0; i < plans.size(); ++i) new (&progress[i]) WorkerProgress();

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);

    std::fflush(stdout);
    std::fflush(stderr);
    const auto start = std::chrono::steady_clock::now();
    std::vector<Child> children(plans.size());
    for (size_t w = 0; w < plans.size(); ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::fprintf(stderr, "palmora-sim: pipe: %s\n", std::strerror(errno));
            return 1;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::fprintf(stderr, "palmora-sim: fork: %s\n", std::strerror(errno));
            return 1;
        }
        if (pid == 0) {
            ::close(fds[0]);
            for (size_t k = 0; k < w; ++k) ::close(children[k].fd);
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            // One worker is enough to report a missing asset.
            if (w > 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                if (null >= 0) ::dup2(null, STDERR_FILENO);
            }
            const std::vector<SettingStats> result = runWorker(plans[w], progress[w]);
            std::string bytes;
            serialize(result, bytes);
            if (!writeAll(fds[1], bytes)) ::_exit(3);
            ::close(fds[1]);
            // Results stand, but the run must not pass for one whose saves were lost.
            if (const int lost = datastore::saveHealth().failures; lost > 0) {
                std::fprintf(stderr, "palmora-sim: %d saves to '%s' failed; the save files there are not up to date\n",
                             lost, o.dataDir.c_str());
                ::_exit(kSavesFailed);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        children[w].pid = pid;
        children[w].fd = fds[0];
    }

    // Work units for the bar: days, or games.
    int64_t totalUnits = 0;
    for (const WorkerPlan& p : plans)
        for (const Job& j : p.jobs) totalUnits += j.amount;
    const bool tty = ::isatty(STDERR_FILENO);
    bool barShown = false;

    size_t open = children.size();
    while (open > 0 && !g_interrupted) {
        std::vector<pollfd> fds;
        std::vector<size_t> who;
        for (size_t w = 0; w < children.size(); ++w)
            if (!children[w].done) {
                fds.push_back({children[w].fd, POLLIN, 0});
                who.push_back(w);
            }
        const int ready = ::poll(fds.data(), fds.size(), 100);
        if (ready > 0) {
            for (size_t k = 0; k < fds.size(); ++k) {
                if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Child& c = children[who[k]];
                char buf[65536];
                const ssize_t n = ::read(c.fd, buf, sizeof buf);
                if (n > 0) {
                    c.bytes.append(buf, static_cast<size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ::close(c.fd);
                    c.done = true;
                    --open;
                }
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (tty && seconds > 1.0) {
            int64_t units = 0, games = 0;
            for (size_t w = 0; w < plans.size(); ++w) {
                units += progress[w].units.load(std::memory_order_relaxed);
                games += progress[w].games.load(std::memory_order_relaxed);
            }
            drawProgress(totalUnits > 0 ? static_cast<double>(units) / static_cast<double>(totalUnits) : 1.0,
                         seconds, games);
            barShown = true;
        }
    }
    if (barShown) std::fprintf(stderr, "\r%*s\r", 70, "");

    if (g_interrupted) {
        for (const Child& c : children) ::kill(c.pid, SIGTERM);
        for (const Child& c : children) ::waitpid(c.pid, nullptr, 0);
        cleanScratch();
        std::fprintf(stderr, "palmora-sim: interrupted\n");
        return 130;
    }

    bool failed = false, savesFailed = false;
    std::vector<SettingStats> merged;
    for (int s : o.settings) {
        merged.push_back({});
        merged.back().setting = s;
    }
    for (size_t w = 0; w < children.size(); ++w) {
        int status = 0;
        ::waitpid(children[w].pid, &status, 0);
        std::vector<SettingStats> part;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kSavesFailed) {
            savesFailed = true;
            status = 0;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !deserialize(children[w].bytes, part)) {
            if (WIFSIGNALED(status))
                std::fprintf(stderr, "palmora-sim: worker %zu died of signal %d\n", w, WTERMSIG(status));
            else
                std::fprintf(stderr, "palmora-sim: worker %zu failed\n", w);
            failed = true;
            continue;
        }
        for (const SettingStats& p : part)
            for (SettingStats& m : merged)
                if (m.setting == p.setting) m.merge(p);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::munmap(page, sharedBytes);
    cleanScratch();
    if (failed) return 1;

    RunInfo run;
    run.noClosing = o.noClosing;
    run.perSetting = o.noClosing ? o.games : o.visits;
    run.seed = seed;
    run.threads = o.threads;
    run.seconds = seconds;
    if (o.json) {
        std::fputs(jsonReport(merged, run).c_str(), stdout);
    } else {
        std::fputs(textReport(merged, run).c_str(), stdout);
        std::fputs(throughputLine(merged, run).c_str(), stdout);
    }
    return savesFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Days open visit after visit; a draw picks a uniformly random position of the list, so
    // its order changes no figure and the shuffle each opening would only cost time.
    machine::MachineData::getIns()->setShuffle(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (sim::isSettingCommand(args)) return sim::runSettingCommand(args);
    std::string error;
    const std::optional<Options> options = parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "palmora-sim: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    return runParent(*options);
}
