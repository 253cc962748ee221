/*
 * Formats printf-style lines and sends them to stderr and to an installed sink. The three variadic
 * functions differ only in the flags they hand to emit(), which does the output and counts missing
 * assets.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogSink g_sink;
int g_missing = 0;
bool g_echo = true;
bool g_verbose = false;

void emit(bool missing, const char* fmt, va_list ap, bool quiet = false) {
    // Longer lines are cut to 2047 characters plus the terminator.
    char buf[2048];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    // Echo off silences trace lines too, even when verbose is on.
    if (g_echo && (!quiet || g_verbose)) std::fprintf(stderr, "%s\n", buf);
    if (missing) ++g_missing;
    if (g_sink) g_sink(buf, missing);
}
}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(false, fmt, ap);
    va_end(ap);
}

void logMissing(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(true, fmt, ap);
    va_end(ap);
}

void trace(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(false, fmt, ap, true);
    va_end(ap);
}

void setVerbose(bool on) { g_verbose = on; }
bool isVerbose() { return g_verbose; }

void setLogSink(LogSink sink) { g_sink = std::move(sink); }
void setLogEcho(bool echo) { g_echo = echo; }
int missingAssetCount() { return g_missing; }

}  // namespace engine
