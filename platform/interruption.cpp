/*
 * Temporary paths sit in one process-wide set, and a detached thread takes the stop signals with
 * sigwait and deletes what the set holds. Being an ordinary thread and not a signal handler, it
 * may lock mutexes, remove folders and print. It locks the section mutex before the set's and
 * releases neither.
 */
#include "platform/interruption.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

namespace karvel {
namespace {

std::mutex& TemporariesMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& Temporaries() {
  static std::set<std::string> paths;
  return paths;
}
std::mutex& SectionMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::string CreateRegisteredTemporary(const std::function<std::string()>& create) {
  const std::lock_guard lock(TemporariesMutex());
  std::string path = create();
  if (!path.empty()) Temporaries().insert(path);
  return path;
}

void UnregisterTemporary(const std::string& path) {
  const std::lock_guard lock(TemporariesMutex());
  Temporaries().erase(path);
}

// The mutex is not recursive: sections in different threads take turns, and a thread holding one
// must not open another.
UninterruptedSection::UninterruptedSection() { SectionMutex().lock(); }
UninterruptedSection::~UninterruptedSection() { SectionMutex().unlock(); }

void StopCleanlyOnSignals(const char* program) {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  // On failure no thread starts, and the signals act as they did before.
  if (::pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) return;
  std::thread([stops, program] {
    int signal = 0;
    while (::sigwait(&stops, &signal) != 0) {
    }
    // Files being moved into place as a group are let finish first; the
    // lock is kept, and nothing else is moved, until the process ends.
    SectionMutex().lock();
    TemporariesMutex().lock();
    for (const std::string& path : Temporaries()) {
      // With an error code, a path that cannot be removed does not end the loop.
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::fprintf(stderr, "%s: stopped by %s; its temporary files were removed\n", program,
                 signal == SIGINT ? "SIGINT" : "SIGTERM");
    // _exit flushes no stdio buffers and runs no static destructors, so open output streams are
    // flushed first.
    std::fflush(nullptr);
    ::_exit(128 + signal);
  }).detach();
}

}  // namespace karvel
