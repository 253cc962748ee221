#pragma once
// Work spread over worker processes. The game keeps its stores and its random source as
// process-wide singletons, so each worker is a process of its own with scratch stores held
// in memory and its own random stream.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Worker w's random seed: independent of the others, fixed by the run's seed.
uint64_t streamSeed(uint64_t seed, int w);

// Runs work(w) for w = 0 .. workers - 1, each in a child process whose stores are scratch
// stores in memory and whose random source is seeded with streamSeed(seed, w). Returns the
// bytes each returned, in worker order; nothing (after a line on stderr) if any failed.
std::optional<std::vector<std::string>> runForked(int workers, uint64_t seed,
                                                  const std::function<std::string(int)>& work);

// Writes all of bytes to fd (a pipe), through interruptions; false on an error.
bool writeAll(int fd, const std::string& bytes);

// Flat byte form of whole numbers, for the pipe.
void putInts(std::string& out, const std::vector<int64_t>& v);
std::vector<int64_t> getInts(const std::string& in);

}  // namespace sim
