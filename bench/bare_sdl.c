/* The reference for bench/run: plain SDL2 doing what the app's platform does, and nothing else.
 *
 *   bare_sdl present headless|window WIDTH HEIGHT
 *       starts SDL as the platform does, makes the same kind of renderer, presents one cleared
 *       frame and ends;
 *   bare_sdl replay FRAMES [--out OUT.bmp] FOLDER...
 *       loads draw lists (the app's draw-list command), draws FRAMES frames offscreen with the
 *       same calls, the lists in turn, and prints the process CPU time per frame; OUT.bmp keeps
 *       the last frame, to check the pixels are the app's.
 *   bare_sdl layer FRAMES WIDTH HEIGHT
 *       draws FRAMES frames offscreen, each one full-frame blended picture (half transparent) and
 *       nothing else, and prints the process CPU time per frame: the unit frames are measured in.
 */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Brings SDL up, shows one cleared frame and takes everything down again, returning the process
   exit code. Just one of surface and window is ever created, depending on the mode, and the
   teardown tests which one to release. */
static int present(const char* mode, int w, int h) {
    const int headless = strcmp(mode, "headless") == 0;
    /* A driver named in the environment keeps its say; otherwise the dummy driver lets the video
       subsystem start without a display. */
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
        /* The software renderer draws straight into this surface and does not own it, so the
           surface has to outlive the renderer. */
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : NULL;
    } else {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            /* Second try for machines with no accelerated renderer; the vsync request is dropped
               along with it. */
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer) {
        fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Event e;
    /* Empties the queue of the events that starting up and opening the window produced. They are
       taken off and ignored. */
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 252, 237, 204, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_RendererInfo info;
    /* The renderer's name goes to stderr, which shows whether the accelerated or the software one
       was obtained. */
    if (SDL_GetRendererInfo(renderer, &info) == 0) fprintf(stderr, "renderer %s\n", info.name);
    /* The renderer goes first because it still refers to the surface or window it draws to. */
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
    return 0;
}

/* --- replay ------------------------------------------------------------------------------ */

enum Kind { CLEAR, FILL, COPY, GEOMETRY };

/* One texture of a draw list. A null pixels marks a static texture, uploaded once at load; a
   non-null one is owned here and tells draw_list to upload it again. */
typedef struct {
    SDL_Texture* texture;
    SDL_Surface* pixels; /* kept for streaming textures, uploaded every frame as a video is */
} Tex;

/* One draw call, flattened: kind decides which fields count, and the rest stay zero from the
   memset in load_list. The vertices and indices arrays are allocated for geometry alone. */
typedef struct {
    enum Kind kind;
    int texture;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_Rect src;
    /* Zero means the whole texture is copied; the file says so with a negative source width. */
    int hasSrc;
    SDL_FRect dst;
    double angle;
    int flip;
    SDL_Vertex* vertices;
    int vertexCount;
    int* indices;
    int indexCount;
} Op;

/* Maps a draw list's blend word to SDL's mode. A word not tested here falls through to ordinary
   alpha blending instead of failing the load. */
static SDL_BlendMode blend_of(const char* name) {
    if (strcmp(name, "none") == 0) return SDL_BLENDMODE_NONE;
    if (strcmp(name, "add") == 0) return SDL_BLENDMODE_ADD;
    if (strcmp(name, "mod") == 0) return SDL_BLENDMODE_MOD;
    if (strcmp(name, "mul") == 0) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND;
}

/* CPU time used by the whole process, all its threads together, in seconds. Time spent waiting is
   not in it, so only differences between two readings mean anything as a cost. */
static double cpu_seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Everything needed to draw one captured frame: textures indexed by the id the file gives them,
   and draws in file order, which is also their painting order. */
typedef struct {
    Tex* textures;
    int textureCount;
    Op* ops;
    int opCount;
} List;

