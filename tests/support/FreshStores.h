#pragma once
// Shared fixtures: a temporary directory that removes itself, and a test base whose every
// test starts with an empty writable directory, fresh store instances and the game's
// resources on the lookup path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/testing/DataTesting.h"
#include "engine/files/FileUtils.h"

namespace testsupport {

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/palmora-test-XXXXXX";
        if (char* made = ::mkdtemp(tmpl.data())) path_ = std::string(made) + "/";
    }
    ~TempDir() {
        if (path_.empty()) return;
        std::error_code ec;
        // A test may have made the directory read-only.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }  // ends with '/'
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline bool fileExists(const std::string& path) { return std::filesystem::is_regular_file(path); }

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Resource lookup at the generated resources (PALMORA_RESOURCES, set by ctest).
inline void useGameResources() {
    if (const char* r = std::getenv("PALMORA_RESOURCES"); r && *r)
        engine::FileUtils::getInstance()->setResourceRoot(r);
}

class FreshStoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty()) << "could not create a temporary directory";
        useGameResources();
        DataTesting::resetAll(dir_.path());
    }
    void TearDown() override { DataTesting::clear(); }

    // Drops the instances so the next getIns() of each store loads its file again.
    void reload() { DataTesting::dropInstances(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

    TempDir dir_;
};

}  // namespace testsupport
