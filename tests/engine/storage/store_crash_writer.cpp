// Writes generation after generation of the full progress key set to the
// store file given on the command line, flushing each one, until killed.
// Each generation g stores g under every key, starting after the generation
// already in the file. Prints "saved g" after every flush that succeeded.
#include <cstdio>

#include "engine/storage/file_store.h"
#include "progress_keys.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s STORE_FILE\n", argv[0]);
    return 2;
  }
  const auto keys = engine::storage::testing::progressKeys();
  engine::storage::FileStore store(argv[1]);
  const int first = store.getIntegerForKey(keys.front()) + 1;
  for (int generation = first;; ++generation) {
    for (const auto& key : keys) store.setIntegerForKey(key, generation);
    store.flush();
    if (store.isSaved()) {
      std::printf("saved %d\n", generation);
      std::fflush(stdout);
    }
  }
}
