// Preloaded into the game by bench_frame: counts the frames the game hands to
// the window system, on every presenting path, into a small file that the
// benchmark reads while the game runs. With TROTTERS_BENCH_COPY=1 it also
// turns the engine's drawing into the window surface off before the first
// window surface is asked for, so that the copy can be measured in the real
// game too.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
std::atomic<uint64_t>* g_pnPresents = nullptr;

void Count()
{
    static int bOpened = 0;
    if (!bOpened)
    {
        bOpened = 1;
        const char* pszFile = getenv("TROTTERS_BENCH_COUNTER");
        int fd = pszFile ? open(pszFile, O_RDWR) : -1;
        if (fd >= 0)
        {
            void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            close(fd);
            if (p != MAP_FAILED)
                g_pnPresents = static_cast<std::atomic<uint64_t>*>(p);
        }
    }
    if (g_pnPresents)
        g_pnPresents->fetch_add(1, std::memory_order_relaxed);
}

template <class F> F Next(const char* pszName)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, pszName));
}
} // namespace

extern "C" __attribute__((visibility("default"))) int SDL_UpdateWindowSurface(SDL_Window* pWindow)
{
    static auto pfnNext = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    int nResult = pfnNext(pWindow);
    if (nResult == 0)
        Count();
    return nResult;
}

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* pRenderer)
{
    static auto pfnNext = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    pfnNext(pRenderer);
    Count();
}

extern "C" __attribute__((visibility("default"))) SDL_Surface*
SDL_GetWindowSurface(SDL_Window* pWindow)
{
    static auto pfnNext = Next<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
    static int bChecked = 0;
    if (!bChecked)
    {
        bChecked = 1;
        const char* pszCopy = getenv("TROTTERS_BENCH_COPY");
        auto pfnSet = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "Plat_SetDirectDrawing"));
        if (pszCopy && strcmp(pszCopy, "1") == 0 && pfnSet)
            pfnSet(0);
    }
    return pfnNext(pWindow);
}
