#include "tests/graphics/GraphicsTestUtil.h"

IMPLEMENT_CLASS_ORDERED(CTestSurface, CSurface, CLASS_ORDER_PROGRAM);

CSurface* MakeSurface(const char* pszName, const CBitmap& bitmap)
{
    return static_cast<CSurface*>(CResource::StaticConstructResource(
        CTestSurface::StaticGetClass(), nullptr, pszName, const_cast<CBitmap*>(&bitmap)));
}
