// The game's default main configuration, "Trotters.cfg". The two tuning
// files are hand-written sources in data/ (Texts.cpp copies them).
#include "Generators.h"
#include "Writer.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
struct CCfg
{
    std::string strText;
    void Line(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        char szLine[256];
        va_list args;
        va_start(args, pszFormat);
        vsnprintf(szLine, sizeof(szLine), pszFormat, args);
        va_end(args);
        strText += szLine;
        strText += "\n";
    }
    void Blank() { strText += "\n"; }
    void Set(const char* pszName, const char* pszValue) { Line("set %s %s", pszName, pszValue); }
};

// The default main configuration: the devices, the window, and the two keys
// the help pages show, bound to the biggest keys of the keyboard and to the
// gamepad's lowest and leftmost face buttons. Laid out the
// way the game writes the file back (variables sorted by name), so the first
// exit changes nothing but what the player changed.
std::string MainConfig()
{
    CCfg c;
    c.Line("unbindall");
    c.Blank();
    c.Set("g_InputDevice", "CInputDeviceDX6 p");
    c.Set("g_KidsMode", "0 p");
    c.Set("g_RenderDevice", "CRenderDeviceDX6 p");
    c.Set("g_SoundDevice", "CSoundDeviceDX6 p");
    c.Set("r_3D", "0 p");
    c.Set("r_BitDepth", "32 p");
    c.Set("r_FullScreen", "0 p");
    c.Set("r_Height", "600 p");
    c.Set("r_PresentPath", "auto p");
    c.Set("r_Width", "800 p");
    c.Set("r_WindowHeight", "600 p");
    c.Set("r_WindowWidth", "800 p");
    c.Set("s_Channels", "16 p");
    c.Set("s_EffectsVolume", "10 p");
    c.Set("s_MusicVolume", "10 p");
    c.Blank();
    c.Line("bind space +rhythm ");
    c.Line("bind return +action ");
    c.Line("bind pada +rhythm ");
    c.Line("bind padx +action ");
    return ToCrLf(c.strText);
}
} // namespace

int GenerateConfig(CWriter& writer)
{
    return writer.WriteText("Trotters.cfg", MainConfig());
}
