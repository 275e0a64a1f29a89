#pragma once

// The abstract drawing interface. The game frame creates the concrete device
// by class name, initialises it with the window and the configured screen,
// and hands it to everything that draws. One frame is drawn as Clear,
// BeginScene, any number of DrawSurface, DrawRect, DrawTileMap and text
// calls, EndScene, Present.
//
// Every colour given to Clear, DrawRect or a surface's colour key is a raw
// pixel value of the back buffer, not ARGB: callers convert with
// ColorToBBColor first. Drawing reports nothing; a surface that cannot be
// brought into the device is simply not drawn.
//
// The 3D operations belong to the interface but have no 3D interface under
// them on this platform; a device without 3D keeps their defaults.

#include "engine/Export.h"
#include "engine/command/CommandExec.h"
#include "engine/core/Class.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

#include <cstdint>

class CMatrix4;
class CMesh;
class CShader;
class CSprite;
class CSurface;
class CTexture;
class CTextOutDevice;
class CTileMap;
struct PLAT_WINDOW;

class ENGINE_API CRenderDevice : public CObject, public CCommandExec
{
    DECLARE_CLASS(CRenderDevice)
public:
    // All zero on a device without 3D.
    struct DEVICE_CAPS
    {
        uint32_t nMaxVertexCount;
        uint32_t nMinTextureWidth;
        uint32_t nMinTextureHeight;
        uint32_t nMaxTextureWidth;
        uint32_t nMaxTextureHeight;
        uint16_t nMaxTextureBlendStages;
        uint16_t nMaxTexturesPerPass;
        uint32_t nLightLimit;
    };

    // A render state number, passed through: 7 depth buffer, 27 alpha
    // blending, 137 lighting.
    typedef uint32_t STATE;
    enum BLEND
    {
        BLEND_ZERO,
        BLEND_ONE,
        BLEND_SRCCOLOR,
        BLEND_INVSRCCOLOR,
        BLEND_SRCALPHA,
        BLEND_INVSRCALPHA,
        BLEND_DSTALPHA,
        BLEND_INVDSTALPHA,
        BLEND_DSTCOLOR,
        BLEND_INVDSTCOLOR,
        BLEND_SRCALPHASAT,
    };
    enum CULLMODE
    {
        CULL_NONE,
        CULL_CW,
        CULL_CCW,
    };
    enum FILLMODE
    {
        FILL_POINT,
        FILL_WIREFRAME,
        FILL_SOLID,
    };
    enum SHADEMODE
    {
        SHADE_FLAT,
        SHADE_GOURAUD,
    };
    enum TEXTUREADDRESS
    {
        TEXTUREADDRESS_WRAP = 1,
        TEXTUREADDRESS_MIRROR = 2,
        TEXTUREADDRESS_CLAMP = 3,
    };
    enum TEXTUREGEN
    {
        TEXTUREGEN_NORMAL = 0,
        TEXTUREGEN_CAMERASPACENORMAL = 0x10000,
        TEXTUREGEN_CAMERASPACEPOSITION = 0x20000,
        TEXTUREGEN_CAMERASPACEREFLECTIONVECTOR = 0x30000,
    };
    enum TEXTUREOP
    {
        TEXTUREOP_DISABLE = 1,
        TEXTUREOP_SELECTARG1,
        TEXTUREOP_SELECTARG2,
        TEXTUREOP_MODULATE,
        TEXTUREOP_MODULATE2X,
        TEXTUREOP_MODULATE4X,
        TEXTUREOP_ADD,
        TEXTUREOP_ADDSIGNED,
        TEXTUREOP_ADDSIGNED2X,
        TEXTUREOP_SUBTRACT,
        TEXTUREOP_ADDSMOOTH,
        TEXTUREOP_BLENDDIFFUSEALPHA,
        TEXTUREOP_BLENDTEXTUREALPHA,
        TEXTUREOP_BLENDFACTORALPHA,
        TEXTUREOP_BLENDTEXTUREALPHAPM,
        TEXTUREOP_BLENDCURRENTALPHA,
        TEXTUREOP_PREMODULATE,
        TEXTUREOP_MODULATEALPHA_ADDCOLOR,
        TEXTUREOP_MODULATECOLOR_ADDALPHA,
        TEXTUREOP_MODULATEINVALPHA_ADDCOLOR,
        TEXTUREOP_MODULATEINVCOLOR_ADDALPHA,
        TEXTUREOP_BUMPENVMAP,
        TEXTUREOP_BUMPENVMAPLUMINANCE,
    };
    enum TRANSFORM
    {
        TRANSFORM_WORLD,
        TRANSFORM_VIEW,
        TRANSFORM_PROJECTION,
    };
    // A light of the 3D path, eighteen 32-bit fields.
    struct LIGHT
    {
        uint32_t nType;
        float afDiffuse[4];
        float afPosition[3];
        float afDirection[3];
        float fRange;
        float fFalloff;
        float afAttenuation[3];
        float fTheta;
        float fPhi;
    };
    // One element of DrawMeshArray.
    struct MESH
    {
        CMesh* pMesh;
        const CMatrix4* pTransform;
    };

