#pragma once
// Engine log lines go to stderr. A sink can be installed to watch them (tests, scripted runs).
// Trace lines (what a phone keeps in its system log) reach stderr only when verbose is on;
// a sink sees them always.
#include <functional>
#include <string>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Warnings about missing assets go through here so scripted runs can fail on them.
void logMissing(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setVerbose(bool on);
bool isVerbose();

using LogSink = std::function<void(const std::string& line, bool missing)>;
void setLogSink(LogSink sink);  // empty sink restores stderr only
int missingAssetCount();
// Off: lines reach the sink only, not stderr (fuzzing and monkey runs, whose stderr is for faults).
void setLogEcho(bool echo);

}  // namespace engine
