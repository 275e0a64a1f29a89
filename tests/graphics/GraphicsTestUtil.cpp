/*
 * Makes surfaces from pictures in memory by passing the bitmap as the resource's parameter.
 */
#include "tests/graphics/GraphicsTestUtil.h"

IMPLEMENT_CLASS(CTestSurface, CSurface);

CSurface* MakeSurface(const char* pszName, const CBitmap& bitmap)
{
    // The parameter isn't const, but CTestSurface::Init only copies from it.
    return static_cast<CSurface*>(CResource::StaticConstructResource(
        CTestSurface::StaticGetClass(), nullptr, pszName, const_cast<CBitmap*>(&bitmap)));
}
