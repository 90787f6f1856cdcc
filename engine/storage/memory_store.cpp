/*
 * Passes reads and writes straight to the table; the result of set() goes unused because nothing
 * is saved.
 */
#include "engine/storage/memory_store.h"

namespace engine::storage {

int MemoryStore::getIntegerForKey(std::string_view key, int defaultValue) {
  return table_.get(key, defaultValue);
}

void MemoryStore::setIntegerForKey(std::string_view key, int value) { table_.set(key, value); }

}  // namespace engine::storage
