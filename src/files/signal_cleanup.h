#pragma once
// What a signal that ends the program must not leave behind: the temporary
// files and folders being written and the child process being waited for.
// On SIGINT, SIGTERM, SIGHUP, SIGQUIT or another signal that ends a program
// by default, the handler ends the child and waits for it, removes the files,
// then the folders, and ends the program as the signal would have.

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace hene {

enum class LeftBehind { File, Folder };

// Enters a path to remove should a signal end the program; returns its place,
// or -1 when the list is full or the name too long (nothing is removed then).
int removeOnSignal(const std::string& path, LeftBehind kind);
// The path at a place changes (the temporary name is known once it exists).
void renameOnSignal(int place, const std::string& path);
// The path is removed already, or is the program's output now.
void forgetOnSignal(int place);

// In a host that handles these signals itself and unwinds to the destructors
// (Python raises KeyboardInterrupt), called once at its start: no handler of
// ours is installed, and the host's stay as they are.
void leaveSignalsToHost();

// A child that must not outlive the program: ended with SIGKILL and waited
// for. Only one at a time.
void endChildOnSignal(pid_t pid);
void forgetChildOnSignal();

// Holds the signals above on this thread while it lives, so that a file,
// folder or child is made and entered in the list before any of them acts.
class CleanupSignalsHeld {
 public:
  CleanupSignalsHeld();
  ~CleanupSignalsHeld();
  CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
  CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace hene
