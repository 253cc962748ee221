/*
 * runSim puts the path from simPath in front of the arguments, spawns the program with its two
 * output streams pointed at temporary files, waits for it to end and then reads the files back
 * into a Run. Files, unlike pipes, cannot fill up and block the child, so nothing has to be
 * drained while it runs.
 */
#pragma once
// Runs the built palmora-sim as a child process and collects what it printed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace simtest {

struct Run {
    int status = -1;  // exit status, -1 when it could not run or died of a signal
    std::string out, err;
};

// PALMORA_BINARY_DIR, else the build directory this test program sits in (build/tests/..).
inline std::string simPath() {
    // A variable that is set but empty counts as unset.
    if (const char* bin = std::getenv("PALMORA_BINARY_DIR"); bin && *bin) return std::string(bin) + "/palmora-sim";
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Two parents up from build/tests/name is build. If the link cannot be read, the current
    // directory is used.
    return (ec ? std::filesystem::path(".") : exe.parent_path().parent_path()).string() + "/palmora-sim";
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline Run runSim(const std::vector<std::string>& args) {
    Run run;
    char outTmpl[] = "/tmp/palmora-simtest-out-XXXXXX";
    char errTmpl[] = "/tmp/palmora-simtest-err-XXXXXX";
    const int outFd = ::mkstemp(outTmpl), errFd = ::mkstemp(errTmpl);
    if (outFd < 0 || errFd < 0) return run;

    const std::string path = simPath();
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // These pointers lead into argv's strings, so argv must not change until the spawn is done.
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, cargs.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(outFd);
    ::close(errFd);
    // Opened anew by path, so reading starts at the beginning although the child's writes moved
    // the offset of the original descriptors.
    run.out = slurp(outTmpl);
    run.err = slurp(errTmpl);
    std::filesystem::remove(outTmpl);
    std::filesystem::remove(errTmpl);
    return run;
}

}  // namespace simtest
