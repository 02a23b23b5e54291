#pragma once
// Names that stand for a descriptor this program already has open:
// /dev/stdout, /dev/fd/N, /proc/self/fd/N (or a link to one of them), or the
// very file one of its standard streams is on. An output so named is written
// through that descriptor, as the shell set it up (appending, say): opened
// anew, or replaced, the file would lose what is in it and the program's
// other writes to that stream would go to a file nobody can read.

#include <string>

namespace hene {

// The descriptor, or -1 for a name of no such kind.
int inheritedDescriptorNamed(const std::string& path);

}  // namespace hene
