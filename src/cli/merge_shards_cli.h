#pragma once
// `hene merge-shards OUT SHARE...`: the table of a sweep from the tables of
// its shares (hene sweep --shard K/N), byte for byte.

#include "cli/command.h"

namespace CLI {
class App;
}  // namespace CLI

namespace hene {

void addMergeShardsCommand(CLI::App& program, CommandRun& chosen);

}  // namespace hene
