#pragma once
// Runs the built palmora program headless on a script, the way a player's bug report is
// replayed: `palmora --headless --data-dir DATA --script SCRIPT --strict-assets` in `cwd`
// (a script's shots are relative to it), with stderr kept for the failure message.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/FreshStores.h"

extern char** environ;

namespace testsupport {

struct ProgramRun {
    int exit = -1;
    std::string log;
};

// `script` is relative to the source tree.
inline ProgramRun runPalmora(const std::string& cwd, const std::string& dataDir, const std::string& script,
                             const std::vector<std::string>& extra = {}) {
    const char* bin = std::getenv("PALMORA_BINARY_DIR");
    const char* src = std::getenv("PALMORA_SOURCE_DIR");
    const std::string exe = std::string(bin ? bin : ".") + "/palmora";
    const std::string scriptPath = std::string(src ? src : ".") + "/" + script;
    const std::string logFile = cwd + "run.log";
    std::vector<std::string> args = {exe, "--headless", "--data-dir", dataDir, "--script", scriptPath,
                                     "--strict-assets"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    ProgramRun run;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    posix_spawn_file_actions_addopen(&fa, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else {
        run.log = "cannot start " + exe + " (is the palmora program built?)\n";
    }
    posix_spawn_file_actions_destroy(&fa);
    run.log += readText(logFile);
    return run;
}

}  // namespace testsupport