/* Reads a folder's draws.txt as whitespace-separated words and turns it into textures of this
   renderer and an array of draws. Returns 1 on success and 0 on failure, and writes the list's own
   frame size to w and h. A texture has to be declared before the first draw that names it. */
static int load_list(SDL_Renderer* renderer, const char* folder, List* list, int* w, int* h) {
    char path[4096];
    snprintf(path, sizeof path, "%s/draws.txt", folder);
    FILE* f = fopen(path, "r");
    if (!f) {
        fprintf(stderr, "cannot read %s\n", path);
        return 0;
    }
    /* The null pointers and zero counts left by this make the first realloc of each array act as a
       plain allocation. */
    memset(list, 0, sizeof *list);
    int opCapacity = 0;
    char word[64], blend[16];
    if (fscanf(f, " frame %d %d", w, h) != 2) return 0;
    while (fscanf(f, " %63s", word) == 1) {
        if (strcmp(word, "texture") == 0) {
            int id = 0, scale = 0;
            unsigned format = 0;
            char file[256], access[16];
            if (fscanf(f, " %d %255s %u %15s %d", &id, file, &format, access, &scale) != 5) return 0;
            snprintf(path, sizeof path, "%s/%s", folder, file);
            SDL_Surface* loaded = SDL_LoadBMP(path);
            /* Planar formats (a video's I420) have no surface: their bytes are kept in one the
             * size of the planes, uploaded with the pitch of the first. */
            const int planar = SDL_ISPIXELFORMAT_FOURCC(format);
            SDL_Surface* pixels = NULL;
            if (loaded && planar) {
                /* One byte per pixel, with enough rows for the full-size plane and the two
                   quarter-size ones, rounded up. A 640 by 360 picture needs 345600 bytes; (360 * 3
                   + 1) / 2 + 1 gives 541 rows, or 346240 bytes. */
                pixels = SDL_CreateRGBSurfaceWithFormat(0, loaded->w, (loaded->h * 3 + 1) / 2 + 1, 8,
                                                        SDL_PIXELFORMAT_INDEX8);
                if (pixels && SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                                loaded->pitch, format, pixels->pixels, loaded->w) != 0) {
                    SDL_FreeSurface(pixels);
                    pixels = NULL;
                }
                /* The conversion wrote rows exactly one picture width apart, while SDL may have
                   padded the surface's own pitch. The upload reads this field, so it must state
                   the spacing really used. */
                if (pixels) pixels->pitch = loaded->w;
            } else if (loaded) {
                pixels = SDL_ConvertSurfaceFormat(loaded, format, 0);
            }
            if (!pixels) {
                fprintf(stderr, "%s: %s\n", path, SDL_GetError());
                return 0;
            }
            /* Taken from the loaded picture, not from pixels, whose height for a planar format
               covers all the planes. */
            const int tw = loaded->w, th = loaded->h;
            SDL_FreeSurface(loaded);
            const int streaming = strcmp(access, "streaming") == 0;
            SDL_Texture* t = SDL_CreateTexture(renderer, format,
                                               streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                               tw, th);
            if (!t || SDL_UpdateTexture(t, NULL, pixels->pixels, pixels->pitch) != 0) {
                fprintf(stderr, "texture %d: %s\n", id, SDL_GetError());
                return 0;
            }
            SDL_SetTextureScaleMode(t, (SDL_ScaleMode)scale);
            /* The array is sized by the id just read, so the file must number its textures from 0
               upwards without gaps. */
            list->textures = realloc(list->textures, sizeof(Tex) * (size_t)(id + 1));
            list->textures[id].texture = t;
            /* A streaming texture keeps its pixels for the upload in each frame; a static one has
               no more use for them and they are freed on the next line. */
            list->textures[id].pixels = streaming ? pixels : NULL;
            if (!streaming) SDL_FreeSurface(pixels);
            list->textureCount = id + 1;
            continue;
        }
        if (list->opCount == opCapacity) {
            /* Capacity runs 256, 512, 1024 and so on, so long lists are not reallocated for each
               draw. */
            opCapacity = opCapacity ? opCapacity * 2 : 256;
            list->ops = realloc(list->ops, sizeof(Op) * (size_t)opCapacity);
        }
        Op* op = &list->ops[list->opCount++];
        /* Memory from realloc is not cleared, and the fields that this kind of draw does not read
           must be zero. */
        memset(op, 0, sizeof *op);
        /* The colours are read as unsigned int because that is what %u stores; they are narrowed
           to bytes once the line has been accepted. */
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
            /* The test of ok ends the loop at the first vertex that does not parse, and the index
               count is then not read either. */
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
        /* A word that matches no draw kind leaves ok at 0 and is refused here as well. A negative
           texture number passes, and draw_list takes it to mean no texture. */
        if (!ok || op->texture >= list->textureCount) {
            fprintf(stderr, "%s: bad line at %s\n", path, word);
            return 0;
        }
        op->r = (Uint8)r, op->g = (Uint8)g, op->b = (Uint8)b, op->a = (Uint8)a;
    }
    fclose(f);
    return 1;
}

