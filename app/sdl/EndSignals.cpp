/*
 * The guard publishes a path and a flag, which the signal handler reads to unlink and exit.
 */
#include "app/sdl/EndSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<const char*> Recording{nullptr};
volatile sig_atomic_t Opening = 0;

static_assert(std::atomic<const char*>::is_always_lock_free, "read from a signal handler");

}  // namespace

OpeningWindow::OpeningWindow(const char* recording) {
    // Path before flag, or a signal between them would exit with the recording left.
    Recording.store(recording);
    Opening = 1;
}

OpeningWindow::~OpeningWindow() {
    Opening = 0;
    Recording.store(nullptr);
}

void EndNowWhileOpening() {
    if (!Opening) return;
    if (const char* path = Recording.load()) unlink(path);
    _exit(0);
}
