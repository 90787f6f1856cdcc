// CRC-32 as used by zlib and PNG (reflected polynomial 0xEDB88320).
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::storage {

std::uint32_t crc32(std::string_view bytes);

}  // namespace engine::storage