/* Draws one whole frame: the streaming uploads first, then the draws in order, then the present.
   The uploads are repeated in each call so that their cost is part of the measured frame. */
static void draw_list(SDL_Renderer* renderer, const List* list) {
    for (int i = 0; i < list->textureCount; ++i)
        if (list->textures[i].pixels)
            SDL_UpdateTexture(list->textures[i].texture, NULL, list->textures[i].pixels->pixels,
                              list->textures[i].pixels->pitch);
    for (int i = 0; i < list->opCount; ++i) {
        const Op* op = &list->ops[i];
        SDL_Texture* t = op->texture >= 0 ? list->textures[op->texture].texture : NULL;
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
                /* Blend mode and colour modulation belong to the texture, not to the draw, so they
                   are set again each time: an earlier draw may have left other values on the same
                   texture. */
                SDL_SetTextureBlendMode(t, op->blend);
                SDL_SetTextureColorMod(t, op->r, op->g, op->b);
                SDL_SetTextureAlphaMod(t, op->a);
                /* The null centre makes the rotation turn about the middle of the destination
                   rectangle. */
                SDL_RenderCopyExF(renderer, t, op->hasSrc ? &op->src : NULL, &op->dst, op->angle, NULL,
                                  (SDL_RendererFlip)op->flip);
                break;
            case GEOMETRY:
                /* Geometry may come without a texture, and then there is no texture state to set. */
                if (t) {
                    SDL_SetTextureBlendMode(t, op->blend);
                    SDL_SetTextureColorMod(t, op->r, op->g, op->b);
                    SDL_SetTextureAlphaMod(t, op->a);
                }
                SDL_RenderGeometry(renderer, t, op->vertices, op->vertexCount, op->indices, op->indexCount);
                break;
        }
    }
    /* SDL may queue draw calls until the present, so presenting here keeps their work inside the
       frame being timed. */
    SDL_RenderPresent(renderer);
}

/* Frame n draws list n modulo their number, so several lists taken along a stretch of play stand
 * for the whole stretch. */
