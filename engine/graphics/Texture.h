#pragma once

// A surface that a render device places in texture memory for 3D drawing;
// only its class tells the device so.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/graphics/Surface.h"

class ENGINE_API CTexture : public CSurface
{
    DECLARE_CLASS(CTexture)
public:
    CTexture();
    ~CTexture() override;
};
