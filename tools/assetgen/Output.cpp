/*
 * Writes generated files under a root folder, leaving those whose bytes have not changed, and
 * spreads numbered jobs over threads. Text goes through the byte version of write(), which
 * compares, creates the folder, fills a temporary file and renames it. Each call adds to exactly
 * one of three atomic counters. Threads may write at the same time if their paths differ, since
 * the temporary name comes from the path.
 */
#include "assetgen/Output.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace assetgen {

bool Output::write(const std::string& rel, const std::vector<unsigned char>& bytes) {
    fs::path p = fs::path(root_) / rel;
    {
        std::ifstream in(p, std::ios::binary);
        if (in) {
            std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) {
                ++unchanged_;
                return true;
            }
        }
    }
    std::error_code ec;
    {
        std::lock_guard<std::mutex> lock(dirs_);
        // An error here is not reported by itself; the open below then fails and is counted.
        fs::create_directories(p.parent_path(), ec);
    }
    // Write beside and rename over, so a reader never sees half a file.
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", p.c_str());
            ++failed_;
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "assetgen: write failed for %s\n", p.c_str());
            ++failed_;
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot replace %s: %s\n", p.c_str(), ec.message().c_str());
        ++failed_;
        return false;
    }
    ++written_;
    return true;
}

bool Output::write(const std::string& rel, const std::string& text) {
    return write(rel, std::vector<unsigned char>(text.begin(), text.end()));
}

void parallelFor(size_t count, const std::function<void(size_t)>& job) {
    // hardware_concurrency() may return 0, hence the minimum of one. Three jobs on eight cores get
    // three threads.
    unsigned n = std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(count)));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back([&] {
            // Each index is claimed once from the shared counter, so a slow job does not hold up
            // the rest. A job must not let an exception escape, as that would end the program.
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    for (auto& th : pool) th.join();
}

}  // namespace assetgen
