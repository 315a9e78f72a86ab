#pragma once
// The fills and copies of a dumped draw list (draws.txt), in drawing order, and the file each
// texture was saved to: for tests that look at what a frame drew.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct DrawnQuad {
    std::string line;  // as written, for a failure's message
    bool read = false;  // false: the line did not have the fields of its kind
    std::string kind;   // "fill" or "copy"
    std::string texture, blend;
    int r = 0, g = 0, b = 0, a = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // a copy's source rectangle
    float x = 0, y = 0, w = 0, h = 0;
    bool Covers(int width, int height) const {
        return x <= 0 && y <= 0 && x + w >= static_cast<float>(width) && y + h >= static_cast<float>(height);
    }
};

struct DrawnFrame {
    std::map<std::string, std::string> textureFiles;  // texture id to its file in the folder
    std::vector<DrawnQuad> quads;
};

inline DrawnFrame ReadDrawnFrame(const std::filesystem::path& folder) {
    DrawnFrame frame;
    std::ifstream in(folder / "draws.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        DrawnQuad q;
        words >> q.kind;
        if (q.kind == "texture") {
            std::string id, file;
            words >> id >> file;
            frame.textureFiles[id] = file;
            continue;
        }
        if (q.kind != "fill" && q.kind != "copy") continue;
        if (q.kind == "copy") words >> q.texture;
        words >> q.blend >> q.r >> q.g >> q.b >> q.a;
        if (q.kind == "copy") words >> q.sx >> q.sy >> q.sw >> q.sh;
        words >> q.x >> q.y >> q.w >> q.h;
        q.read = !words.fail();
        q.line = line;
        frame.quads.push_back(std::move(q));
    }
    return frame;
}

}  // namespace testsupport
