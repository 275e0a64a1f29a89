#pragma once

// A font the demo draws itself, so that it runs without any data files: the
// classic 5 x 7 character cells of ASCII 32 to 126 (with descenders below),
// white on the engine's pure-green key, scaled up for an 800 x 600 screen.

class CFont;
class CFileSystem;
class CRenderDevice;

// The font, keyed for the device; the caller releases it. Null on failure.
CFont* CreateDemoFont(CFileSystem* pFileSys, CRenderDevice* pDevice, int nScale);
