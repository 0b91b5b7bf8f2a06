// A colour as three 8-bit channels: the one colour type of the layout table,
// the skins and their painter.
#pragma once

#include <cstdint>

struct Rgb {
    uint8_t r, g, b;
};
