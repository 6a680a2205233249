/* Preloaded into the program by the start-up benchmark (AppBench.cpp): it
 * reports each frame the program presents (through its renderer or its
 * window surface), and the first one that shows more than the flat
 * backdrop, as lines on the descriptor named by TOL_PROBE_FD:
 *   P <monotonic ns>   a frame was presented
 *   F <monotonic ns>   the first frame with something drawn on it
 * TOL_PROBE_SHOT=<n>:<path.bmp> also saves the n-th presented frame.
 * TOL_PROBE_NO_GPU=1 makes every renderer look unaccelerated to the
 * program, so that the GPU layer declines the window's OpenGL renderer
 * and the native display list shows the window beside it. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void say(char kind, long long ns) {
    static int fd = -2;
    if (fd == -2) {
        const char* s = getenv("TOL_PROBE_FD");
        fd = s ? atoi(s) : -1;
    }
    if (fd < 0) return;
    char line[64];
    int n = snprintf(line, sizeof line, "%c %lld\n", kind, ns);
    if (write(fd, line, (size_t)n) < 0) fd = -1;
}

/* Whether the frame holds anything but one colour, judged on its middle
 * row and middle column. */
static int drawn(SDL_Renderer* r) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return 0;
    Uint32* row = malloc(sizeof(Uint32) * (size_t)(w > h ? w : h));
    if (!row) return 0;
    int mixed = 0;
    SDL_Rect across = {0, h / 2, w, 1}, down = {w / 2, 0, 1, h};
    if (SDL_RenderReadPixels(r, &across, SDL_PIXELFORMAT_ARGB8888, row, w * 4) == 0)
        for (int i = 1; i < w && !mixed; ++i) mixed = row[i] != row[0];
    if (!mixed && SDL_RenderReadPixels(r, &down, SDL_PIXELFORMAT_ARGB8888, row, 4) == 0)
        for (int i = 1; i < h && !mixed; ++i) mixed = row[i] != row[0];
    free(row);
    return mixed;
}

static int found = 0, presents = 0;

/* Whether a window surface holds anything but one colour, on the same
 * row and column. */
static int surfaceDrawn(SDL_Surface* s) {
    if (s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4) return 0;
    const Uint32 mask = s->format->Rmask | s->format->Gmask | s->format->Bmask;
    const Uint8* base = (const Uint8*)s->pixels;
    const Uint32* row = (const Uint32*)(base + (size_t)(s->h / 2) * s->pitch);
    for (int i = 1; i < s->w; ++i)
        if ((row[i] & mask) != (row[0] & mask)) return 1;
    const Uint32 first = *(const Uint32*)(base + (size_t)(s->w / 2) * 4) & mask;
    for (int i = 1; i < s->h; ++i)
        if ((*(const Uint32*)(base + (size_t)i * s->pitch + (size_t)(s->w / 2) * 4) & mask) != first) return 1;
    return 0;
}

static const char* shotPath(int index) {
    const char* spec = getenv("TOL_PROBE_SHOT");
    if (!spec) return NULL;
    const char* colon = strchr(spec, ':');
    return colon && atoi(spec) == index ? colon + 1 : NULL;
}

static void surfaceShot(SDL_Surface* s, int index) {
    const char* path = shotPath(index);
    if (path) SDL_SaveBMP(s, path);
}

static void shot(SDL_Renderer* r, int index) {
    const char* path = shotPath(index);
    if (!path) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    if (SDL_RenderReadPixels(r, NULL, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) SDL_SaveBMP(s, path);
    SDL_FreeSurface(s);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*) = NULL;
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    shot(r, ++presents);
    if (!found && drawn(r)) {
        found = 1;
        say('F', now_ns());
    }
    real(r);
    say('P', now_ns());
}

/* The window surface holds the frame before it goes out. */
static void surfaceFrame(SDL_Window* w) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    ++presents;
    if (!s) return;
    surfaceShot(s, presents);
    if (!found && surfaceDrawn(s)) {
        found = 1;
        say('F', now_ns());
    }
}

int SDL_UpdateWindowSurface(SDL_Window* w) {
    static int (*real)(SDL_Window*) = NULL;
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    surfaceFrame(w);
    const int result = real(w);
    say('P', now_ns());
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int) = NULL;
    if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    surfaceFrame(w);
    const int result = real(w, rects, count);
    say('P', now_ns());
    return result;
}

int SDL_GetRendererInfo(SDL_Renderer* r, SDL_RendererInfo* info) {
    static int (*real)(SDL_Renderer*, SDL_RendererInfo*) = NULL;
    if (!real) real = (int (*)(SDL_Renderer*, SDL_RendererInfo*))dlsym(RTLD_NEXT, "SDL_GetRendererInfo");
    const int result = real(r, info);
    const char* off = getenv("TOL_PROBE_NO_GPU");
    if (result == 0 && info && off && *off == '1') info->flags &= ~(Uint32)SDL_RENDERER_ACCELERATED;
    return result;
}