    CRenderDevice();
    ~CRenderDevice() override;

    // Nonzero on success; failures are written to pLog.
    virtual int Init(PLAT_WINDOW* pWindow, unsigned int nWidth, unsigned int nHeight,
                     unsigned int nBitDepth, int bFullScreen, int b3D, CTextOutDevice* pLog) = 0;
    virtual void Exit() = 0;
    virtual int SetResolution(unsigned int nWidth, unsigned int nHeight, unsigned int nBitDepth,
                              int bFullScreen) = 0;
    virtual int GetResolution(unsigned int& nWidth, unsigned int& nHeight, unsigned int& nBitDepth,
                              int& bFullScreen) = 0;
    virtual void Present() = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Fills the whole back buffer with a raw pixel value.
    virtual void Clear(unsigned long nFlags, unsigned long nColor, float fDepth,
                       unsigned long nStencil) = 0;
    // A null pointer is ignored.
    virtual void GetCaps(DEVICE_CAPS* pCaps) = 0;
    virtual void DrawRect(int x, int y, unsigned int nWidth, unsigned int nHeight,
                          unsigned long nColor) = 0;
    // Flags bit 0: leave out the surface's colour key. A null source is the
    // whole surface. This form stretches into the destination.
    virtual void DrawSurface(const RECT* pDest, CSurface* pSurface, unsigned int nFlags,
                             const RECT* pSource) = 0;
    // Unscaled, top left at (x, y).
    virtual void DrawSurface(int x, int y, CSurface* pSurface, unsigned int nFlags,
                             const RECT* pSource) = 0;
    // ARGB to a raw back-buffer pixel value.
    virtual unsigned long ColorToBBColor(unsigned long nARGB) = 0;
    virtual int Is3DDevice() const { return 0; }
    virtual unsigned long DrawMesh(CMesh*, CShader*, int64_t, int) { return 0; }
    virtual unsigned long DrawMeshArray(MESH*, unsigned int, CShader*, int64_t) { return 0; }
    virtual void Enable(STATE, int) {}
    virtual void SetBlendFunc(BLEND, BLEND) {}
    virtual void SetCullMode(CULLMODE) {}
    virtual void SetFillMode(FILLMODE) {}
    virtual void SetShadeMode(SHADEMODE) {}
    virtual void SetTexture(unsigned int, CTexture*, int) {}
    // Makes the device's copy of the surface now.
    virtual void PreCacheSurface(CSurface*) {}
    // Drops every cached surface copy.
    virtual void FlushSurfaces() {}
    // The surface's pixels are about to go: nothing of it may be drawn from
    // them any more. Called by a surface the device draws in place.
    virtual void ForgetSurface(CSurface*) {}
    virtual void SetTransform(TRANSFORM, const CMatrix4&) {}
    virtual int AddLight(LIGHT* pLight, int nIndex) = 0;
    virtual void RemoveLight(int nIndex) = 0;
    virtual int GetLight(int nIndex, LIGHT* pLight) = 0;
    virtual int SetLight(int nIndex, LIGHT* pLight) = 0;
    virtual int LightEnable(int nIndex, int bEnable) = 0;
    virtual int GetLightEnable(int nIndex) = 0;
    virtual int IsLightUsed(int nIndex) = 0;
    virtual int GetLightCount() = 0;
    // The "renderinfo" command; tok may be null (a report for the log).
    virtual void OnCmdRenderinfo(const Tokenizer* pTok, CTextOutDevice* pOut);
    // The "screenshot" command: the last presented picture as a PNG file in
    // the current directory (the player's folder), named with the local date
    // and time; the output device is told where.
    virtual void OnCmdScreenshot(const Tokenizer* pTok, CTextOutDevice* pOut);

    void Disable(STATE eState) { Enable(eState, 0); }
    // Draws every cell of the map with the tile sprite's frame of its id;
    // column c, row r goes to (x + c * nColumnStepX + r * (tile width -
    // nColumnStepX), y + (c + 1) * nColumnStepY + r * (tile height +
    // nColumnStepY)). Negative ids, and ids beyond the sprite's frames, are
    // empty cells. pRect is not used.
    void DrawTileMap(CTileMap* pMap, CSprite* pTiles, int x, int y, int bEnable, int nColumnStepX,
                     int nColumnStepY, const RECT* pRect);

    // Knows "renderinfo" and "screenshot".
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;
};
