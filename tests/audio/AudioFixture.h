/*
 * Gives each audio test its own directory as the resource root and a newly created AudioManager,
 * then puts the shared state back. FileUtils and AudioManager are singletons, so SetUp saves the
 * root and search paths before changing them, and TearDown restores them. Tests fill the directory
 * with put() and work through `am`.
 */
#pragma once
// A temporary resource tree, a fake audio player and a fresh audio manager per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "audio/AudioManager.h"
#include "audio/FakeAudioPlayer.h"
#include "engine/files/FileUtils.h"

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        savedRoot_ = fu->getResourceRoot();
        savedPaths_ = fu->getSearchPaths();
        // Process id and counter together keep parallel runs and successive tests apart.
        root_ = std::filesystem::temp_directory_path() /
                ("palmora_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(root_);
        fu->setResourceRoot(root_.string());
        fu->setSearchPaths({});
        AudioManager::deleteInstance();
        am = AudioManager::getInstance();
    }
    void TearDown() override {
        // Deleted here, while `player` still exists, since members are destroyed only after
        // TearDown.
        AudioManager::deleteInstance();
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(savedRoot_);
        fu->setSearchPaths(savedPaths_);
        // With an error code, a failed cleanup doesn't throw.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes a file under the resource root (folders created) and returns its full path.
    std::string put(const std::string& rel, const std::string& content = "x") {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string full(const std::string& rel) const { return (root_ / rel).string(); }

    FakeAudioPlayer player;
    AudioManager* am = nullptr;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path root_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};
