// Turns the program's XPM icon into a Windows .ico of one 32 x 32 image in
// 16 colours, so that the picture has one source.
#include "xpm.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "xpm2ico: %s\n", what);
    return 1;
}

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail("usage: xpm2ico ICON.xpm ICON.ico");
    std::string why;
    const xpm::Image xpm = xpm::read(argv[1], 16, why);
    if (xpm.rows.empty())
        return fail(why.c_str());
    std::array<std::uint32_t, 16> palette{};
    std::copy(xpm.rgb.begin(), xpm.rgb.end(), palette.begin());

    // The image: a bitmap header, the palette, 4-bit pixels and a 1-bit
    // mask, both bottom-up.
    std::string image;
    put32(image, 40);
    put32(image, 32);
    put32(image, 64);  // the colour and the mask bitmaps, one above the other
    put16(image, 1);
    put16(image, 4);
    put32(image, 0);
    put32(image, 32 * 16 + 32 * 4);
    put32(image, 0);
    put32(image, 0);
    put32(image, 16);
    put32(image, 0);
    for (const std::uint32_t rgb : palette) {
        image += static_cast<char>(rgb & 0xFF);
        image += static_cast<char>((rgb >> 8) & 0xFF);
        image += static_cast<char>((rgb >> 16) & 0xFF);
        image += '\0';
    }
    for (int y = 31; y >= 0; --y) {
        const std::string& row = xpm.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < 32; x += 2)
            image += static_cast<char>((xpm.colour(row[x]) << 4) | xpm.colour(row[x + 1]));
    }
    for (int y = 31; y >= 0; --y) {
        const std::string& row = xpm.rows[static_cast<std::size_t>(y)];
        for (int byte = 0; byte < 4; ++byte) {
            unsigned bits = 0;
            for (int k = 0; k < 8; ++k)
                bits = (bits << 1) | (xpm.transparent[xpm.colour(row[byte * 8 + k])] ? 1u : 0u);
            image += static_cast<char>(bits);
        }
    }

    std::string ico;
    put16(ico, 0);
    put16(ico, 1);  // an icon
    put16(ico, 1);  // one image
    ico += static_cast<char>(32);
    ico += static_cast<char>(32);
    ico += static_cast<char>(16);
    ico += '\0';
    put16(ico, 1);
    put16(ico, 4);
    put32(ico, static_cast<std::uint32_t>(image.size()));
    put32(ico, 6 + 16);
    ico += image;

    std::ofstream out(argv[2], std::ios::binary);
    out << ico;
    return out ? 0 : fail("cannot write the icon");
}
