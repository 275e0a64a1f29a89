/*
 * Projects onto the direction; dividing by its squared length allows any scale.
 */
#include "engine/scene3d/Line.h"

float CLine::ClosestParameter(const CVector3& v) const
{
    float fLength2 = m_vDirection.Dot(m_vDirection);
    if (fLength2 <= 0.0f)
        return 0.0f;
    return (v - m_vOrigin).Dot(m_vDirection) / fLength2;
}
