// Turns the program's XPM icon into a Windows .ico of one 32 x 32 image in
// 16 colours, so that the picture has one source.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
    std::ifstream in(argv[1]);
    std::vector<std::string> quoted;
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (open != std::string::npos && close > open)
            quoted.push_back(line.substr(open + 1, close - open - 1));
    }
    if (quoted.empty())
        return fail("no XPM data");
    int width = 0, height = 0, colours = 0, perpixel = 0;
    std::istringstream(quoted[0]) >> width >> height >> colours >> perpixel;
    if (width != 32 || height != 32 || perpixel != 1 || colours < 1 || colours > 16 ||
        quoted.size() != static_cast<std::size_t>(1 + colours + height))
        return fail("expected 32 x 32, one character a pixel, at most 16 colours");

    std::map<char, int> index;
    std::array<std::uint32_t, 16> palette{};
    std::map<char, bool> transparent;
    for (int c = 0; c < colours; ++c) {
        const std::string& def = quoted[1 + c];
        const auto hash = def.find('#', 1);  // past the pixel's own character, which may be '#'
        index[def[0]] = c;
        transparent[def[0]] = hash == std::string::npos;
        if (hash != std::string::npos)
            palette[c] = static_cast<std::uint32_t>(std::stoul(def.substr(hash + 1, 6), nullptr, 16));
    }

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
    for (int y = height - 1; y >= 0; --y) {
        const std::string& row = quoted[1 + colours + y];
        if (row.size() != 32)
            return fail("a row is not 32 pixels wide");
        for (int x = 0; x < 32; x += 2) {
            if (!index.count(row[x]) || !index.count(row[x + 1]))
                return fail("a pixel of no colour");
            image += static_cast<char>((index[row[x]] << 4) | index[row[x + 1]]);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        const std::string& row = quoted[1 + colours + y];
        for (int byte = 0; byte < 4; ++byte) {
            unsigned bits = 0;
            for (int k = 0; k < 8; ++k)
                bits = (bits << 1) | (transparent[row[byte * 8 + k]] ? 1u : 0u);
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
