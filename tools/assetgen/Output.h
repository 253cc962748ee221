#pragma once
// Writing the resource tree: files are only replaced when their bytes change, so the
// game's file times (and anything watching them) stay put across identical runs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    // Path relative to the root; folders are created as needed. Returns false on failure.
    bool write(const std::string& rel, const std::vector<unsigned char>& bytes);
    bool write(const std::string& rel, const std::string& text);
    std::string path(const std::string& rel) const { return root_ + "/" + rel; }

    int written() const { return written_; }
    int unchanged() const { return unchanged_; }
    int failed() const { return failed_; }

private:
    std::string root_;
    std::atomic<int> written_{0}, unchanged_{0}, failed_{0};
    std::mutex dirs_;
};

// Runs the jobs on a pool of threads sized to the machine.
void parallelFor(size_t count, const std::function<void(size_t)>& job);

}  // namespace assetgen
