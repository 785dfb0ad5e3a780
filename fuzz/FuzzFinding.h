#ifndef SELVAR_FUZZ_FUZZFINDING_H
#define SELVAR_FUZZ_FUZZFINDING_H

#include <cstdio>
#include <cstdlib>

// What a theme fuzz check found wrong with the code's answer to an input,
// or null when the input was handled well. The replay tests report it as a
// test failure; the libFuzzer targets stop on it.
using FuzzFinding = const char*;

// The libFuzzer side: a finding is a crash with its text.
inline int fuzzVerdict(FuzzFinding finding) {
  if (finding) {
    std::fprintf(stderr, "fuzz finding: %s\n", finding);
    std::abort();
  }
  return 0;
}

#endif
