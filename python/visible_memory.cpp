/*
 * Takes three independent readings, from the system, the control group and the address-space
 * limit, and keeps the smallest. A reading that fails or finds no limit answers kUnknown, the
 * largest 64-bit value, so it drops out of the minimum; if all three do, visibleMemory returns
 * kUnknown itself.
 */
#include "visible_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace hene::python {

namespace {

constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();

std::uint64_t availableInSystem() {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  std::uint64_t kilobytes = 0;
  // Reads the name and the number; the ignore below skips the unit, which would otherwise be taken
  // for the next name.
  while (meminfo >> name >> kilobytes) {
    if (name == "MemAvailable:") return kilobytes * 1024;
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return kUnknown;
}

// cgroup v2: the group's own memory.max less memory.current ("max": no limit).
std::uint64_t leftInGroup() {
  std::ifstream self("/proc/self/cgroup");
  std::string line, path;
  while (std::getline(self, line)) {
    // The v2 entry has hierarchy 0 and no controllers: "0::/a" gives the path "/a".
    if (line.starts_with("0::")) path = line.substr(3);
  }
  if (path.empty()) return kUnknown;
  const std::string folder = "/sys/fs/cgroup" + path;
  std::ifstream maximum(folder + "/memory.max"), current(folder + "/memory.current");
  std::uint64_t limit = 0, used = 0;
  // The word "max" does not parse as a number, so it ends here just as an unreadable file does.
  if (!(maximum >> limit) || !(current >> used)) return kUnknown;
  // Unsigned subtraction would wrap to a huge value once usage passes the limit.
  return limit > used ? limit - used : 0;
}

std::uint64_t leftInAddressSpace() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  if (!(statm >> pages)) return kUnknown;
  const std::uint64_t used = pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

// Four threads count as 4 * 9 + 64 = 100 MiB, or 4 * 73 + 64 = 356 MiB under an address-space
// limit.
std::uint64_t threadsOverhead(unsigned threads) {
  constexpr std::uint64_t kMiB = 1 << 20;
  struct rlimit limit {};
  const bool addressSpace = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  // The stack and thread-local data, and the arena's 64 MiB of address space.
  const std::uint64_t each = addressSpace ? 9 * kMiB + 64 * kMiB : 9 * kMiB;
  return threads * each + 64 * kMiB;  // and some for the interpreter meanwhile
}

std::uint64_t visibleMemory() {
  return std::min({availableInSystem(), leftInGroup(), leftInAddressSpace()});
}

}  // namespace hene::python
