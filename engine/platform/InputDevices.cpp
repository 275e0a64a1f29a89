#include "engine/platform/InputDevices.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The kernel lists every input device with its handlers and capability bit
// maps in /proc/bus/input/devices; a device with the "kbd" handler that has
// letter keys is a keyboard, one with a "mouse" handler is a mouse. The bit
// maps are hexadecimal words of the kernel's long, the lowest bits last.
namespace
{
const int BITS_PER_WORD = static_cast<int>(sizeof(unsigned long) * 8);
const int KEY_A = 30;
const int BTN_LEFT = 0x110;
const int BTN_LAST_MOUSE = 0x117;
const int REL_FIRST_HIRES = 11; // the high-resolution wheels repeat the wheels

int s_bOverride = 0;
PLAT_INPUTDEVICES s_Override = {};

// Counts the set bits of a listed bit map in [nFirst, nLast].
int CountBits(const char* pszMap, int nFirst, int nLast)
{
    unsigned long anWords[16];
    int nWords = 0;
    const char* p = pszMap;
    while (*p && nWords < 16)
    {
        char* pEnd = nullptr;
        unsigned long nWord = strtoul(p, &pEnd, 16);
        if (pEnd == p)
            break;
        anWords[nWords++] = nWord;
        p = pEnd;
    }
    int nCount = 0;
    for (int nBit = nFirst; nBit <= nLast; ++nBit)
    {
        int nWord = nWords - 1 - nBit / BITS_PER_WORD;
        if (nWord >= 0 && (anWords[nWord] >> (nBit % BITS_PER_WORD) & 1))
            ++nCount;
    }
    return nCount;
}

struct LISTED
{
    char szHandlers[256];
    char szKeys[1024];
    char szRel[64];
};

void TakeDevice(const LISTED& device, PLAT_INPUTDEVICES* pDevices)
{
    if (strstr(device.szHandlers, "kbd") && CountBits(device.szKeys, KEY_A, KEY_A) &&
        pDevices->nKeyboardKeys == 0)
        pDevices->nKeyboardKeys = CountBits(device.szKeys, 1, 255);
    if (strstr(device.szHandlers, "mouse") && !pDevices->bMouseCapsKnown)
    {
        pDevices->bMouse = 1;
        pDevices->bMouseCapsKnown = 1;
        pDevices->nMouseButtons = CountBits(device.szKeys, BTN_LEFT, BTN_LAST_MOUSE);
        pDevices->nMouseAxes = CountBits(device.szRel, 0, REL_FIRST_HIRES - 1);
    }
}

void CopyValue(char* pszDest, size_t nSize, const char* pszValue)
{
    // Longer values are cut: the bits that matter come last, so a cut map
    // reads as having none, which only makes a count 0 ("unknown").
    size_t nLength = strcspn(pszValue, "\n");
    if (nLength >= nSize)
        nLength = 0;
    memcpy(pszDest, pszValue, nLength);
    pszDest[nLength] = '\0';
}

void ReadListedDevices(PLAT_INPUTDEVICES* pDevices)
{
    FILE* pFile = fopen("/proc/bus/input/devices", "r");
    if (pFile == nullptr)
        return;
    LISTED device = {};
    char szLine[1200];
    while (fgets(szLine, sizeof(szLine), pFile))
    {
        if (szLine[0] == '\n')
        {
            TakeDevice(device, pDevices);
            device = LISTED();
        }
        else if (strncmp(szLine, "H: Handlers=", 12) == 0)
            CopyValue(device.szHandlers, sizeof(device.szHandlers), szLine + 12);
        else if (strncmp(szLine, "B: KEY=", 7) == 0)
            CopyValue(device.szKeys, sizeof(device.szKeys), szLine + 7);
        else if (strncmp(szLine, "B: REL=", 7) == 0)
            CopyValue(device.szRel, sizeof(device.szRel), szLine + 7);
    }
    TakeDevice(device, pDevices);
    fclose(pFile);
}

// A desktop session always has a pointer, even where the kernel's list is
// hidden from the program (a container, a remote display).
int HasWindowSystemPointer()
{
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (pszDriver == nullptr)
        return 0;
    return strcmp(pszDriver, "dummy") != 0 && strcmp(pszDriver, "offscreen") != 0 &&
           strcmp(pszDriver, "evdev") != 0;
}
} // namespace

void Plat_GetInputDevices(PLAT_INPUTDEVICES* pDevices)
{
    if (pDevices == nullptr)
        return;
    if (s_bOverride)
    {
        *pDevices = s_Override;
        return;
    }
    *pDevices = PLAT_INPUTDEVICES();
    pDevices->bKeyboard = 1;
    ReadListedDevices(pDevices);
    if (!pDevices->bMouse && HasWindowSystemPointer())
        pDevices->bMouse = 1;
}

void Plat_OverrideInputDevices(const PLAT_INPUTDEVICES* pDevices)
{
    s_bOverride = pDevices != nullptr;
    if (pDevices)
        s_Override = *pDevices;
}
