#pragma once
// One frame's renderer calls as data: each call with the renderer and texture state it drew
// with, and the textures it used. Written as a folder (draws.txt and one BMP per texture) so a
// plain SDL program can draw the same pixels with the same calls, to compare against.
// draws.txt, one item a line, words separated by spaces:
//   frame WIDTH HEIGHT
//   texture ID FILE PIXELFORMAT static|streaming SCALEMODE   (streaming: refilled as it plays, a
//                                                            video's frames)
//   clear R G B A
//   fill BLEND R G B A X Y W H                        (the draw colour; BLEND: none, blend, add...)
//   copy ID BLEND R G B A SX SY SW SH X Y W H ANGLE FLIP   (colour and alpha modulation; SW -1:
//                                                           the whole texture)
//   geometry ID BLEND R G B A N (X Y R G B A U V)*N M (INDEX)*M   (ID -1: no texture)
#include <SDL.h>

#include <string>
#include <vector>

namespace engine::platform {

class DrawList {
public:
    // Each call is taken after the renderer made it, with the state read back from SDL.
    void Clear(SDL_Renderer* renderer);
    void Fill(SDL_Renderer* renderer, const SDL_FRect& rect);
    // `refilled`: the texture's pixels are replaced as it plays (a video's frames).
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
              SDL_RendererFlip flip, bool refilled = false);
    void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount, bool refilled = false);

    std::size_t size() const { return lines_.size(); }
    // Writes the folder; the textures must still be alive. False (logged) on any failure.
    bool Write(SDL_Renderer* renderer, const std::string& folder) const;

private:
    int IdOf(SDL_Texture* texture, bool refilled);
    std::string TextureState(SDL_Texture* texture) const;

    std::vector<std::string> lines_;
    std::vector<SDL_Texture*> textures_;  // in the order first drawn; the id is the index
    std::vector<bool> refilled_;          // by id
};

}  // namespace engine::platform
