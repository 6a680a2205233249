/* Preloaded into the program by the start-up benchmark (AppBench.cpp): it
 * reports each frame the program presents, and the first one that shows
 * more than the flat backdrop, as lines on the descriptor named by
 * TOL_PROBE_FD:
 *   P <monotonic ns>   a frame was presented
 *   F <monotonic ns>   the first frame with something drawn on it
 * TOL_PROBE_SHOT=<n>:<path.bmp> also saves the n-th presented frame. */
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

static void shot(SDL_Renderer* r, int index) {
    const char* spec = getenv("TOL_PROBE_SHOT");
    if (!spec) return;
    const char* colon = strchr(spec, ':');
    if (!colon || atoi(spec) != index) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    if (SDL_RenderReadPixels(r, NULL, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0) SDL_SaveBMP(s, colon + 1);
    SDL_FreeSurface(s);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*) = NULL;
    static int found = 0, count = 0;
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    shot(r, ++count);
    if (!found && drawn(r)) {
        found = 1;
        say('F', now_ns());
    }
    real(r);
    say('P', now_ns());
}
