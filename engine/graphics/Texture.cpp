/*
 * Registers CTexture as a class derived from CSurface, adding no behaviour.
 */
#include "engine/graphics/Texture.h"

IMPLEMENT_CLASS(CTexture, CSurface);

CTexture::CTexture() {}

CTexture::~CTexture() {}
