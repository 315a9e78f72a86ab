/* The reference for bench/run: plain SDL2 doing what the app's platform does, and nothing else.
 *
 *   bare_sdl present headless|window WIDTH HEIGHT
 *       starts SDL as the platform does, makes the same kind of renderer, presents one cleared
 *       frame and ends;
 *   bare_sdl replay FOLDER FRAMES [OUT.bmp]
 *       loads a frame's draw list (the app's draw-list command), draws it FRAMES times offscreen
 *       with the same calls and prints the process CPU time per frame; OUT.bmp keeps the last
 *       frame, to check the pixels are the app's.
 */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int present(const char* mode, int w, int h) {
    const int headless = strcmp(mode, "headless") == 0;
    if (headless && !getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = NULL;
    SDL_Surface* surface = NULL;
    SDL_Renderer* renderer = NULL;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : NULL;
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer) {
        fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 252, 237, 204, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) fprintf(stderr, "renderer %s\n", info.name);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
    return 0;
}

/* --- replay ------------------------------------------------------------------------------ */

enum Kind { CLEAR, FILL, COPY, GEOMETRY };

typedef struct {
    SDL_Texture* texture;
    SDL_Surface* pixels; /* kept for streaming textures, uploaded every frame as a video is */
} Tex;

typedef struct {
    enum Kind kind;
    int texture;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_Rect src;
    int hasSrc;
    SDL_FRect dst;
    double angle;
    int flip;
    SDL_Vertex* vertices;
    int vertexCount;
    int* indices;
    int indexCount;
} Op;

static SDL_BlendMode blend_of(const char* name) {
    if (strcmp(name, "none") == 0) return SDL_BLENDMODE_NONE;
    if (strcmp(name, "add") == 0) return SDL_BLENDMODE_ADD;
    if (strcmp(name, "mod") == 0) return SDL_BLENDMODE_MOD;
    if (strcmp(name, "mul") == 0) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND;
}

