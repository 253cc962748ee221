/*
 * Spreads a job over forked processes and collects what each one returns as bytes through a pipe.
 * The parent forks all workers first, then drains the pipes together, and only then waits for the
 * children and removes the scratch directory. Each child sets up its stores and random source
 * before it calls the work, because both are state of the whole process. The helpers that pack
 * whole numbers use the machine's own byte order, which is enough between processes of one run.
 */
#include "Forked.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "data/StoreFile.h"
#include "engine/files/FileUtils.h"
#include "platform/Random.h"

namespace sim {

namespace {

// Advances x by an odd step and returns a mixed copy of it. The mixing can be undone, so different
// states give different results.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

bool writeAll(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        // A pipe may take only part of the bytes, so at moves on by what was written and the loop
        // offers the rest.
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// Worker 0 gets the generator's first output and worker 2 its third. The result depends only on
// seed and w, not on how many workers there are.
uint64_t streamSeed(uint64_t seed, int w) {
    // Seeds of distinct workers are distinct steps of one generator, shared with the main run.
    uint64_t x = seed;
    uint64_t s = splitmix(x);
    for (int i = 0; i < w; ++i) s = splitmix(x);
    return s;
}

std::optional<std::vector<std::string>> runForked(int workers, uint64_t seed,
                                                  const std::function<std::string(int)>& work) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name into this array and dir points into it, so it must be writable
    // and live to the end of the function.
    char tmpl[] = "/tmp/palmora-sim-est-XXXXXX";
    const char* dir = ::mkdtemp(tmpl);
    if (!dir) {
        std::fprintf(stderr, "palmora-sim: cannot create a scratch directory: %s\n", std::strerror(errno));
        return std::nullopt;
    }
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::string bytes;
        bool open = true;
    };
    std::vector<Child> children(static_cast<size_t>(workers));
    // Text still buffered at the fork would be copied into each child and could be printed again
    // from there.
    std::fflush(stdout);
    std::fflush(stderr);
    bool failed = false;
    for (int w = 0; w < workers && !failed; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::fprintf(stderr, "palmora-sim: pipe: %s\n", std::strerror(errno));
            failed = true;
            break;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::fprintf(stderr, "palmora-sim: fork: %s\n", std::strerror(errno));
            ::close(fds[0]);
            ::close(fds[1]);
            failed = true;
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // These are the read ends of earlier workers' pipes, inherited through the fork; only
            // the parent should hold them.
            for (int k = 0; k < w; ++k) ::close(children[k].fd);
            // Nobody reads the stores back: they stay in memory, in a directory of their own.
            engine::FileUtils::getInstance()->setWritablePath(dir);
            datastore::StoreFile::setMemoryOnly(true);
            platform::Random::get().seed(streamSeed(seed, w));
            // Only worker 0 keeps stderr, so messages from the work are not repeated by each
            // process.
            if (w > 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                if (null >= 0) ::dup2(null, STDERR_FILENO);
            }
            // Exit code 3 tells the parent that the bytes did not all get through. _exit skips the
            // exit handlers and stdio buffers inherited from the parent.
            const bool ok = writeAll(fds[1], work(w));
            ::close(fds[1]);
            ::_exit(ok ? 0 : 3);
        }
        ::close(fds[1]);
        // The parent's write end is closed by now, before the next fork. Otherwise later children
        // would inherit it and the read end would not see end of file when this worker exits.
        children[w].pid = pid;
        children[w].fd = fds[0];
    }

    size_t open = 0;
    // After a failed pipe or fork the remaining entries keep pid -1; workers already started are
    // still drained and reaped.
    for (const Child& c : children) open += c.pid > 0;
    // Draining comes before waitpid because a pipe holds a limited amount: a child with a larger
    // result blocks in write until someone reads.
    while (open > 0) {
        std::vector<pollfd> fds;
        std::vector<Child*> who;
        for (Child& c : children)
            if (c.pid > 0 && c.open) {
                fds.push_back({c.fd, POLLIN, 0});
                who.push_back(&c);
            }
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (size_t k = 0; k < fds.size(); ++k) {
            // A hang-up counts as readable: read first hands over what is left and then returns 0.
            // After an interrupted poll, revents is still 0 and the loop just polls again.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                who[k]->bytes.append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(who[k]->fd);
                who[k]->open = false;
                --open;
            }
        }
    }
    std::vector<std::string> out;
    for (size_t w = 0; w < children.size(); ++w) {
        Child& c = children[w];
        if (c.pid <= 0) continue;
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        // A worker ended by a signal counts as failed too, and one failure discards all results.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "palmora-sim: worker %zu failed\n", w);
            failed = true;
        }
        out.push_back(std::move(c.bytes));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (failed) return std::nullopt;
    return out;
}

void putInts(std::string& out, const std::vector<int64_t>& v) {
    const size_t at = out.size();
    out.resize(at + v.size() * sizeof(int64_t));
    std::memcpy(out.data() + at, v.data(), v.size() * sizeof(int64_t));
}

std::vector<int64_t> getInts(const std::string& in) {
    // Bytes beyond the last whole value are dropped: 20 bytes give two numbers.
    std::vector<int64_t> v(in.size() / sizeof(int64_t));
    std::memcpy(v.data(), in.data(), v.size() * sizeof(int64_t));
    return v;
}

}  // namespace sim
