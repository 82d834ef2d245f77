// The one reader of the program's XPM icon for the tools that turn it into
// other formats: 32 x 32, one character a pixel.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace xpm {

struct Image {
    std::vector<std::string> rows;       // 32 rows of 32 pixel characters
    std::map<char, int> index;           // a pixel's colour, in the XPM's order
    std::vector<std::uint32_t> rgb;      // 0xRRGGBB of each colour
    std::vector<bool> transparent;       // a colour without "#" is transparent
    int colour(char pixel) const { return index.at(pixel); }
};

// Reads the file; on failure `why` says what was wrong and the image is empty.
inline Image read(const char* path, int maxcolours, std::string& why) {
    std::ifstream in(path);
    std::vector<std::string> quoted;
    for (std::string line; std::getline(in, line);) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        if (open != std::string::npos && close > open)
            quoted.push_back(line.substr(open + 1, close - open - 1));
    }
    if (quoted.empty()) {
        why = "no XPM data";
        return {};
    }
    int width = 0, height = 0, colours = 0, perpixel = 0;
    std::istringstream(quoted[0]) >> width >> height >> colours >> perpixel;
    if (width != 32 || height != 32 || perpixel != 1 || colours < 1 || colours > maxcolours ||
        quoted.size() != static_cast<std::size_t>(1 + colours + height)) {
        why = "expected 32 x 32, one character a pixel, at most " + std::to_string(maxcolours) + " colours";
        return {};
    }
    Image image;
    for (int c = 0; c < colours; ++c) {
        const std::string& def = quoted[1 + c];
        const auto hash = def.find('#', 1);  // past the pixel's own character, which may be '#'
        image.index[def[0]] = c;
        image.transparent.push_back(hash == std::string::npos);
        const bool rgb = hash != std::string::npos && def.size() >= hash + 7;
        image.rgb.push_back(rgb ? static_cast<std::uint32_t>(std::stoul(def.substr(hash + 1, 6), nullptr, 16)) : 0);
    }
    for (int y = 0; y < height; ++y) {
        const std::string& row = quoted[1 + colours + y];
        if (row.size() != 32) {
            why = "a row is not 32 pixels wide";
            return {};
        }
        for (const char p : row)
            if (!image.index.count(p)) {
                why = "a pixel of no colour";
                return {};
            }
        image.rows.push_back(row);
    }
    return image;
}

}  // namespace xpm
