// Taking in the settings files an earlier start kept elsewhere (see
// SettingsLocation::earlier), so that moving the store loses no record.
#pragma once

#include <string>
#include <vector>

#include "engine/storage/file_store.h"

namespace engine::storage {

// For each file in `earlier`: every record under a key `store` does not hold
// is set in `store` (a record both hold keeps `store`'s value), and once
// `store` has saved them the earlier file is removed, so that a later reset
// is not undone by it. A damaged earlier file gives its well-formed records
// and is kept aside as `<file>.damaged-<n>`. A file that cannot be read, or
// removed, is left in place with one log line. Does nothing to a store that
// keeps its values in memory only.
void takeInEarlierStores(FileStore& store, const std::vector<std::string>& earlier);

}  // namespace engine::storage
