#pragma once

// The engine registers its class descriptors in one fixed order, which is
// their order in the object table and so in every listing. Static objects in
// different files are otherwise constructed in link order, so each descriptor
// is given its construction priority here. The object table and its free list
// come first of all.
enum ENGINE_CLASS_ORDER
{
    CLASS_ORDER_TABLE = 1000,
    CLASS_ORDER_CAnimation,
    CLASS_ORDER_CApplication,
    CLASS_ORDER_CClass,
    CLASS_ORDER_CEdit,
    CLASS_ORDER_CFont,
    CLASS_ORDER_CGame,
    CLASS_ORDER_CInputDevice,
    CLASS_ORDER_CInputDeviceDX6,
    CLASS_ORDER_CInputDeviceScript,
    CLASS_ORDER_CLanguage,
    CLASS_ORDER_CMenu,
    CLASS_ORDER_CMesh,
    CLASS_ORDER_CObject,
    CLASS_ORDER_CRenderDevice,
    CLASS_ORDER_CRenderDeviceDX6,
    CLASS_ORDER_CResource,
    CLASS_ORDER_CShader,
    CLASS_ORDER_CSkeleton,
    CLASS_ORDER_CSound,
    CLASS_ORDER_CSoundDevice,
    CLASS_ORDER_CSoundDeviceDX6,
    CLASS_ORDER_CSprite,
    CLASS_ORDER_CSurface,
    CLASS_ORDER_CTexture,
    CLASS_ORDER_CTileMap,
    CLASS_ORDER_CWnd,
    // A program's own classes register after the engine's, in the order of
    // their own list, starting from here.
    CLASS_ORDER_PROGRAM = 2000,
};