static int replay(int frames, const char* out, char** folders, int count) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Surface* frame = NULL;
    SDL_Renderer* renderer = NULL;
    List* lists = calloc((size_t)count, sizeof(List));
    int draws = 0;
    for (int i = 0; i < count; ++i) {
        int w = 0, h = 0;
        /* One renderer serves all the lists, since textures work only with the renderer that made
           them. It is needed before load_list can create any, so the first file is opened here for
           its frame line alone and read again in full below. */
        if (!renderer) {
            /* The frame's size is the first list's. */
            char path[4096];
            snprintf(path, sizeof path, "%s/draws.txt", folders[i]);
            FILE* f = fopen(path, "r");
            if (!f || fscanf(f, " frame %d %d", &w, &h) != 2) {
                fprintf(stderr, "cannot read %s\n", path);
                return 1;
            }
            fclose(f);
            frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = frame ? SDL_CreateSoftwareRenderer(frame) : NULL;
            if (!renderer) return 1;
        }
        if (!load_list(renderer, folders[i], &lists[i], &w, &h)) return 1;
        draws += lists[i].opCount;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    /* The clock starts after all loading, so file reading and the first uploads stay out of the
       result. With 3 lists and 4 frames, the lists drawn are 0, 1, 2 and 0. */
    const double start = cpu_seconds();
    for (int n = 0; n < frames; ++n) draw_list(renderer, &lists[n % count]);
    const double spent = cpu_seconds() - start;
    /* The draw count is the plain mean over the lists, whatever the number of frames: lists of 100
       and 151 draws give 125.5. Zero frames print a cost of 0 instead of dividing by it. */
    printf("lists %d draws_per_frame %.1f frames %d cpu_ms_per_frame %.4f\n", count, (double)draws / count, frames,
           frames > 0 ? spent * 1000.0 / frames : 0.0);
    /* The software renderer has drawn into this surface directly, so it already holds the last
       frame. Saving comes after the second clock reading and is not timed. */
    if (out && SDL_SaveBMP(frame, out) != 0) {
        fprintf(stderr, "%s: %s\n", out, SDL_GetError());
        return 1;
    }
    return 0;
}

/* Times a single full-frame blend. The picture has the frame's exact size, so no scaling enters
   the cost. */
static int layer(int frames, int w, int h) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : NULL;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!renderer || !picture) return 1;
    /* Every pixel half covered, in a colour that changes along the rows: no blend is skipped. */
    for (int y = 0; y < h; ++y) {
        /* The pitch counts bytes and may exceed the row's pixels, hence the step through a byte
           pointer. */
        Uint32* row = (Uint32*)((Uint8*)picture->pixels + y * picture->pitch);
        /* The top byte is an alpha of 128 out of 255, and the mask keeps the colour from spilling
           into it. At x = 1, y = 2 the colour is 7 + 6 = 13, giving 0x8000000d. */
        for (int x = 0; x < w; ++x) row[x] = 0x80000000u | (Uint32)((x * 7 + y * 3) & 0xffffff);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, picture);
    if (!t) return 1;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const double start = cpu_seconds();
    for (int n = 0; n < frames; ++n) {
        /* Null rectangles copy the whole picture over the whole frame. Nothing is cleared in
           between, so each copy blends with the result of the one before. */
        SDL_RenderCopy(renderer, t, NULL, NULL);
        SDL_RenderPresent(renderer);
    }
    const double spent = cpu_seconds() - start;
    printf("frames %d cpu_ms_per_frame %.4f\n", frames, frames > 0 ? spent * 1000.0 / frames : 0.0);
    return 0;
}

/* Picks the mode by its word and argument count. A run that fails returns 1, while arguments that
   fit no mode print the usage and return 2. */
int main(int argc, char** argv) {
    if (argc == 5 && strcmp(argv[1], "layer") == 0) return layer(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc == 5 && strcmp(argv[1], "present") == 0) return present(argv[2], atoi(argv[3]), atoi(argv[4]));
    if (argc >= 4 && strcmp(argv[1], "replay") == 0) {
        const int frames = atoi(argv[2]);
        int first = 3;
        const char* out = NULL;
        /* Six arguments are the least that can hold the option, its file name and one folder; the
           folders then begin at index 5 instead of 3. */
        if (argc >= 6 && strcmp(argv[3], "--out") == 0) {
            out = argv[4];
            first = 5;
        }
        if (first < argc) return replay(frames, out, argv + first, argc - first);
    }
    fprintf(stderr,
            "usage: bare_sdl present headless|window WIDTH HEIGHT\n"
            "       bare_sdl replay FRAMES [--out OUT.bmp] FOLDER...\n"
            "       bare_sdl layer FRAMES WIDTH HEIGHT\n");
    return 2;
}