static double cpu_seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int replay(const char* folder, int frames, const char* out) {
    char path[4096];
    snprintf(path, sizeof path, "%s/draws.txt", folder);
    FILE* f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    int w = 0, h = 0;
    if (fscanf(f, " frame %d %d", &w, &h) != 2) return 1;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    if (!renderer) return 1;

    Tex* textures = NULL;
    int textureCount = 0;
    Op* ops = NULL;
    int opCount = 0, opCapacity = 0;
    char word[64], blend[16];
    while (fscanf(f, " %63s", word) == 1) {
        if (strcmp(word, "texture") == 0) {
            int id = 0, scale = 0;
            unsigned format = 0;
            char file[256], access[16];
            if (fscanf(f, " %d %255s %u %15s %d", &id, file, &format, access, &scale) != 5) return 1;
            snprintf(path, sizeof path, "%s/%s", folder, file);
            SDL_Surface* loaded = SDL_LoadBMP(path);
            SDL_Surface* pixels = loaded ? SDL_ConvertSurfaceFormat(loaded, format, 0) : NULL;
            if (!pixels) {
                fprintf(stderr, "%s: %s\n", path, SDL_GetError());
                return 1;
            }
            SDL_FreeSurface(loaded);
            const int streaming = strcmp(access, "streaming") == 0;
            SDL_Texture* t = SDL_CreateTexture(renderer, format,
                                               streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                               pixels->w, pixels->h);
            if (!t || SDL_UpdateTexture(t, NULL, pixels->pixels, pixels->pitch) != 0) {
                fprintf(stderr, "texture %d: %s\n", id, SDL_GetError());
                return 1;
            }
            SDL_SetTextureScaleMode(t, (SDL_ScaleMode)scale);
            textures = realloc(textures, sizeof(Tex) * (size_t)(id + 1));
            textures[id].texture = t;
            textures[id].pixels = streaming ? pixels : NULL;
            if (!streaming) SDL_FreeSurface(pixels);
            textureCount = id + 1;
            continue;
        }
        if (opCount == opCapacity) {
            opCapacity = opCapacity ? opCapacity * 2 : 256;
            ops = realloc(ops, sizeof(Op) * (size_t)opCapacity);
        }
        Op* op = &ops[opCount++];
        memset(op, 0, sizeof *op);
        unsigned r = 0, g = 0, b = 0, a = 0;
        int ok = 0;
        if (strcmp(word, "clear") == 0) {
            op->kind = CLEAR;
            ok = fscanf(f, " %u %u %u %u", &r, &g, &b, &a) == 4;
        } else if (strcmp(word, "fill") == 0) {
            op->kind = FILL;
            ok = fscanf(f, " %15s %u %u %u %u %f %f %f %f", blend, &r, &g, &b, &a, &op->dst.x, &op->dst.y,
                        &op->dst.w, &op->dst.h) == 9;
            op->blend = blend_of(blend);
        } else if (strcmp(word, "copy") == 0) {
            op->kind = COPY;
            ok = fscanf(f, " %d %15s %u %u %u %u %d %d %d %d %f %f %f %f %lf %d", &op->texture, blend, &r, &g, &b,
                        &a, &op->src.x, &op->src.y, &op->src.w, &op->src.h, &op->dst.x, &op->dst.y, &op->dst.w,
                        &op->dst.h, &op->angle, &op->flip) == 16;
            op->blend = blend_of(blend);
            op->hasSrc = op->src.w >= 0;
        } else if (strcmp(word, "geometry") == 0) {
            op->kind = GEOMETRY;
            ok = fscanf(f, " %d %15s %u %u %u %u %d", &op->texture, blend, &r, &g, &b, &a, &op->vertexCount) == 7;
            op->blend = blend_of(blend);
            op->vertices = calloc((size_t)op->vertexCount, sizeof(SDL_Vertex));
            for (int i = 0; ok && i < op->vertexCount; ++i) {
                SDL_Vertex* v = &op->vertices[i];
                unsigned vr, vg, vb, va;
                ok = fscanf(f, " %f %f %u %u %u %u %f %f", &v->position.x, &v->position.y, &vr, &vg, &vb, &va,
                            &v->tex_coord.x, &v->tex_coord.y) == 8;
                v->color = (SDL_Color){(Uint8)vr, (Uint8)vg, (Uint8)vb, (Uint8)va};
            }
            ok = ok && fscanf(f, " %d", &op->indexCount) == 1;
            op->indices = calloc((size_t)op->indexCount, sizeof(int));
            for (int i = 0; ok && i < op->indexCount; ++i) ok = fscanf(f, " %d", &op->indices[i]) == 1;
        }
        if (!ok) {
            fprintf(stderr, "%s: bad line at %s\n", path, word);
            return 1;
        }
        op->r = (Uint8)r, op->g = (Uint8)g, op->b = (Uint8)b, op->a = (Uint8)a;
        if (op->texture >= textureCount) return 1;
    }
    fclose(f);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    const double start = cpu_seconds();
    for (int n = 0; n < frames; ++n) {
        for (int i = 0; i < textureCount; ++i)
            if (textures[i].pixels)
                SDL_UpdateTexture(textures[i].texture, NULL, textures[i].pixels->pixels, textures[i].pixels->pitch);
        for (int i = 0; i < opCount; ++i) {
            const Op* op = &ops[i];
            SDL_Texture* t = op->texture >= 0 ? textures[op->texture].texture : NULL;
            switch (op->kind) {
                case CLEAR:
                    SDL_SetRenderDrawColor(renderer, op->r, op->g, op->b, op->a);
                    SDL_RenderClear(renderer);
                    break;
                case FILL:
                    SDL_SetRenderDrawBlendMode(renderer, op->blend);
                    SDL_SetRenderDrawColor(renderer, op->r, op->g, op->b, op->a);
                    SDL_RenderFillRectF(renderer, &op->dst);
                    break;
                case COPY:
                    SDL_SetTextureBlendMode(t, op->blend);
                    SDL_SetTextureColorMod(t, op->r, op->g, op->b);
                    SDL_SetTextureAlphaMod(t, op->a);
                    SDL_RenderCopyExF(renderer, t, op->hasSrc ? &op->src : NULL, &op->dst, op->angle, NULL,
                                      (SDL_RendererFlip)op->flip);
                    break;
                case GEOMETRY:
                    if (t) {
                        SDL_SetTextureBlendMode(t, op->blend);
                        SDL_SetTextureColorMod(t, op->r, op->g, op->b);
                        SDL_SetTextureAlphaMod(t, op->a);
                    }
                    SDL_RenderGeometry(renderer, t, op->vertices, op->vertexCount, op->indices, op->indexCount);
                    break;
            }
        }
        SDL_RenderPresent(renderer);
    }
    const double spent = cpu_seconds() - start;
    printf("draws %d textures %d frames %d cpu_ms_per_frame %.4f\n", opCount, textureCount, frames,
           frames > 0 ? spent * 1000.0 / frames : 0.0);
    if (out && SDL_SaveBMP(frame, out) != 0) {
        fprintf(stderr, "%s: %s\n", out, SDL_GetError());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 5 && strcmp(argv[1], "present") == 0) return present(argv[2], atoi(argv[3]), atoi(argv[4]));
    if ((argc == 4 || argc == 5) && strcmp(argv[1], "replay") == 0)
        return replay(argv[2], atoi(argv[3]), argc == 5 ? argv[4] : NULL);
    fprintf(stderr,
            "usage: bare_sdl present headless|window WIDTH HEIGHT\n"
            "       bare_sdl replay FOLDER FRAMES [OUT.bmp]\n");
    return 2;
}
