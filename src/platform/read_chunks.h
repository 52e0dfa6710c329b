#pragma once
// The chunked read that both whole-file readers share (config_file.cpp, read_all_chunks.cpp).
#include <cstddef>
#include <functional>
#include <string>

#include "platform/config_file.h"

namespace qs {

enum class ReadEnd { whole, failed, too_large };

// Reads chunks into `bytes` up to the end of the file, or stops as soon as `enough` says
// that the start read so far is enough; it is asked three times at most: after the first
// read (which for a disk file holds the whole first page, so that a small file needs no
// second read), and when the first page and when the first 64 KiB are in, so that reads of
// a few bytes each (a pipe, a slow share) cost no parse per read. A file past `most_bytes`
// ends as too_large, and a failed or too large read leaves `bytes` empty. `size_of_file`
// (0 when unknown) is asked only when more than that start may be needed: under Wine each
// question is a round trip to the server.
ReadEnd read_chunks(const ChunkReader& read, std::string& bytes, const std::function<std::size_t()>& size_of_file,
                    const EnoughRead& enough, std::size_t most_bytes = CONFIG_BYTES_AT_MOST);

}  // namespace qs
