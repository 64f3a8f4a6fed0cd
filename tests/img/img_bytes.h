// Byte strings and the library's own encoder, as the image tests use them.
#pragma once
#include <stdint.h>

#include <vector>

#include "img/img_int.h"

namespace imgtest {

using Bytes = std::vector<uint8_t>;

// The compressed bitmap stream of width x height pixels.
inline Bytes encode(const Bytes& pixels, uint32_t width, uint32_t height) {
    Bytes out(vz::img::bmpc_bound(width * height));
    out.resize(vz::img::bmpc_encode(pixels.data(), width, height, out.data()));
    return out;
}

}  // namespace imgtest
