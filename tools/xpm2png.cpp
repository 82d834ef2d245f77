// Turns the program's 32 x 32 XPM icon into a PNG of any size for the icon
// theme, by nearest-neighbour steps: every pixel of the result is one of the
// drawing's own, so the picture stays sharp with no blur. The PNG is
// palette-indexed and its image data goes in stored (uncompressed) deflate
// blocks, so no compression library is needed.
#include "xpm.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "xpm2png: %s\n", what);
    return 1;
}

void put32be(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A chunk: length, type and data, then the CRC of type and data.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32be(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png += type;
    png += data;
    put32be(png, crc32(png, start));
}

// A zlib stream of stored blocks, at most 65535 bytes each.
std::string zlibstored(const std::string& raw) {
    std::string out = "\x78\x01";
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(n & 0xFF);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(~n & 0xFF);
        out += static_cast<char>((~n >> 8) & 0xFF);
        out.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    put32be(out, (b << 16) | a);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return fail("usage: xpm2png ICON.xpm SIZE ICON.png");
    const int size = std::atoi(argv[2]);
    if (size < 1 || size > 1024)
        return fail("the size is 1 to 1024 pixels");
    std::string why;
    const xpm::Image xpm = xpm::read(argv[1], 256, why);
    if (xpm.rows.empty())
        return fail(why.c_str());

    // The palette in the XPM's order, with an alpha only where one is clear.
    std::string palette, alpha;
    bool anytransparent = false;
    for (std::size_t c = 0; c < xpm.rgb.size(); ++c) {
        palette += static_cast<char>((xpm.rgb[c] >> 16) & 0xFF);
        palette += static_cast<char>((xpm.rgb[c] >> 8) & 0xFF);
        palette += static_cast<char>(xpm.rgb[c] & 0xFF);
        alpha += static_cast<char>(xpm.transparent[c] ? 0 : 0xFF);
        anytransparent = anytransparent || xpm.transparent[c];
    }

    // Each row: filter type 0, then one palette index a pixel, each taken
    // from the drawing's pixel that covers it.
    std::string raw;
    raw.reserve(static_cast<std::size_t>(size) * (size + 1));
    for (int y = 0; y < size; ++y) {
        const std::string& row = xpm.rows[static_cast<std::size_t>(y * 32 / size)];
        raw += '\0';
        for (int x = 0; x < size; ++x)
            raw += static_cast<char>(xpm.colour(row[static_cast<std::size_t>(x * 32 / size)]));
    }

    std::string header;
    put32be(header, static_cast<std::uint32_t>(size));
    put32be(header, static_cast<std::uint32_t>(size));
    header += "\x08\x03";    // 8 bits an index, a palette
    header += std::string(3, '\0');  // deflate, adaptive filters, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "PLTE", palette);
    if (anytransparent)
        chunk(png, "tRNS", alpha);
    chunk(png, "IDAT", zlibstored(raw));
    chunk(png, "IEND", "");

    std::ofstream out(argv[3], std::ios::binary);
    out << png;
    return out ? 0 : fail("cannot write the image");
}
