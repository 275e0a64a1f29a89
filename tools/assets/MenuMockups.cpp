#include "Preview.h"
int WriteMenuMockups(const std::string&)
{
    return 1;
}
